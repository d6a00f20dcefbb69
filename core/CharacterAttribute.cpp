/*
 * Reads a race's attribute factors and jump speeds by position; an index past the end of its list
 * is logged together with the list's size and answered with an empty value.
 */
#include "core/CharacterAttribute.h"

#include "platform/engine/Log.h"

AttributeFactor CharacterAttribute::At(int position) const {
    // The size is cast to int so that the comparison is signed; with 8 entries, position 7 is read
    // and 8 is logged.
    if (position >= static_cast<int>(attributeData.size())) {
        platform::Log::Error("CharacterAttribute: no attribute at position ", position, " of ",
                             attributeData.size());
        return {};
    }
    return attributeData[static_cast<size_t>(position)];
}

float CharacterAttribute::GetJump(int index) const {
    if (index < 0 || index >= static_cast<int>(jumpSpeed.size())) {
        platform::Log::Error("CharacterAttribute: no jump speed at position ", index, " of ",
                             jumpSpeed.size());
        return 0;
    }
    return jumpSpeed[static_cast<size_t>(index)];
}
