#pragma once

// Enumerations of techniques: their shots, damage and input; data files and the wire hold their
// numbers.

// Pool kind of a shot.
enum class TechniqueType : int { EnergyBall = 0, Blast = 1, SmallBlast = 2 };

// Damage kind reported with a technique hit.
enum class TechniqueDamageType : int { EnergyBall = 0, Blast = 1, SmallBall = 2 };

// Parent of a shot parented to its fighter: the fighter's own transform or its animation object.
enum class TransformChild : int { Root = 0, Animation = 1 };

enum class ColliderType : int { Circle = 0, Box = 1 };

// Alignment of a shot's collider; authored, not read.
enum class Aligment : int { Right = 1, Left = 2, Bottom = 3, Bottom_Left = 4, Up = 5 };

// How a shot's path is shaped each frame: 1 grows y; every other value swings it (ping-pong).
enum class TechniqueMovementFX : int { IncreaseAxisY = 1, PingPong = 2 };

// Which shot end runs a cast's callbacks.
enum class OnFinishTechniqueEvent : int {
    None = 0,
    FinishUserTechnique = 1,
    OnFinishLastInstance = 2
};

// What an input callback of a technique does when its input arrives.
enum class InputTechniqueCallback : int { None = 0, TriggerCallback = 1 };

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

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(TechniqueType v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(TechniqueDamageType v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(TransformChild v) {
    return int(v) >= 0 && int(v) <= 1;
}
constexpr bool IsDefinedValue(ColliderType v) {
    return int(v) >= 0 && int(v) <= 1;
}
constexpr bool IsDefinedValue(OnFinishTechniqueEvent v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(InputTechniqueCallback v) {
    return int(v) >= 0 && int(v) <= 1;
}
constexpr bool IsDefinedValue(InputType v) {
    return int(v) >= 0 && int(v) <= 6;
}
