#pragma once

#include <vector>

#include "core/AttributeData.h"

class ICharacterAttribute {
public:
    virtual ~ICharacterAttribute() = default;
    virtual const std::vector<AttributeFactor>& AttributeData() const = 0;
};

// A race's base attributes, read by position, and the speed of each jump of a sequence.
class CharacterAttribute : public ICharacterAttribute {
public:
    // The positions the accessors read; the data check asks for at least this many entries.
    static constexpr int kAttributeCount = 8;

    std::vector<AttributeFactor> attributeData;
    std::vector<float> jumpSpeed;

    const std::vector<AttributeFactor>& AttributeData() const override { return attributeData; }

    // By position. A position the list lacks is an authoring error: it is logged and reads as an
    // empty factor (value 0).
    AttributeFactor Power() const { return At(0); }
    AttributeFactor Defense() const { return At(1); }
    AttributeFactor Energy() const { return At(2); }
    AttributeFactor MoveSpeed() const { return At(3); }
    AttributeFactor SoulRate() const { return At(4); }
    AttributeFactor ComboSpeed() const { return At(5); }
    AttributeFactor FlySpeed() const { return At(6); }
    AttributeFactor FlyEnergyRate() const { return At(7); }
    // The jump speed at that position; 0, logged, outside the list.
    float GetJump(int index) const;

    template <class V>
    void Fields(V& v) {
        v("attributeData", attributeData);
        v("jumpSpeed", jumpSpeed);
    }

private:
    AttributeFactor At(int position) const;
};
