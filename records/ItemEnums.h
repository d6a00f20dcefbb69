#pragma once

// Enumerations of items, currencies and vocations; data files and the wire hold their numbers.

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

enum class InventoryItemType : int { None = 0, Outfit = 1, Bean = 2, Tech = 3, Clan = 30 };

enum class RecoveryItemType : int { HP = 1, MP = 2, ST = 3 };

enum class Vocation : int { None = 0, Human = 1, Warrior = 2, Ninja = 3, AlienHunter = 4 };

// The values authored data may hold, for the enumerations whose set is closed. The data check
// reports any other number with the file and path.
constexpr bool IsDefinedValue(CoinType v) {
    return int(v) >= 1 && int(v) <= 11;
}
constexpr bool IsDefinedValue(InventoryItemType v) {
    return (int(v) >= 0 && int(v) <= 3) || int(v) == 30;
}
constexpr bool IsDefinedValue(RecoveryItemType v) {
    return int(v) >= 1 && int(v) <= 3;
}
constexpr bool IsDefinedValue(Vocation v) {
    return int(v) >= 0 && int(v) <= 4;
}
