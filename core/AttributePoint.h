/*
 * Holds the points spent per attribute and the values behind a menu row. Only AttributePoint has a
 * Fields method and so a keyed form; the other two are plain in-memory values.
 */
#pragma once

#include <string>

#include "core/CoreEnums.h"
#include "platform/content/Assets.h"

// The points a slot spent on one attribute.
struct AttributePoint {
    AttributeType Type{};
    int Amount = 0;

    AttributePoint() = default;
    // With the amount left out the count starts at 0; explicit keeps a bare attribute type from
    // converting into a point record.
    explicit AttributePoint(AttributeType type, int amount = 0) : Type(type), Amount(amount) {}
    // Adds one point with no upper limit, so a cap is up to the caller.
    void Increase() { ++Amount; }

    template <class V>
    void Fields(V& v) {
        v("Type", Type);
        v("Amount", Amount);
    }
};

// An attribute as the attribute menu shows it.
struct PointAttribute {
    AttributeType Type{};
    float value = 0;
    float factor = 0;
};

// A row of the attribute menu.
struct UserAttribute {
    std::string Name;
    platform::Sprite Icon;
    PointAttribute Attribute;
    float UpgradeFactor = 1;
    int AttributeUpgrade = 0;
    float Upgrade = 1;
    platform::Sprite Indicator;

    UserAttribute() = default;
    // The text and sprites are taken by value and moved into the row. The initialisers follow the
    // order of the members, which differs from that of the parameters.
    UserAttribute(PointAttribute attribute, std::string name, platform::Sprite icon,
                  float upgradeFactor, int attributeUpgrade, float upgrade,
                  platform::Sprite indicator)
        : Name(std::move(name)),
          Icon(std::move(icon)),
          Attribute(attribute),
          UpgradeFactor(upgradeFactor),
          AttributeUpgrade(attributeUpgrade),
          Upgrade(upgrade),
          Indicator(std::move(indicator)) {}
};
