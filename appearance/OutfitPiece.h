#pragma once

#include <memory>
#include <vector>

#include "appearance/AppearanceEnums.h"
#include "platform/content/Assets.h"
#include "records/BasePropertyConfiguration.h"
#include "records/CustomRectData.h"
#include "records/FighterEnums.h"
#include "records/OutfitEnums.h"

// One image of a variant in the face portrait.
struct FragmentUI {
    platform::Sprite icon;
    CustomRectData rectData;
    // The variant's fragment whose colour slot and draw order the image takes.
    int fragmentIndex = 0;

    const platform::Sprite& Icon() const { return icon; }
    const CustomRectData& RectData() const { return rectData; }
    int FragmentIndex() const { return fragmentIndex; }

    template <class V>
    void Fields(V& v) {
        v("icon", icon);
        v("rectData", rectData);
        v("fragmentIndex", fragmentIndex);
    }
};

struct FragmentUIElement {
    Movement type = Movement::Idle;
    std::vector<FragmentUI> data;

    Movement Type() const { return type; }
    const std::vector<FragmentUI>& FragmentData() const { return data; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("data", data);
    }
};

// How a variant shows in the face portrait.
struct FragmentUIData {
    bool enabled = false;
    // Its images change with the movement state.
    bool overrideOnMovement = false;
    std::vector<FragmentUIElement> elementData;

    bool Enabled() const { return enabled; }
    bool OverrideOnMovement() const { return overrideOnMovement; }
    const std::vector<FragmentUIElement>& ElementData() const { return elementData; }
    // The first element of that movement state, or none.
    const FragmentUIElement* Get(Movement type) const {
        for (const auto& element : elementData)
            if (element.type == type) return &element;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("overrideOnMovement", overrideOnMovement);
        v("elementData", elementData);
    }
};

struct AdditionalFacesetElement {
    platform::Sprite icon;
    ItemType type = ItemType::Hair;
    platform::Color color;
    CustomRectData rectData;
    int order = 0;

    template <class V>
    void Fields(V& v) {
        v("icon", icon);
        v("type", type);
        v("color", color);
        v("rectData", rectData);
        v("order", order);
    }
};

struct AdditionalFacesetData {
    Movement type = Movement::Idle;
    std::vector<AdditionalFacesetElement> data;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("data", data);
    }
};

// The equipped item whose colours a fragment takes in interface drawings.
struct PaintElementReference {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
    }
};

// The sprite interface shared by outfit fragments and technique or item art, so that one
// interface drawing routine serves both.
class IFragment {
public:
    virtual ~IFragment() = default;
    virtual const platform::Sprite& Icon() const = 0;
    virtual const CustomRectData& Rect() const = 0;
    virtual int OrderInLayer() const = 0;
    virtual int BaseIndex() const = 0;
    virtual int ColorSlot() const = 0;
};

// One sprite of an outfit variant.
struct ItemFragment : IFragment {
    // The image used when the fragment is drawn in the interface.
    platform::Sprite icon;
    int colorSlotIndex = 0;
    int reverseColorSlotIndex = 0;
    // Opacity on a fighter whose spawn is not complete.
    float defaultAlpha = 0.4f;
    // The coarse draw band; each band spans 1000 orders.
    int baseIndex = 0;
    bool ignoreUI = false;
    // Which colour of the palette entry the fragment takes.
    ItemLayer rendererLayer = ItemLayer::Layer1;
    OverrideColorType overrideColorType = OverrideColorType::UserChoice;
    ::PaintElementReference paintElementReference;
    // The fine draw order within the band.
    int relevance = 0;
    CustomRectData rectData;
    FragmentUI gameplayUI;
    bool overrideBasedOnAnotherOutfit = false;

    ItemLayer RendererLayer() const { return rendererLayer; }
    OverrideColorType ColorType() const { return overrideColorType; }
    const ::PaintElementReference& PaintElementReference() const { return paintElementReference; }
    bool IgnoreUI() const { return ignoreUI; }
    const FragmentUI& GameplayUI() const { return gameplayUI; }
    float Alpha() const { return defaultAlpha; }
    bool OverrideBasedOnAnotherOutfit() const { return overrideBasedOnAnotherOutfit; }
    int ReverseColorSlot() const { return reverseColorSlotIndex; }

