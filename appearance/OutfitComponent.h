#pragma once

#include <memory>
#include <string>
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
class Renderer;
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
    // The renderer layer of the last colour set.
    ItemLayer rendererLayer = ItemLayer::Layer1;
    // The colour it shows at any opacity.
    platform::Color targetColor = platform::Color::White();
    // The sorting layer last set.
    std::string sortingLayerName = kCharacterLayer;

    platform::SpriteRenderer* Renderer() const { return spriteRenderer; }

    // Keeps `color` as the target and shows its red, green and blue at opacity `alpha` (the
    // colour's own alpha is not used).
    void Configure(platform::Color color, ItemLayer layer, float alpha);
    // Sorting order `rendererOrder` + `baseIndex` x 1000.
    void ConfigureRendererOrder(int rendererOrder, int baseIndex);
    // Nothing when it is already on that layer.
    void SetSortingLayer(const std::string& name);
    // The target colour at opacity `alphaAmount`.
    void SetColor(float alphaAmount);
    // Back to a fresh child: opaque white, no sprite, order 0 on "Character", standing at its
    // piece's origin unturned.
    void Reset();
};

// One pooled sprite piece: an animated object with a fixed number of sprite children. What a
// piece shows is set by its user: a fighter's outfit item or a technique's art.
class OutfitComponent : public platform::Behaviour {
public:
    // The sprite children in child order: fragment i of a look drives child i.
    std::vector<OutfitComponentChild*> componentData;
    // On the piece's own object; plays the look's controller, which moves the children.
    platform::Animator* animator = nullptr;
    // The outfit item it shows.
    ItemType outfitType = ItemType::None;
    ItemLayer outfitLayer = ItemLayer::Layer1;
    // The piece of that item, while built for a fighter.
    std::shared_ptr<const BaseOutfitPiece> piece;
    // The scale was changed by OverrideSize or SetScale, the rotation by SetRotate.
    bool IsSizeOverrided = false;
    bool isRotated = false;
    // Handed out by the pool.
    bool Initialized = false;
    // The number of sprite children: the pool's key.
    int Id = 0;

    const std::vector<OutfitComponentChild*>& ComponentData() const { return componentData; }
    platform::Animator* Animator() const { return animator; }
    ItemType OutfitType() const { return outfitType; }
    ItemLayer OutfitLayer() const { return outfitLayer; }

    // Prepares the piece for an outfit item: its look's controller, its type and layer; a scale
    // or rotation changed for the last user goes back to none.
    void Configure(std::shared_ptr<const BaseOutfitPiece> outfit,
                   const platform::AnimatorController& animation, ItemLayer layer);
    // Prepares the piece for a technique's art: child i shows fragment layer i, ordered by its
    // order alone on "Technique", tinted by the entry at its colour slot in `colorObject` (the
    // technique's colours, not the palette).
    void ConfigureTechnique(const BasePropertyConfiguration& config,
                            const std::vector<ColorObject>& colorObject);
    // Attaches the piece under `target`, keeping its local placement.
    void SetParent(platform::Transform* target);
    void SetScale(platform::Vector3 scale);
    void SetRotate(platform::Vector3 rotation);
    // Grows the piece by level: uniform scale 1 + `rate` x 0.02 x `upgradeLevel` (the aura).
    void OverrideSize(float upgradeLevel, float rate);
    // Every child shows its target colour at that opacity.
    void SetAlpha(float amount);
    bool Active() const;
    void Active(bool arg);
    void ClearSprites();

private:
    void ResetPlacement();
};

// The scene's world pool of sprite pieces: the idle ones by child count, handed out last in, first
// out, and new ones from the template of that child count.
class OutfitPooling : public platform::Behaviour {
public:
    // The largest number of sprite children a piece template has.
    static constexpr int kLargestPiece = 8;
    // A piece template of `childCount` children (1 to kLargestPiece), by its template name.
    static std::string TemplateName(int childCount);
    // Registers the piece templates with the running engine's resources.
    static void RegisterTemplates();

    struct PieceTemplate {
        int Id = 0;
        platform::TemplateRef source;
    };
    // One template for every child count in use.
    std::vector<PieceTemplate> templates;
    // Where idle pieces wait; the pool's own object when not set.
    platform::Transform* parent = nullptr;
    // The idle pieces, each once, in the order they came back.
    std::vector<platform::Handle<OutfitComponent>> componentDatabase;

    // The scene's pool, cached; found in the scene on first use, none when it has none.
    static platform::EngineHandle<OutfitPooling> instance;
    static OutfitPooling* Instance();

    // A pool with a template for every child count up to kLargestPiece.
    static OutfitPooling* Create(platform::Transform* parent = nullptr);

    // A handed-out piece with `childCount` children, at local position zero: the idle one that
    // came back last, else a new one from its template. None (logged) without a template of
    // that child count.
    OutfitComponent* Get(int childCount);
    // Takes a piece back: not handed out, animator off, inactive, no sprites, under the pool.
    void Disable(OutfitComponent* component);
};

// An object with one animated sprite (the stand companion's layers, the companions' prize bow).
class SimpleOutfitComponent : public platform::Behaviour {
public:
    platform::SpriteRenderer* spriteRenderer = nullptr;
    platform::Animator* animator = nullptr;
    // Handed out: from its Configure on.
    bool Enabled = false;

    // Takes the controller, counts as handed out and shows.
    void Configure(const platform::AnimatorController& controller);
    void SetPosition(platform::Vector2 pos);
    // Keeps its local placement.
    void SetParent(platform::Transform* target);
};

// The scene's pool of one-sprite animated objects; it keeps every object it made.
class SimpleOutfitComponentPooling : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Simple Outfit Component";
    static void RegisterTemplate();

    // Where idle objects wait; the pool's own object when not set.
    platform::Transform* content = nullptr;
    platform::TemplateRef templateObject{kTemplateName};
    // Every object it ever made, idle or handed out, in creation order.
    std::vector<platform::Handle<SimpleOutfitComponent>> components;

    static platform::EngineHandle<SimpleOutfitComponentPooling> instance;
    static SimpleOutfitComponentPooling* Instance();

    // The first idle object in creation order, or a new one. It is not handed out until its
    // Configure, so the caller configures it before anything else asks the pool.
    SimpleOutfitComponent* Get();
    SimpleOutfitComponent* Pool() { return Get(); }
    // Takes back every object of the list, in order; the list is left as it is.
    void Disable(const std::vector<SimpleOutfitComponent*>& list);
    void Disable(SimpleOutfitComponent* component);
};

// Fixes its renderer's sorting order when its object starts.
class ConfigureLayer : public platform::Behaviour {
public:
    platform::Renderer* renderer = nullptr;
    int layer = 25;

protected:
    void Start() override;
};
