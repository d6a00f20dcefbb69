// One physics step of a match (bench/PhysicsScene.h), stepped by the game's world and by raw
// Box2D on the same scene. Reports time and allocations per step (counted at malloc, where Box2D
// allocates), trigger enters, and the game/raw ratio measured interleaved in one run.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/PhysicsScene.h"

namespace {

constexpr int kWarmSteps = 200;

template <class Scene>
void Measure(benchmark::State& state, Scene& scene) {
    for (int i = 0; i < kWarmSteps; ++i) scene.Step();
    uint64_t before = AllocationCount();
    for (auto _ : state) scene.Step();
    state.counters["allocs/step"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_GamePhysicsStep(benchmark::State& state) {
    bench::GamePhysicsScene scene;
    Measure(state, scene);
    state.counters["enters/step"] =
        static_cast<double>(scene.Enters()) / static_cast<double>(scene.Steps());
    state.counters["strips"] = scene.Strips();
}
BENCHMARK(BM_GamePhysicsStep)->Unit(benchmark::kMillisecond);

void BM_RawBox2DStep(benchmark::State& state) {
    bench::RawPhysicsScene scene;
    Measure(state, scene);
    state.counters["contacts"] = scene.Contacts();
    state.counters["begun/step"] =
        static_cast<double>(scene.Begun()) / static_cast<double>(scene.Steps());
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMillisecond);

}  // namespace

// Both worlds stepped in turn (bench/BenchGoals.cpp).
BENCHMARK(bench::BM_GameOverRawRatio)->Name("BM_GameOverRawRatio")->Unit(benchmark::kMillisecond);