    const platform::Sprite& Icon() const override { return icon; }
    const CustomRectData& Rect() const override { return rectData; }
    int OrderInLayer() const override { return relevance; }
    int BaseIndex() const override { return baseIndex; }
    int ColorSlot() const override { return colorSlotIndex; }

    template <class V>
    void Fields(V& v) {
        v("icon", icon);
        v("colorSlotIndex", colorSlotIndex);
        v("reverseColorSlotIndex", reverseColorSlotIndex);
        v("defaultAlpha", defaultAlpha);
        v("baseIndex", baseIndex);
        v("ignoreUI", ignoreUI);
        v("rendererLayer", rendererLayer);
        v("overrideColorType", overrideColorType);
        v("paintElementReference", paintElementReference);
        v("relevance", relevance);
        v("rectData", rectData);
        v("gameplayUI", gameplayUI);
        v("overrideBasedOnAnotherOutfit", overrideBasedOnAnotherOutfit);
    }
};

// One variant of a piece: a stack of sprite fragments, in child order.
struct OutfitPiece {
    std::vector<ItemFragment> fragmentData;
    // Drives the fragments' sprites on a fighter.
    platform::AnimatorController animator;
    // The icon of the item in wardrobe slots and grids.
    BasePropertyConfiguration customizationIcon;
    FragmentUIData facesetSettings;

    const std::vector<ItemFragment>& FragmentData() const { return fragmentData; }
    const platform::AnimatorController& Animator() const { return animator; }
    const BasePropertyConfiguration& CustomizationIcon() const { return customizationIcon; }
    const FragmentUIData& FacesetSettings() const { return facesetSettings; }

    template <class V>
    void Fields(V& v) {
        v("fragmentData", fragmentData);
        v("animator", animator);
        v("customizationIcon", customizationIcon);
        v("facesetSettings", facesetSettings);
    }
};

struct IncompatibleItemSettings {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    InventoryElementOrigin origin = InventoryElementOrigin::Base;

    ItemType Type() const { return type; }
    ItemLayer Layer() const { return layer; }
    InventoryElementOrigin Origin() const { return origin; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
        v("origin", origin);
    }
};

struct IncompatibleOutfits {
    ItemType type = ItemType::Hair;
    int itemId = 0;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("itemId", itemId);
    }
};

struct AdditionalItem {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    int itemId = 0;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
        v("itemId", itemId);
    }
};

// The piece drawn instead while the fighter faces left.
struct ReverseElement {
    bool enabled = false;
    ItemType reverseType = ItemType::Hair;
    int reverseItemId = 0;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("reverseType", reverseType);
        v("reverseItemId", reverseItemId);
    }
};

// An authored outfit piece: one item id of one type, with a variant per transformation stage.
class BaseOutfitPiece {
public:
    int id = 0;
    ItemType type = ItemType::Hair;
    std::vector<int> optionalItem;
    bool disableOnMainSelection = false;
    bool isDefault = false;
    std::vector<int> unlockedBasedOnAnotherElement;
    bool ignoreAnimation = false;
    bool buyable = true;
    bool requireItemToPurchase = false;
    int requiredItemToPurchaseAmount = 0;
    bool disableOnAwake = false;
    bool forceEnableOnAwake = false;
    bool ignoreUI = false;
    bool forceUserChoiceOnFirstForm = false;
    bool updateOnTransformation = false;
    // The default palette position of each colour slot; its length is the number of slots.
    std::vector<int> colorSlot;
    std::vector<int> layerSlot;
    std::vector<int> colorsToIgnore;
    std::vector<int> colorsToInsert;
    std::vector<IncompatibleItemSettings> incompatibleType;
    std::vector<::IncompatibleOutfits> incompatibleOutfits;
    std::vector<AdditionalItem> additionalItems;
    ::ReverseElement reverseElement;
    bool ReverseElementColor = false;

    virtual ~BaseOutfitPiece() = default;

