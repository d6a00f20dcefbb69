#pragma once

// Enumerations of rooms and matches; data files and the wire hold their numbers.

enum class GameMode : int {
    None = 0,
    Beginners = 1,
    Intermediary = 2,
    Advanced = 3,
    Unlimited = 4
};

// The mode's translation key.
constexpr const char* ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Beginners:
            return "Beginners";
        case GameMode::Intermediary:
            return "Intermediary";
        case GameMode::Advanced:
            return "Advanced";
        case GameMode::Unlimited:
            return "Unlimited";
        case GameMode::None:
            break;
    }
    return "None";
}

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(GameMode v) {
    return int(v) >= 0 && int(v) <= 4;
}
