#pragma once

#include <cstdint>

namespace platform {

// The engine's uniform random source; seedable so that tests and replays repeat.
class Random {
public:
    static void InitState(uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max].
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
};

// A small, portable generator (xoshiro128**), the same on every standard library.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t Next();
    int Range(int minInclusive, int maxExclusive);
    float Range(float min, float max);
    float Value();

private:
    uint32_t s_[4];
};

}  // namespace platform
