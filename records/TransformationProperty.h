#pragma once

#include <vector>

#include "records/FighterEnums.h"
#include "records/OutfitEnums.h"

// A piece that a transformation level puts on, in place of the fighter's piece of that slot.
struct AdditionalTransformationElements {
    int itemId = 0;
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    // Palette positions, one per colour slot of the piece.
    std::vector<int> colorData;
    // Stays on while an override transformation is in force.
    bool persistOnOverrideTransformation = false;

    template <class V>
    void Fields(V& v) {
        v("itemId", itemId);
        v("type", type);
        v("layer", layer);
        v("colorData", colorData);
        v("persistOnOverrideTransformation", persistOnOverrideTransformation);
    }
};

// A piece that a level takes off; it stays when the fighter's own piece of that slot is one of
// `ignoreItemsId`.
struct TransformationRemovableElements {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    std::vector<int> ignoreItemsId;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
        v("ignoreItemsId", ignoreItemsId);
    }
};

// A piece that a level recolours, for fighters of `alignment` (None: every fighter).
struct OverrideColorElements {
    ItemType type = ItemType::Hair;
    ItemLayer layer = ItemLayer::Layer1;
    std::vector<int> colorData;
    Transformation alignment = Transformation::None;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("layer", layer);
        v("colorData", colorData);
        v("alignment", alignment);
    }
};

// The look of one transformation level.
struct TransformationProperty {
    // The pieces that have a look per level are rebuilt in this level's look.
    bool changeShape = false;
    std::vector<AdditionalTransformationElements> additionalElements;
    std::vector<TransformationRemovableElements> removibleElements;
    std::vector<::OverrideColorElements> overrideColorElements;
    // Palette positions a technique may take at this level.
    std::vector<int> techniqueColor;

    bool ChangeShape() const { return changeShape; }
    const std::vector<AdditionalTransformationElements>& AdditionalElements() const {
        return additionalElements;
    }
    const std::vector<TransformationRemovableElements>& RemovibleElements() const {
        return removibleElements;
    }
    const std::vector<::OverrideColorElements>& OverrideColorElements() const {
        return overrideColorElements;
    }
    const std::vector<int>& TechniqueColor() const { return techniqueColor; }

    template <class V>
    void Fields(V& v) {
        v("changeShape", changeShape);
        v("additionalElements", additionalElements);
        v("removibleElements", removibleElements);
        v("overrideColorElements", overrideColorElements);
        v("techniqueColor", techniqueColor);
    }
};

// What the outfit keeps of a piece the current level added, to take it off again.
struct AdditionalTransformationElement {
    AdditionalTransformationElement(ItemType t, bool persist)
        : type(t), persistOnOverrideTransformation(persist) {}
    ItemType type;
    bool persistOnOverrideTransformation;
};
