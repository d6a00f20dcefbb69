#pragma once

// The ranked round the server announces.
enum class Round : int { FirstRound = 0, SecondRound = 1, ThirdRound = 2, NextRound = 3 };

constexpr bool IsDefinedValue(Round v) {
    return int(v) >= 0 && int(v) <= 3;
}