    // The variant for a transformation stage (0 = base form); none only for a piece without
    // variants, which the catalogue check refuses.
    virtual const OutfitPiece* Get(int transformation) const = 0;
    // How many stage variants the piece has.
    virtual size_t VariantCount() const = 0;

    bool IsOptionalItemAvaiable() const { return !optionalItem.empty(); }
    int Id() const { return id; }
    ItemType Type() const { return type; }
    const std::vector<int>& OptionalItem() const { return optionalItem; }
    bool DisableOnMainSelection() const { return disableOnMainSelection; }
    bool IsDefault() const { return isDefault; }
    const std::vector<int>& UnlockedBasedOnAnotherElement() const {
        return unlockedBasedOnAnotherElement;
    }
    bool IgnoreAnimation() const { return ignoreAnimation; }
    bool Buyable() const { return buyable; }
    bool RequireItemToPurchase() const { return requireItemToPurchase; }
    int RequiredItemToPurchaseAmount() const { return requiredItemToPurchaseAmount; }
    bool DisableOnAwake() const { return disableOnAwake; }
    bool ForceEnableOnAwake() const { return forceEnableOnAwake; }
    bool IgnoreUI() const { return ignoreUI; }
    bool ForceUserChoiceOnFirstForm() const { return forceUserChoiceOnFirstForm; }
    bool UpdateOnTransformation() const { return updateOnTransformation; }
    const std::vector<int>& ColorSlot() const { return colorSlot; }
    const std::vector<int>& LayerSlot() const { return layerSlot; }
    const std::vector<int>& ColorsToIgnore() const { return colorsToIgnore; }
    const std::vector<int>& ColorsToInsert() const { return colorsToInsert; }
    const std::vector<IncompatibleItemSettings>& IncompatibleType() const {
        return incompatibleType;
    }
    const std::vector<AdditionalItem>& AdditionalItems() const { return additionalItems; }
    const std::vector<::IncompatibleOutfits>& IncompatibleOutfits() const {
        return incompatibleOutfits;
    }
    const ::ReverseElement& ReverseElement() const { return reverseElement; }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("type", type);
        v("optionalItem", optionalItem);
        v("disableOnMainSelection", disableOnMainSelection);
        v("isDefault", isDefault);
        v("unlockedBasedOnAnotherElement", unlockedBasedOnAnotherElement);
        v("ignoreAnimation", ignoreAnimation);
        v("buyable", buyable);
        v("requireItemToPurchase", requireItemToPurchase);
        v("requiredItemToPurchaseAmount", requiredItemToPurchaseAmount);
        v("disableOnAwake", disableOnAwake);
        v("forceEnableOnAwake", forceEnableOnAwake);
        v("ignoreUI", ignoreUI);
        v("forceUserChoiceOnFirstForm", forceUserChoiceOnFirstForm);
        v("updateOnTransformation", updateOnTransformation);
        v("colorSlot", colorSlot);
        v("layerSlot", layerSlot);
        v("colorsToIgnore", colorsToIgnore);
        v("colorsToInsert", colorsToInsert);
        v("incompatibleType", incompatibleType);
        v("incompatibleOutfits", incompatibleOutfits);
        v("additionalItems", additionalItems);
        v("reverseElement", reverseElement);
        v("ReverseElementColor", ReverseElementColor);
    }
};

// A piece that looks the same at every stage.
class SingleOutfit : public BaseOutfitPiece {
public:
    OutfitPiece piece;
    const OutfitPiece* Get(int /*transformation*/) const override { return &piece; }
    size_t VariantCount() const override { return 1; }
};

// A piece with one variant per stage, stage 0 first; a stage past the list gives stage 0.
class MultipleOutfit : public BaseOutfitPiece {
public:
    std::vector<OutfitPiece> piece;
    const OutfitPiece* Get(int transformation) const override {
        if (piece.empty()) return nullptr;
        if (transformation < 0 || transformation >= static_cast<int>(piece.size()))
            return &piece.front();
        return &piece[transformation];
    }
    size_t VariantCount() const override { return piece.size(); }
};
