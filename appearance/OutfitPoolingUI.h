#pragma once

#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/CustomRectData.h"
#include "records/OutfitEnums.h"

class IFragment;
struct BasePropertyConfiguration;
struct Database;
struct InventoryElement;
struct ItemFragment;
namespace platform {
class Image;
class RectTransform;
}  // namespace platform

// One pooled interface image of an outfit, face or icon drawing.
class OutfitComponentUI : public platform::Behaviour {
public:
    platform::RectTransform* rect = nullptr;
    platform::Image* icon_image = nullptr;
    // The stacking rank: higher ranks are drawn on top.
    int relevance = 0;
    ItemType Type = ItemType::None;
    ItemLayer Layer = ItemLayer::Layer1;
    // Handed out.
    bool Enabled = false;

    int Relevance() const { return relevance; }

    // An outfit fragment or an art layer: its sprite and rectangle (plus `offset`), rank
    // OrderInLayer + BaseIndex x 1000 + 10, the colour as given (alpha included).
    void Configure(const IFragment& data, platform::Color color, CustomRectData offset);
    // A face image: the fragment's rank, the image's own rectangle and sprite, typed.
    void Configure(const ItemFragment& fragment, CustomRectData rectData, platform::Sprite icon,
                   platform::Color color, ItemType type, ItemLayer layer);
    // An extra face image of a movement state, ranked by `order`.
    void Configure(ItemType type, int order, platform::Color color, CustomRectData rectData,
                   platform::Sprite icon);
    void ConfigureRect(CustomRectData data);
    // Not handed out, hidden.
    void Clear();

private:
    void Show(platform::Sprite icon, platform::Color color, CustomRectData placement);
};

// The scene's pool of interface images that every drawing borrows from: it keeps every image it
// made, idle or handed out.
class OutfitPoolingUIManager : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Outfit Image";
    static void RegisterTemplate();

    std::vector<platform::Handle<OutfitComponentUI>> components;
    platform::TemplateRef templateObject{kTemplateName};
    // Where idle images wait; the manager's own object when not set.
    platform::Transform* content = nullptr;

    static platform::EngineHandle<OutfitPoolingUIManager> instance;
    // The scene's manager, found on first use; one is made (under no parent) when the scene has
    // none, so a drawing never fails for want of the pool.
    static OutfitPoolingUIManager* Instance();

    // The first idle image in creation order, or a new one, attached under `content` keeping its
    // local values.
    OutfitComponentUI* Get(platform::Transform* content);
    // Clears the image and puts it back under the manager's `content`.
    void DisableComponent(OutfitComponentUI* component);
};

// A spot of a menu where an outfit, the face of an outfit or one icon is drawn as stacked images.
class OutfitPoolingUI : public platform::Behaviour {
public:
    // The images drawn here.
    std::vector<platform::Handle<OutfitComponentUI>> components;
    // Receives the images; the spot's own object when not set.
    platform::Transform* content = nullptr;
    // Added to every fragment rectangle of the outfit and icon drawings.
    CustomRectData offset;
    // An ignored piece of the edited type was drawn: the wardrobe redraws when it leaves it.
    bool ForceRefresh = false;
    // The stage whose looks are drawn.
    int transformation = 0;

    // A drawing spot of `size` canvas units under a menu's rectangle, its images placed about
    // its centre (a whole figure stands on it with its feet there).
    static OutfitPoolingUI* Create(const char* name, platform::RectTransform* parent,
                                   platform::Vector2 size);

    // A whole outfit; `targetItemType` is the type being edited (None when none): a piece that
    // interface drawings skip is drawn when it is of that type.
    void Configure(const std::vector<InventoryElement>& inventory, const Database& outfitDatabase,
                   ItemType targetItemType);
    // The idle face of an outfit.
    void ConfigureFaceset(const std::vector<InventoryElement>& inventory,
                          const Database& outfitDatabase, ItemType targetItemType);
    // One icon or technique art, in its authored order, coloured by `colorData`'s palette
    // positions.
    void Configure(const BasePropertyConfiguration& data, const std::vector<int>& colorData);
    // Gives every image back.
    void Clear();

private:
    OutfitComponentUI* Take();
    void Stack();
};
