#pragma once

// Enumerations of windows and their placement; data files and the wire hold their numbers.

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
