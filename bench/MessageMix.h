#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// The decoder on the messages a client of a 16-fighter match receives, in their proportions:
// per 100, 80 STATEs of the copies, 16 CALLs (technique replays with an array, aura switches,
// tile damage, chat lines longer than a short string), 2 DESTROYs, a 25-value CREATE and a
// TIME_REPLY, decoded as the connection decodes them, into storage kept from one message to the
// next. Counters: messages per second (items_per_second) and allocations per STATE.
void BM_DecodeMix(benchmark::State& state);

}  // namespace bench
