// Frame cost of 16 animated fighters at 60 frames a second: every outfit piece's animator plays
// the shipped clips (the parts of each piece moved and turned every frame), each fighter plays
// another animation name every 12 frames and turns every 30 (which gives its facing-dependent
// piece back to the pool and builds it again). Reports the time of a frame and its allocations,
// counted at the C allocator, once warm.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/AppearanceContent.h"
#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "appearance/RaceObject.h"
#include "bench/AllocationCounter.h"
#include "core/CoreContent.h"
#include "core/StaticComponents.h"
#include "core/WebRecords.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"
#include "game/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "records/BaseCharacter.h"

namespace {

constexpr int kFighters = 16;
const char* const kNames[] = {"I",   "R",  "J1", "J2",        "E", "CO1",
                              "CO2", "B2", "H",  "special_1", "F", "R1"};
constexpr int kNameCount = sizeof(kNames) / sizeof(kNames[0]);

struct Fighter {
    PlayerInstance* root = nullptr;
    std::vector<std::string> names;
    int next = 0;
    int facing = 1;
};

// A fighter with the parts the outfit and its animation reach, in a preset's outfit with the
// facing-dependent cape.
Fighter MakeFighter(int number, const RaceObject& race, const std::vector<OutfitData>& outfit) {
    platform::GameObject* object =
        platform::GameObject::Create("fighter " + std::to_string(number));
    object->transform.SetPosition({static_cast<float>(number) - 8, 0, 0});
    Fighter f;
    f.root = object->AddComponent<PlayerInstance>();
    platform::GameObject* animation = platform::GameObject::Create("Animation", &object->transform);
    platform::GameObject* pieces = platform::GameObject::Create("Pieces", &animation->transform);
    auto* facing = object->AddComponent<ControllerTransform>();
    facing->_instance = f.root;
    facing->animationObject = &animation->transform;
    facing->rendererObject = &animation->transform;
    f.root->_controllerTransform = facing;
    f.root->attributes = object->AddComponent<ControllerAttributes>();
    f.root->attributes->_intance = f.root;
    f.root->attributes->Configure(&race, {}, 1);
    f.root->_animation = object->AddComponent<ControllerAnimation>();
    f.root->_animation->_instance = f.root;
    f.root->_characterOutfit = object->AddComponent<CharacterOutfit>();
    f.root->_characterOutfit->_instance = f.root;
    f.root->_characterOutfit->parent = &pieces->transform;
    f.root->_characterOutfit->floorCharge = [] { return static_cast<const OutfitData*>(nullptr); };
    f.root->_characterOutfit->Configure(outfit);
    f.root->_characterOutfit->Initialize();
    f.root->_characterOutfit->Reverse();
    f.root->_characterOutfit->OnCompleteSpawn();
    for (const char* name : kNames) f.names.emplace_back(name);
    f.next = number % kNameCount;
    return f;
}

void Step(std::vector<Fighter>& fighters, int64_t frame, platform::Engine& engine) {
    for (size_t i = 0; i < fighters.size(); ++i) {
        Fighter& f = fighters[i];
        // Staggered, as fighters act on their own.
        const int64_t at = frame + static_cast<int64_t>(i);
        if (at % 12 == 0) {
            f.root->_animation->UpdateAnimation(f.names[f.next]);
            f.next = (f.next + 1) % kNameCount;
        }
        if (at % 30 == 0) {
            f.facing = -f.facing;
            f.root->_controllerTransform->Flip(f.facing);
        }
    }
    engine.Tick(1.0 / 60);
}

void BM_AnimatedFighters(benchmark::State& state) {
    platform::Engine engine;
    auto content = LoadGameContent(ARENA_DATA_DIR);
    if (!content || !RegisterGameContent(content.Value())) {
        state.SkipWithError("the sample data does not load");
        return;
    }
    // The service hub holds the palette.
    StaticComponents::Instance();
    OutfitPooling::Create();
    const RaceObject& race = *content.Value()->Get<AppearanceContent>().raceDatabase.at(0);
    std::vector<OutfitData> outfit;
    for (const auto& element : content.Value()->Get<CoreContent>().characterList.at(0).GetOufit())
        outfit.emplace_back(race.outfitDatabase.GetItem(element.Type, element.ItemId),
                            element.ColorData, element.Layer);
    outfit.emplace_back(race.outfitDatabase.GetItem(ItemType::Cape, 1), std::vector<int>{2},
                        ItemLayer::Layer2);
    std::vector<Fighter> fighters;
    for (int i = 0; i < kFighters; ++i) fighters.push_back(MakeFighter(i, race, outfit));

    int64_t frame = 0;
    // Warm: every name and both facings played by every fighter.
    for (; frame < 600; ++frame) Step(fighters, frame, engine);
    uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        Step(fighters, frame++, engine);
        ++frames;
    }
    const uint64_t allocations = AllocationCount() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["pieces"] = benchmark::Counter(static_cast<double>(
        fighters.size() * fighters.front().root->_characterOutfit->outfitComponent.size()));
    if (allocations != 0)
        state.SkipWithError(("a warm frame allocates: " + std::to_string(allocations) +
                             " allocations in " + std::to_string(frames) + " frames")
                                .c_str());
}
BENCHMARK(BM_AnimatedFighters)->Unit(benchmark::kMicrosecond);

}  // namespace
