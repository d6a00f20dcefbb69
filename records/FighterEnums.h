#pragma once

// Enumerations of fighters: race, alignment, movement, transformation; data files and the wire hold
// their numbers.

enum class Race : int { None = 0, Human = 1, Tigerman = 2 };

// The alignment of a character.
enum class Transformation : int { None = 0, Good = 1, Malignant = 2, Neutral = 3 };

// Movement state of a fighter, as the face portrait and the missions see it.
enum class Movement : int { Idle = 0, Energy = 1, Damage = 2 };

// What the transformation button offers.
enum class Alternative : int { Default = 0, Alternative1 = 1, Alternative2 = 2, Alternative3 = 3 };

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(Race v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(Transformation v) {
    return int(v) >= 0 && int(v) <= 3;
}
constexpr bool IsDefinedValue(Movement v) {
    return int(v) >= 0 && int(v) <= 2;
}
