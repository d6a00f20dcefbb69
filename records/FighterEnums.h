#pragma once

// Enumerations of fighters; data files and the wire hold their numbers.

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

enum class Race : int { None = 0, Human = 1, Tigerman = 2 };

// The alignment of a character.
enum class Transformation : int { None = 0, Good = 1, Malignant = 2, Neutral = 3 };

// Movement state of a fighter, as the face portrait and the missions see it.
enum class Movement : int { Idle = 0, Energy = 1, Damage = 2 };

// Held-input kinds of the local fighter and of technique input callbacks.
enum class InputType : int {
    None = 0,
    Movement_In = 1,
    Movement_Out = 2,
    Jump_In = 3,
    Jump_Out = 4,
    OnPointerUpTechnique = 5,
    OnPointerDownTechnique = 6,
};

// How a knock-back is applied: a force over one physics step, or an impulse.
enum class ForceMode : int { Force = 0, Impulse = 1 };

// What the transformation button offers.
enum class Alternative : int { Default = 0, Alternative1 = 1, Alternative2 = 2, Alternative3 = 3 };

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(AttributeType v) {
    return int(v) >= 1 && int(v) <= 8;
}
constexpr bool IsDefinedValue(Race v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(Transformation v) {
    return int(v) >= 0 && int(v) <= 3;
}
constexpr bool IsDefinedValue(Movement v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(InputType v) {
    return int(v) >= 0 && int(v) <= 6;
}
constexpr bool IsDefinedValue(ForceMode v) {
    return int(v) >= 0 && int(v) <= 1;
}
