#pragma once

#include <memory>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/OutfitEnums.h"

class BaseOutfitPiece;
struct BasePropertyConfiguration;
struct ColorObject;
namespace platform {
class Animator;
class SpriteRenderer;
}  // namespace platform

// One sprite child of a pooled piece and its renderer. A fresh child is opaque white on
// "Character".
class OutfitComponentChild : public platform::Behaviour {
public:
    static constexpr const char* kCharacterLayer = "Character";
    static constexpr const char* kTechniqueLayer = "Technique";

    // On the same object.
    platform::SpriteRenderer* spriteRenderer = nullptr;
    // The colour without the spawn fade.
    platform::Color targetColor = platform::Color::White();

    // Takes a colour with an opacity, keeping the colour as the target.
    void Configure(platform::Color colour, float alpha);
    void SetAlpha(float alpha);
    // Back to a fresh child: opaque white, no sprite, order 0 on "Character".
    void Reset();
};

// One pooled sprite piece: an animated object with a fixed number of sprite children.
class OutfitComponent : public platform::Behaviour {
public:
    // The number of sprite children; the pool matches pieces by it.
    int Id = 0;
    bool initialized = false;
    std::vector<OutfitComponentChild*> componentData;
    // What it shows while built for a fighter.
    std::shared_ptr<const BaseOutfitPiece> piece;
    ItemLayer layer = ItemLayer::Layer1;
    // Drives the children's sprites; on the piece's own object.
    platform::Animator* animator = nullptr;
    bool overrideScale = false;
    bool rotated = false;

    void Configure(std::shared_ptr<const BaseOutfitPiece> outfitPiece,
                   platform::AnimatorController controller, ItemLayer itemLayer);
    // Shows a technique's art: child i takes fragment i's sprite and order on the "Technique"
    // layer, tinted by the colour for its layer of the entry at its colour slot (white when the
    // entries have none there); the piece's own scale and rotation go back to none.
    void ConfigureTechnique(const BasePropertyConfiguration& config,
                            const std::vector<ColorObject>& entries);
    // Local scale, kept until the next technique art.
    void SetScale(float x, float y, float z);
    // World rotation about the screen axis, kept until the next technique art.
    void SetRotate(float degrees);
    // Parents the piece under `target`, keeping its local placement.
    void SetParent(platform::Transform* target);
    bool Active() const;
    void Active(bool on);
    // Every child keeps its target colour and takes this opacity.
    void SetAlpha(float alpha);
    void ClearSprites();
    // Uniform scale 1 + 0.02 x `level` (the aura of an energy upgrade), times `factor`.
    void OverrideSize(int level, float factor);
};

// The scene's world pool of sprite pieces.
class OutfitPooling : public platform::Behaviour {
public:
    std::vector<platform::Handle<OutfitComponent>> idle;

    // The scene's pool, cached; found in the scene on first use, none when it has none.
    static platform::EngineHandle<OutfitPooling> instance;
    static OutfitPooling* Instance();

    // An idle piece with `childCount` sprite children (searched from the last), or a new one;
    // marked initialised, switched on, at local position (0, 0) and out of the idle list.
    OutfitComponent* Get(int childCount);
    // Marks the piece not initialised, switches it off, parents it under the pool and appends
    // it to the idle list.
    void Disable(OutfitComponent* component);
};
