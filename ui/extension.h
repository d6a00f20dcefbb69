#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Random.h"

// List helpers.
struct extension {
    // In place, from the end: each element swaps with one at a random place before it (or
    // itself), drawn from the engine's random source so that a seeded run repeats.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            int k = platform::Random::Range(0, n);
            std::swap(list[k], list[n - 1]);
        }
    }
};
