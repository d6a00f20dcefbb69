#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appearance/OutfitDatabase.h"
#include "platform/content/Assets.h"
#include "records/CustomRectData.h"
#include "records/IGenericData.h"
#include "records/OutfitEnums.h"
#include "records/TransformationObject.h"

struct ComboDatabase;
struct EffectDatabase;
class TechniqueSettingsDatabase;

// One default outfit entry of a race.
struct OutfitElement {
    int itemId = 0;
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;

    int ItemId() const { return itemId; }
    ItemType Type() const { return type; }
    ItemLayer Layer() const { return layer; }

    template <class V>
    void Fields(V& v) {
        v("itemId", itemId);
        v("type", type);
        v("layer", layer);
    }
};

// A type and layer slot of the wardrobe.
struct OutfitPermission {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;

    OutfitPermission() = default;
    OutfitPermission(ItemType t, ItemLayer l) : type(t), layer(l) {}
    ItemType Type() const { return type; }
    ItemLayer Layer() const { return layer; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
    }
};

struct EssenceProperty : IGenericData {
    std::string nameHash;
    std::string descriptionHash;
    platform::Sprite icon;
    CustomRectData rectData;
    int id = 0;

    int Id() const { return id; }
    const platform::Sprite& Icon() const override { return icon; }
    const std::string& Name() const override { return nameHash; }
    const std::string& Description() const override { return descriptionHash; }
    const CustomRectData& RectData() const override { return rectData; }

    template <class V>
    void Fields(V& v) {
        v("nameHash", nameHash);
        v("descriptionHash", descriptionHash);
        v("icon", icon);
        v("rectData", rectData);
        v("id", id);
    }
};

struct AlignmentProperty : IGenericData {
    std::string name;
    std::string description;
    platform::Sprite icon;
    CustomRectData rectData;
    int id = 0;
    ::Transformation alignment = ::Transformation::None;
    std::vector<EssenceProperty> essenceDatabase;
    // Palette positions, one per colour slot, for fragments coloured by the alignment.
    std::vector<int> colorDatabase;

    int Id() const { return id; }
    ::Transformation Alignment() const { return alignment; }
    const std::vector<EssenceProperty>& EssenceDatabase() const { return essenceDatabase; }
    const std::vector<int>& ColorDatabase() const { return colorDatabase; }
    const platform::Sprite& Icon() const override { return icon; }
    const std::string& Name() const override { return name; }
    const std::string& Description() const override { return description; }
    const CustomRectData& RectData() const override { return rectData; }

    // The first essence with that id, or none.
    const EssenceProperty* GetEssence(int essenceId) const {
        for (const auto& essence : essenceDatabase)
            if (essence.id == essenceId) return &essence;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("description", description);
        v("icon", icon);
        v("rectData", rectData);
        v("id", id);
        v("alignment", alignment);
        v("essenceDatabase", essenceDatabase);
        v("colorDatabase", colorDatabase);
    }
};

// One playable race: its outfit catalogue, default outfit, wardrobe slots, alignments and the
// databases its fighters use. Loaded from races.json.
struct RaceObject : IGenericData {
    std::string nameHash;
    std::string descriptionHash;
    platform::Sprite icon;
    CustomRectData rectData;
    Database outfitDatabase;
    int id = 0;
    std::vector<AlignmentProperty> alignmentDatabase;
    // The outfit of a new character slot.
    std::vector<OutfitElement> defaultElement;
    // The type and layer slots the wardrobe offers, in order.
    std::vector<OutfitPermission> permission;
    // Slots the wardrobe never empties.
    std::vector<OutfitPermission> notRemovableElement;
    // The race's technique settings; none only for a race built by hand without them.
    std::shared_ptr<const ::TechniqueSettingsDatabase> techniqueData;
    // The race's melee steps; the victim finds the step that hit it here.
    std::shared_ptr<const ComboDatabase> meleeDatabase;
    // The race's transformation lines.
    std::vector<TransformationObject> transformationDatabase;
    // The art of the race's cast effects, by the effect id a replayed cast names; none without.
    std::shared_ptr<const ::EffectDatabase> effectDatabase;

    const std::vector<AlignmentProperty>& AlignmentDatabase() const { return alignmentDatabase; }
    int Id() const { return id; }
    const Database& OutfitDatabase() const { return outfitDatabase; }
    const std::vector<OutfitElement>& DefaultElement() const { return defaultElement; }
    const std::vector<OutfitPermission>& Permission() const { return permission; }
    const ::TechniqueSettingsDatabase* TechniqueData() const { return techniqueData.get(); }

    const platform::Sprite& Icon() const override { return icon; }
    const std::string& Name() const override { return nameHash; }
    const std::string& Description() const override { return descriptionHash; }
    const CustomRectData& RectData() const override { return rectData; }

    // The first default element of that type, or none.
    const OutfitElement* GetData(ItemType type) const;
    // False only when the race lists exactly this type and layer as not removable.
    bool CanRemove(ItemType type, ItemLayer layer) const;
    // The first alignment with that id, or none.
    const AlignmentProperty* GetAlignment(int alignment) const;
    // The transformation line with that id, else the first line; none when the race has none.
    const TransformationObject* GetTransformation(int id) const;
};
