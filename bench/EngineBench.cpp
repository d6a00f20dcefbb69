// Frame cost of the engine loop: an empty tick, and a tick with 1,000 objects that each take a
// per-frame callback. Reports allocations per tick next to the time.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"

namespace {

struct Spinner : platform::Behaviour {
    Spinner() : Behaviour(kUpdate) {}
    float angle = 0;
    void Update() override { angle += platform::Time::DeltaTime(); }
};

void RunTicks(benchmark::State& state, platform::Engine& engine) {
    engine.RunFor(0.5);  // starts done, lists settled
    uint64_t before = AllocationCount();
    int64_t ticks = 0;
    for (auto _ : state) {
        engine.Tick(platform::Engine::kDefaultFrameTime);
        ++ticks;
    }
    state.counters["allocs/tick"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(ticks));
}

void BM_EmptyTick(benchmark::State& state) {
    platform::Engine engine;
    RunTicks(state, engine);
}
BENCHMARK(BM_EmptyTick);

void BM_TickWithObjects(benchmark::State& state) {
    platform::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        platform::GameObject::Create("spinner")->AddComponent<Spinner>();
    RunTicks(state, engine);
}
BENCHMARK(BM_TickWithObjects)->Arg(1000);

}  // namespace
