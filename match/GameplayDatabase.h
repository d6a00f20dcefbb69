#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/AnimationType.h"

struct TeleportProperty;

// One variant of an animation group: its id and the trigger name it plays.
struct AnimationData {
    int id = 0;
    std::string hash;

    template <class V>
    void Fields(V& v) {
        v("hash", hash);
        v("id", id);
    }
};

struct AnimationDataGroup {
    AnimationType type = AnimationType::idle;
    std::string defaultHash;
    std::vector<AnimationData> data;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("data", data);
        v("defaultHash", defaultHash);
    }
};

// The arena's authored tables; today its animation groups and teleport styles, the other tables
// join with the match flow.
class GameplayDatabase : public platform::Behaviour {
public:
    std::vector<AnimationDataGroup> animationDatabase;
    // The vocations' teleport styles (dash_teleport_styles.json), by id.
    std::vector<std::shared_ptr<const TeleportProperty>> teleportPropertyDatabase;

    // The live arena's database, or none.
    static platform::EngineHandle<GameplayDatabase> instance;

    // The name of variant `id` in the first group of that type; the group's default when the
    // variant is missing or has no name; empty when the arena has no such group (logged).
    std::string GetAnimation(int type, int id) const;
    // The first style with that id, or none.
    const TeleportProperty* GetTeleportProperty(int id) const;

protected:
    void Awake() override;
};
