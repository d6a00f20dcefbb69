#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class SpriteRenderer;
class Transform;
}  // namespace platform
class OutfitComponent;
struct BasePropertyConfiguration;
struct ColorObject;
class TechniqueSettings;
struct UserTechniqueData;

// A shot's art: it draws the shot from its launch with sprite pieces of the arena's sprite-piece
// pool and gives them back when the shot ends. This base draws nothing, so a shot without art
// still flies and hits.
class BaseSpecialArt : public platform::Behaviour {
public:
    // The shot's main piece while it flies, or none.
    platform::Handle<OutfitComponent> RendererComponent;
    platform::SpriteRenderer* baseRenderer = nullptr;

    platform::SpriteRenderer* BaseRenderer() const { return baseRenderer; }

    // `layer` and `colorIndex` are not used by the arts.
    virtual void Configure(const TechniqueSettings& /*settings*/,
                           const UserTechniqueData& /*record*/, int /*layer*/, int /*colorIndex*/) {
    }
    // Gives the art's pieces back; a second call finds none to give.
    virtual void Dispose();

protected:
    // A piece of the sprite-piece pool showing `config` in `colors`, hung from `parent` with its
    // local placement kept; none without the technique effect manager.
    static platform::Handle<OutfitComponent> TakePiece(const BasePropertyConfiguration& config,
                                                       const std::vector<ColorObject>& colors,
                                                       platform::Transform* parent);
    // Gives `piece` back to the sprite-piece pool and forgets it.
    static void GiveBack(platform::Handle<OutfitComponent>& piece);
};
