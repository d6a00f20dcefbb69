// Frame cost of the fighters' update schedulers: each fighter's scheduler carries 20 per-frame
// entries (15 controller parts and 5 callback steps), 4 physics-step entries and 4 repeating
// timers, ticked at 60 Hz; one fighter, then 16 at once. Reports allocations per tick next to the
// time, and how often the timers fired while measured (so the firing path is in the count).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/CooldownConfig.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/IEasyUpdate.h"
#include "fighters/IFixedUpdate.h"
#include "fighters/PlayerInstance.h"
#include "platform/engine/Engine.h"

namespace {

// A controller part of the fighter that registers itself while it has work.
struct Part : platform::Behaviour, IEasyUpdate, IFixedUpdate {
    float value = 0;
    void EasyUpdate() override { value += platform::Time::DeltaTime(); }
    void DoFixedUpdate() override { value *= 0.5f; }
};

struct Fighter {
    PlayerInstance* root = nullptr;
    std::vector<std::unique_ptr<CustomEasyUpdate>> steps;
    std::array<CooldownConfig, 4> timers;
    float stepped = 0;
    int fired = 0;
};

std::unique_ptr<Fighter> MakeFighter(int number) {
    auto fighter = std::make_unique<Fighter>();
    platform::GameObject* object =
        platform::GameObject::Create("fighter " + std::to_string(number));
    fighter->root = object->AddComponent<PlayerInstance>();
    ControllerUpdate* scheduler = object->AddComponent<ControllerUpdate>();
    fighter->root->_controllerUpgrade = scheduler;
    for (int i = 0; i < 15; ++i) {
        auto* part = object->AddComponent<Part>();
        scheduler->InsertUpdate(part);
        if (i < 4) scheduler->InsertFixedUpdate(part);
    }
    for (int i = 0; i < 5; ++i) {
        Fighter* f = fighter.get();
        fighter->steps.push_back(std::make_unique<CustomEasyUpdate>([f] { f->stepped += 1; }));
        scheduler->InsertUpdate(fighter->steps.back().get());
    }
    for (size_t i = 0; i < fighter->timers.size(); ++i) {
        CooldownConfig& timer = fighter->timers[i];
        timer.cooldown = timer.timer = 0.25f * static_cast<float>(i + 1);
        timer.frequency = 1;
        Fighter* f = fighter.get();
        timer.Configure([f] { ++f->fired; });
        scheduler->AddCooldown(&timer, *fighter->root);
    }
    return fighter;
}

void BM_FighterSchedulers(benchmark::State& state) {
    platform::Engine engine;
    std::vector<std::unique_ptr<Fighter>> fighters;
    for (int i = 0; i < state.range(0); ++i) fighters.push_back(MakeFighter(i));
    engine.RunFor(2.0);  // starts done, every timer has run out at least once

    auto firedSoFar = [&] {
        int total = 0;
        for (const auto& f : fighters) total += f->fired;
        return total;
    };
    int firedBefore = firedSoFar();
    uint64_t before = AllocationCount();
    int64_t ticks = 0;
    for (auto _ : state) {
        engine.Tick(platform::Engine::kDefaultFrameTime);
        ++ticks;
    }
    uint64_t allocations = AllocationCount() - before;
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(ticks));
    state.counters["timer fires/tick"] = benchmark::Counter(
        static_cast<double>(firedSoFar() - firedBefore) / static_cast<double>(ticks));
}
BENCHMARK(BM_FighterSchedulers)->Arg(1)->Arg(16);

}  // namespace
