#pragma once

// Enumerations of outfit pieces and their colour layers; data files and the wire hold their
// numbers.

enum class ItemLayer : int { Layer1 = 0, Layer2 = 1, Layer3 = 2, Layer4 = 3, Layer5 = 4 };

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

enum class InventoryElementOrigin : int { Base = 1, Layer = 2, Alternative = 3 };

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(ItemLayer v) {
    return int(v) >= 0 && int(v) <= 4;
}
constexpr bool IsDefinedValue(ItemType v) {
    return int(v) >= -1 && int(v) <= 52;
}
constexpr bool IsDefinedValue(InventoryElementOrigin v) {
    return int(v) >= 1 && int(v) <= 3;
}
