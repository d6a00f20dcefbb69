#pragma once

#include <memory>
#include <vector>

#include "core/GameEnums.h"
#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class BaseOutfitPiece;

// One sprite child of a pooled piece: the sprite state a fragment sets (colour with its
// target, sorting layer and order). A fresh child is opaque white on "Character".
class OutfitComponentChild : public platform::Behaviour {
public:
    static constexpr const char* kCharacterLayer = "Character";

    platform::Sprite sprite;
    platform::Color color = platform::Color::White();
    // The colour without the spawn fade.
    platform::Color targetColor = platform::Color::White();
    std::string sortingLayerName = kCharacterLayer;
    int sortingOrder = 0;

    // Takes a colour with an opacity, keeping the colour as the target.
    void Configure(platform::Color colour, float alpha);
    void SetAlpha(float alpha);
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
    platform::AnimatorController animator;
    ItemLayer layer = ItemLayer::Layer1;
    bool animatorEnabled = true;

    void Configure(std::shared_ptr<const BaseOutfitPiece> outfitPiece,
                   platform::AnimatorController controller, ItemLayer itemLayer);
    // Parents the piece under `target`, keeping its local placement.
    void SetParent(platform::Transform* target);
    bool Active() const;
    void Active(bool on);
    // Every child keeps its target colour and takes this opacity.
    void SetAlpha(float alpha);
    void ClearSprites();
};

// The scene's world pool of sprite pieces.
class OutfitPooling : public platform::Behaviour {
public:
    std::vector<platform::Handle<OutfitComponent>> idle;

    // The scene's pool, cached; found in the scene on first use, none when it has none.
    static platform::Handle<OutfitPooling> instance;
    static OutfitPooling* Instance();

    // An idle piece with `childCount` sprite children (searched from the last), or a new one;
    // marked initialised, switched on, at local position (0, 0) and out of the idle list.
    OutfitComponent* Get(int childCount);
    // Marks the piece not initialised, switches it off, parents it under the pool and appends
    // it to the idle list.
    void Disable(OutfitComponent* component);
};
