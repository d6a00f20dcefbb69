#pragma once

// Enumerations of hits: the effects they show and how they knock back; data files and the wire hold
// their numbers.

enum class EffectType : int {
    Explosion = 0,
    Combat = 1,
    Other = 2,
    Shield = 3,
    Brick = 4,
    Emblem = 5
};

// How a knock-back is applied: a force over one physics step, or an impulse.
enum class ForceMode : int { Force = 0, Impulse = 1 };

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(EffectType v) {
    return int(v) >= 0 && int(v) <= 5;
}
constexpr bool IsDefinedValue(ForceMode v) {
    return int(v) >= 0 && int(v) <= 1;
}
