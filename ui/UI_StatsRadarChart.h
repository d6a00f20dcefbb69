#pragma once

#include <memory>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace platform {
class CanvasRenderer;
}
class Stats;

// A five-axis radar chart of a companion's stats: attack up, then defense, speed, range and
// rarity clockwise, each as far out as its normalised value of 145 units.
class UI_StatsRadarChart : public platform::Behaviour {
public:
    static constexpr float kRadius = 145;

    platform::Material radarMaterial;
    platform::Sprite radarTexture2D;
    platform::Handle<platform::CanvasRenderer> radarMeshCanvasRenderer;
    std::shared_ptr<Stats> stats;

    // Keeps the record, redraws now and on every change of it.
    void SetStats(std::shared_ptr<Stats> value);
    void UpdateStatsVisual();

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    platform::EventToken changed_;
};
