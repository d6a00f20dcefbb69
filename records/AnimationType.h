#pragma once

// Kinds of the animation variants a character plays: standing, charging its energy, running.
enum class AnimationType : int { idle = 0, energy = 1, run = 2 };

constexpr bool IsDefinedValue(AnimationType v) {
    return v == AnimationType::idle || v == AnimationType::energy || v == AnimationType::run;
}
