#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"

class OutfitComponent;
struct BasePropertyConfiguration;
struct ColorObject;

// Hands out single coloured sprite pieces of the arena's sprite-piece pool for a technique's
// explosions, cast effects and helper figures, and takes them back.
class TechniqueEffectManager : public platform::Behaviour {
public:
    // The scene's manager, found on first use and cached; none without one.
    static TechniqueEffectManager* instance();

    // A piece with a sprite child per fragment of `config`, showing it in the colours of
    // `entries`; none without a sprite-piece pool in the scene.
    OutfitComponent* RequestEffect(const BasePropertyConfiguration& config,
                                   const std::vector<ColorObject>& entries);
    // The same, facing `direction` (its local scale (direction, 1, 1)).
    OutfitComponent* RequestEffect(const BasePropertyConfiguration& config,
                                   const std::vector<ColorObject>& entries, int direction);
    // The same, turned to `rotation` in the world.
    OutfitComponent* RequestEffect(const BasePropertyConfiguration& config,
                                   const std::vector<ColorObject>& entries, int direction,
                                   platform::Vector3 rotation);
    // Gives a piece back to the sprite-piece pool; none is skipped.
    void Disable(OutfitComponent* component);

private:
    static platform::EngineHandle<TechniqueEffectManager> cached_;
};
