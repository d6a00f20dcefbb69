#pragma once

// The authored tables of coins, items, abilities, experience, mobs and helper figures; filled in
// with the static game tables.
class GameDatabase {};
