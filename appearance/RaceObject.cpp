/*
 * Plain linear searches over one race's lists; a pointer they return leads into the race itself,
 * so it is good only while the race lives and that list is unchanged.
 */
#include "appearance/RaceObject.h"

const OutfitElement* RaceObject::GetData(ItemType type) const {
    for (const auto& element : defaultElement)
        if (element.type == type) return &element;
    return nullptr;
}

bool RaceObject::CanRemove(ItemType type, ItemLayer layer) const {
    // Both must match: listing Hair on Layer1 does not protect Hair on another layer.
    for (const auto& slot : notRemovableElement)
        if (slot.type == type && slot.layer == layer) return false;
    return true;
}

const AlignmentProperty* RaceObject::GetAlignment(int alignment) const {
    for (const auto& entry : alignmentDatabase)
        if (entry.id == alignment) return &entry;
    return nullptr;
}

const TransformationObject* RaceObject::GetTransformation(int id) const {
    for (const auto& line : transformationDatabase)
        if (line.id == id) return &line;
    return transformationDatabase.empty() ? nullptr : &transformationDatabase.front();
}
