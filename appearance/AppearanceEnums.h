#pragma once

// Enumerations of outfit colours; data files and the wire hold their numbers.

// Where an outfit fragment's colour comes from.
enum class OverrideColorType : int {
    None = 0,
    UserChoice = 1,
    Transformation = 2,
    OtherIndex = 4,
    Ignore = 5,
    OptionalColor = 6,
    basedOnAnotherElement = 7,
    Alignment = 8,
};

// Colour kind of the older authoring records.
enum class ColorType : int {
    None = 0,
    UserChoice = 1,
    Transformation = 2,
    RaceSettings = 3,
    OtherIndex = 4,
    Ignore = 5
};

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(OverrideColorType v) {
    return int(v) >= 0 && int(v) <= 8 && int(v) != 3;
}
constexpr bool IsDefinedValue(ColorType v) {
    return int(v) >= 0 && int(v) <= 5;
}
