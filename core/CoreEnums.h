#pragma once

// Enumerations of the characters' attributes; data files and the wire hold their numbers.

enum class AttributeType : int {
    Power = 1,
    Defense = 2,
    Energy = 3,
    SoulRate = 4,
    Speed = 5,
    ComboSpeed = 6,
    FlySpeed = 7,
    FlyEnergyRate = 8,
};

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(AttributeType v) {
    return int(v) >= 1 && int(v) <= 8;
}
