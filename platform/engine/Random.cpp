/*
 * Produces repeatable random numbers from four words of state, and lets game code draw from the
 * running engine's source. Seed fills the state, Next advances it by one step, and the ranges and
 * Value are built on Next. All draws from one source share its sequence, so an added draw changes
 * every later result.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace platform {
namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomSource::Seed(uint32_t seed) {
    // splitmix32 spreads any seed, 0 included, over the whole state.
    uint32_t z = seed;
    for (auto& word : s_) {
        // The step is odd, so the four values of z differ, and the mixing maps different inputs to
        // different words: at most one word is zero. An all-zero state would make Next answer 0
        // for ever.
        z += 0x9e3779b9u;
        uint32_t x = z;
        x = (x ^ (x >> 16)) * 0x85ebca6bu;
        x = (x ^ (x >> 13)) * 0xc2b2ae35u;
        word = x ^ (x >> 16);
    }
}

uint32_t RandomSource::Next() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the updates feed each other, so their order is part of the
    // sequence.
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        // For a span of 6 the limit is 4294967292, and the four draws above it are thrown back.
        // More than half of all draws pass for any span, so the loop ends soon.
        r = Next();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomSource::Value() {
    return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

void Random::InitState(uint32_t seed) {
    Engine::Require().Rng().Seed(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Engine::Require().Rng().Range(minInclusive, maxExclusive);
}
float Random::Range(float min, float max) {
    return Engine::Require().Rng().Range(min, max);
}
float Random::Value() {
    return Engine::Require().Rng().Value();
}

}  // namespace platform
