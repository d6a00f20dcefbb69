#pragma once

// Enumerations shared by every subsystem; data files and the wire hold their numbers.

enum class CoinType : int {
    coin1 = 1,
    coin2 = 2,
    coin3 = 3,
    coin4 = 4,
    coin5 = 5,
    coin6 = 6,
    coin7 = 7,
    IAPCurrency = 8,
    HalloweenFragment = 9,
    HalloweenGoldenFragment = 10,
    XmasFragment = 11,
};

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

enum class GameMode : int {
    None = 0,
    Beginners = 1,
    Intermediary = 2,
    Advanced = 3,
    Unlimited = 4
};

enum class InventoryItemType : int { None = 0, Outfit = 1, Bean = 2, Tech = 3, Clan = 30 };

enum class RecoveryItemType : int { HP = 1, MP = 2, ST = 3 };

enum class Race : int { None = 0, Human = 1, Tigerman = 2 };

// The alignment of a character.
enum class Transformation : int { None = 0, Good = 1, Malignant = 2, Neutral = 3 };

enum class Vocation : int { None = 0, Human = 1, Warrior = 2, Ninja = 3, AlienHunter = 4 };

enum class ItemLayer : int { Layer1 = 0, Layer2 = 1, Layer3 = 2, Layer4 = 3, Layer5 = 4 };

enum class InventoryElementOrigin : int { Base = 1, Layer = 2, Alternative = 3 };

enum class ItemType : int {
    None = -1,
    Hair = 0,
    Cloth = 1,
    Body = 2,
    Pants = 3,
    Boots = 4,
    Tail = 5,
    Arm_Band = 6,
    Belt = 7,
    Aura = 8,
    Gloves = 9,
    Acessory1 = 10,
    Cape = 11,
    Neck = 12,
    Aura_Dash = 13,
    Transformation_Effect = 14,
    Bandana = 15,
    Technique = 16,
    Eye = 17,
    FloorFX = 18,
    Spark = 19,
    Sword_right = 20,
    Sword_left = 21,
    CommumItem = 22,
    wing_right = 23,
    wing_left = 24,
    Sword = 25,
    Wing = 26,
    Boots_right = 27,
    Boots_left = 28,
    Eye_right = 29,
    Eye_left = 30,
    Glove_right = 31,
    Glove_left = 32,
    Aura_main = 33,
    Arm_Band_right = 34,
    Arm_Band_left = 35,
    Head = 36,
    Ear = 37,
    Foot = 38,
    Eye_Single = 39,
    Eye_Double = 40,
    Forehead_Horn = 41,
    Beard = 42,
    Mask = 43,
    Hat = 44,
    SparkOver = 45,
    Hitai_Ate = 46,
    Horn_Right = 47,
    Horn_Left = 48,
    Face_Mark_Right = 49,
    Face_Mark_Left = 50,
    Arm_Right = 51,
    Arm_Left = 52,
};

// Pool kind of a shot.
enum class TechniqueType : int { EnergyBall = 0, Blast = 1, SmallBlast = 2 };

// Damage kind reported with a technique hit.
enum class TechniqueDamageType : int { EnergyBall = 0, Blast = 1, SmallBall = 2 };

enum class EffectType : int {
    Explosion = 0,
    Combat = 1,
    Other = 2,
    Shield = 3,
    Brick = 4,
    Emblem = 5
};

enum class InteractableType : int { Talk = 1, Interactable = 2, Youtube = 3, Heal = 4 };

enum class MenuAnimationWindow : int { Menu = 0, Generic = 1 };

enum class OnWindow : int {
    None = 0,
    Patcher = 1,
    Lobby = 2,
    Store = 3,
    Inventory = 4,
    Initialize = 5,
    CharacterCustomize = 6,
    CharacterSettings = 7,
    TechniqueManager = 8,
    CharacterMenu = 9,
    OnFortuneWheel = 10,
};

enum class UIAligment : int {
    UpperRight = 0,
    UpperLeft = 1,
    UpperCenter = 2,
    MiddleRight = 3,
    MiddleLeft = 4,
    MiddleCenter = 5,
    BottomRight = 6,
    BottomLeft = 7,
    BottomCenter = 8,
};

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

// What the transformation button offers.
enum class Alternative : int { Default = 0, Alternative1 = 1, Alternative2 = 2, Alternative3 = 3 };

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

// How a knock-back is applied: a force over one physics step, or an impulse.
enum class ForceMode : int { Force = 0, Impulse = 1 };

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

// Movement state of a fighter, as the face portrait and the missions see it.
enum class Movement : int { Idle = 0, Energy = 1, Damage = 2 };

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(CoinType v) {
    return int(v) >= 1 && int(v) <= 11;
}
constexpr bool IsDefinedValue(AttributeType v) {
    return int(v) >= 1 && int(v) <= 8;
}
constexpr bool IsDefinedValue(GameMode v) {
    return int(v) >= 0 && int(v) <= 4;
}
constexpr bool IsDefinedValue(InventoryItemType v) {
    return (int(v) >= 0 && int(v) <= 3) || int(v) == 30;
}
constexpr bool IsDefinedValue(RecoveryItemType v) {
    return int(v) >= 1 && int(v) <= 3;
}
constexpr bool IsDefinedValue(Race v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(Transformation v) {
    return int(v) >= 0 && int(v) <= 3;
}
constexpr bool IsDefinedValue(Vocation v) {
    return int(v) >= 0 && int(v) <= 4;
}
constexpr bool IsDefinedValue(ItemLayer v) {
    return int(v) >= 0 && int(v) <= 4;
}
constexpr bool IsDefinedValue(InventoryElementOrigin v) {
    return int(v) >= 1 && int(v) <= 3;
}
constexpr bool IsDefinedValue(ItemType v) {
    return int(v) >= -1 && int(v) <= 52;
}
constexpr bool IsDefinedValue(TechniqueType v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(TechniqueDamageType v) {
    return int(v) >= 0 && int(v) <= 2;
}
constexpr bool IsDefinedValue(EffectType v) {
    return int(v) >= 0 && int(v) <= 5;
}
constexpr bool IsDefinedValue(InputType v) {
    return int(v) >= 0 && int(v) <= 6;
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
constexpr bool IsDefinedValue(ForceMode v) {
    return int(v) >= 0 && int(v) <= 1;
}
constexpr bool IsDefinedValue(OverrideColorType v) {
    return int(v) >= 0 && int(v) <= 8 && int(v) != 3;
}
constexpr bool IsDefinedValue(ColorType v) {
    return int(v) >= 0 && int(v) <= 5;
}
constexpr bool IsDefinedValue(Movement v) {
    return int(v) >= 0 && int(v) <= 2;
}
