// Whole frames of a match, entered the way the game enters it: the loopback game server seats
// the player in the room of the sample map, the arena scene builds itself from the shipped data
// and templates, the player presses "Spawn" and the server creates the own fighter, then the
// other fighters as copies, which it feeds with states at the owners' send rate. Shots of every
// shipped technique (every shot kind and motion: straight, swinging, standing, the beam, the
// delayed burst, the rising orb) are launched from the own fighter through the arena's pool and
// launched again when they end, so the frame carries their contacts, ends and explosions, the
// floor dust, the copies' streams, the own fighter's states and the HUD.
//
// One frame is one engine tick of 1/60 s; the server's work (its sends and its socket) is done
// between frames and is neither timed nor counted. Allocations are counted at malloc.
//
// The same program prints the scaling table (fighters, shots, tiles), the physics step beside
// raw Box2D on the same scene, the decoder's message mix, and, when there is a display, the warm
// frame drawn in a window (with the renderer SDL chose) and the start-up to the first drawn frame;
// then every goal beside its figure.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"
#include "bench/MessageMix.h"
#include "bench/PhysicsScene.h"
#include "core/StaticComponents.h"
#include "fighters/PlayerInstance.h"
#include "game/Content.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/services/Audio.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/window/Window.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniquePooling.h"
#include "techniques/TechniqueSettingsDatabase.h"
#include "techniques/TechniquesContent.h"
#include "techniques/UserTechniqueData.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/TestEngine.h"
#include "ui/FlexibleWindow.h"
#include "world/MapController.h"

namespace {

using platform::Engine;
using platform::GameObject;
using platform::NetArgs;
using platform::Vector2;
using platform::Vector3;
using testing_support::LoopbackGameServer;

constexpr double kFrame = 1.0 / 60;
constexpr uint32_t kRoomView = 1000;
constexpr uint32_t kOwnView = 2000;
constexpr int kOwnId = 7;
constexpr float kSpawnX = -12;
// The owners' state rate (the network's default).
constexpr double kStatesPerSecond = 10;
// A shot that flies longer than this is given back and launched again, as a new cast would.
constexpr double kShotLifetime = 3;
// Frames before measuring: every pool has grown, every shot has ended and come back a few times.
constexpr int kWarmFrames = 1800;
// The sound log grows to its limit before it reuses its records, so warming goes on until it has
// let go of its older half once (within this many frames: fewer shots play fewer sounds).
constexpr int kMostWarmFrames = 60000;
// The sample map's tiles.
constexpr int kSampleTiles = 706;
// Where the fighters stand: the floor between the walls.
constexpr float kLeft = -18, kRight = 18;

constexpr const char* kRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":64,"CP":1,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";

// A fighter of the sample race with the five sample techniques.
NetArgs FighterValues(const std::string& name, int id) {
    std::string techniques = "[";
    for (int t = 1; t <= 5; ++t)
        techniques += std::string(t > 1 ? "," : "") + R"({"slotIndex":)" + std::to_string(t - 1) +
                      R"(,"Id":)" + std::to_string(t) + R"(,"colorData":[1,2],"helperId":-1})";
    techniques += "]";
    const char* abilities =
        R"({"jumpData":[8,6],"canClimb":true,"canDash":true,"canTeleport":true,"canFly":true,)"
        R"("canExtraJump":false})";
    const char* points =
        R"([{"Type":1,"value":10},{"Type":2,"value":8},{"Type":3,"value":1.5},{"Type":4,"value":2},)"
        R"({"Type":5,"value":3.2},{"Type":6,"value":1},{"Type":7,"value":4},{"Type":8,"value":2}])";
    return {name, id,        "",     "[]", 3, "[]", techniques, "[]",           1, 1, 1,  0, 0,
            "",   abilities, points, 0,    1, 1,    1,          name + " slot", 0, 0, "", 0};
}

// The sample data with `tiles` tiles in all: the sample map keeps its floor, walls and blocks,
// and a bedrock layer under the floor holds the rest in uneven runs (one strip per run, as broken
// ground is).
std::filesystem::path DataWithTiles(const std::filesystem::path& folder, int tiles) {
    testing_support::CopySampleData(folder);
    int rest = tiles - kSampleTiles;
    if (rest <= 0) return folder;
    constexpr int kWidth = 80, kRun = 7;
    std::string rows;
    int rowCount = 0;
    for (int row = 0; rest > 0; ++row, ++rowCount) {
        std::string line(kWidth, '.');
        for (int x = 0; x < kWidth && rest > 0; ++x)
            if ((x + row * 3) % (kRun + 1) != kRun) {
                line[static_cast<size_t>(x)] = '#';
                --rest;
            }
        rows += std::string(row ? "," : "") + "\"" + line + "\"";
    }
    std::string layer = R"({"name":"Bedrock","layer":"Default","tag":"Ground","originX":-40,)"
                        R"("originY":)" +
                        std::to_string(-8 - rowCount) + R"(,"rows":[)" + rows + "]},";
    std::filesystem::path map = folder / "maps" / "training-grounds.json";
    if (!testing_support::ReplaceInFile(map, "\"layers\": [", "\"layers\": [" + layer))
        std::fprintf(stderr, "arena bench: the sample map has no layers list\n");
    return folder;
}

struct ArenaConfig {
    int fighters = 16;  // the own one and the copies
    int shots = 200;
    int tiles = kSampleTiles;
    // Drawn in a window as well (a display is needed), without waiting for the refresh.
    bool window = false;
};

// One client in the arena, with the server that feeds it.
class Arena {
public:
    explicit Arena(const ArenaConfig& config) : config_(config) {
        platform::EngineOptions options;
        options.userDir = userDir_.Path();
        options.dataDir = config.tiles > kSampleTiles ? DataWithTiles(dataDir_.Path(), config.tiles)
                                                      : testing_support::SourceDataDir();
        options.headless = !config.window;
        engine_ = std::make_unique<Engine>(options);
        platform::Engine::Scope scope(*engine_);
        if (config.window) {
            platform::WindowOptions windowOptions;
            windowOptions.spriteDir = options.dataDir / "sprites";
            windowOptions.vsync = false;
            auto opened = platform::WindowSystem::Open(*engine_, windowOptions);
            if (!opened) {
                Fail(opened.ErrorMessage());
                return;
            }
            window_ = opened.Value();
        }
        auto loaded = LoadGameContent(options.dataDir);
        if (!loaded) {
            Fail(loaded.ErrorMessage());
            return;
        }
        content_ = loaded.Value();
        if (auto registered = RegisterGameContent(content_); !registered) {
            Fail(registered.ErrorMessage());
            return;
        }
        server_.WelcomeWithPlayerId(kOwnId);
        server_.OnWelcome([](LoopbackGameServer& s) { s.SendCall(1, "ConectadoComSucesso", {3}); });
        Enter();
    }
    ~Arena() {
        // The client goes first, so its goodbye does not wait on a server that is gone.
        engine_.reset();
    }

    const std::string& Failure() const { return failure_; }
    platform::WindowSystem* Window() const { return window_; }
    Engine& engine() { return *engine_; }

    // One frame: the server's part and the bench's own look for ended shots first, then the
    // casts that replace them and the client's tick, timed and counted.
    void Frame() {
        Feed();
        FindEnded();
        uint64_t before = AllocationCount();
        auto t0 = std::chrono::steady_clock::now();
        CountedFrame();
        auto t1 = std::chrono::steady_clock::now();
        lastSeconds_ = std::chrono::duration<double>(t1 - t0).count();
        lastAllocations_ = AllocationCount() - before;
        ++frames_;
    }
    // The client's frame alone, by name for instruction counts that leave the rest out:
    // valgrind --tool=callgrind --toggle-collect='*Arena::CountedFrame*'.
    [[gnu::noinline]] void CountedFrame() {
        platform::Engine::Scope scope(*engine_);
        Relaunch();
        engine_->Tick(kFrame);
    }
    double LastSeconds() const { return lastSeconds_; }
    // Canvases laid out so far.
    long Layouts() {
        platform::Engine::Scope scope(*engine_);
        return platform::UISystem::Get().LayoutPasses();
    }
    uint64_t LastAllocations() const { return lastAllocations_; }

    struct Counts {
        long frames = 0, states = 0, launches = 0, ends = 0;
    };
    Counts Totals() const { return {frames_, statesSent_, launches_, ends_}; }
    size_t ShotsMade() const {
        TechniquePooling* pool = Pool();
        return pool ? pool->CreatedCount() : 0;
    }
    int CopiesSeen() {
        platform::Engine::Scope scope(*engine_);
        int seen = 0;
        for (uint32_t view : copies_)
            if (platform::GameNetwork::Instance().FindView(view)) ++seen;
        return seen;
    }

private:
    void Fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
    }

    // Frames (with the server serviced) until `done`, within `seconds` of wall time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            server_.Poll();
            engine_->Tick(kFrame);
            server_.WaitForIO(1);
        }
        return true;
    }

    static GameObject* SpawnButton() {
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return nullptr;
        GameObject* row =
            platform::UI::Find(dialog->gameObject, "Window/Background/Buttons/Viewport/Content");
        for (int i = 0; row && i < row->transform.ChildCount(); ++i) {
            GameObject* child = row->transform.GetChild(i)->gameObject;
            GameObject* text = platform::UI::Find(child, "Text");
            if (child->ActiveInHierarchy() && text &&
                text->GetComponent<platform::Text>()->PlainText() == "Spawn")
                return child;
        }
        return nullptr;
    }
    static PlayerInstance* Own() {
        platform::NetworkView* view = platform::GameNetwork::Instance().FindView(kOwnView);
        return view ? view->GetComponent<PlayerInstance>() : nullptr;
    }
    static TechniquePooling* Pool() { return TechniquePooling::instance(); }

    void Enter() {
        platform::SceneManager::LoadScene("Main");
        engine_->Tick();
        NetworkClient* client =
            StaticComponents::instance ? StaticComponents::instance->networkClient : nullptr;
        if (!client) return Fail("the service hub has no game-server connection");
        int done = 0;
        client->Connect(
            LoopbackGameServer::kAddress, server_.Port(), [&] { ++done; }, [&] { ++done; });
        if (!RunUntil([&] { return done > 0; }) || !client->IsConnected())
            return Fail("no connection to the loopback server");
        server_.SendCall(1, "Vesk_ConnectedToRoom", {kRoom, false, false, Vector2{kSpawnX, 1}});
        if (!RunUntil([] {
                return platform::SceneManager::GetActiveScene().name == "Multiplayer" &&
                       MapController::instance;
            }))
            return Fail("the arena scene did not load");
        server_.CreateForAll(kRoomView, LoopbackGameServer::kNoClient, "Room", {42});
        if (!RunUntil([] { return Room::instance.Get() != nullptr; }))
            return Fail("the match room was not created");
        server_.SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        if (!RunUntil([] { return SpawnButton() != nullptr; })) return Fail("no spawn button");
        platform::UI::Click(SpawnButton());
        if (!RunUntil([&] { return server_.CountCalls("RespawPlayer") > 0; }))
            return Fail("the spawn was not asked for");
        server_.CreateForAll(kOwnView, 0, "Player", FighterValues("Ann", kOwnId),
                             {kSpawnX, 0.05f, 0});
        if (!RunUntil([&] { return Own() && Own()->Grounded; }))
            return Fail("the own fighter did not land");
        server_.SendCall(kOwnView, "OnSpawnComplete", {true});
        if (!RunUntil([&] { return !Own()->IgnoreDamage(); }))
            return Fail("the own fighter's spawn did not complete");
        for (int i = 1; i < config_.fighters; ++i) {
            uint32_t view = kOwnView + static_cast<uint32_t>(i);
            copies_.push_back(view);
            server_.CreateForAll(view, LoopbackGameServer::kNoClient, "Player",
                                 FighterValues("Copy" + std::to_string(i), 100 + i),
                                 {CopyX(i, 0), 0.05f, 0});
        }
        if (!RunUntil([&] {
                for (uint32_t view : copies_)
                    if (!platform::GameNetwork::Instance().FindView(view)) return false;
                return true;
            }))
            return Fail("the copies were not created");
        for (uint32_t view : copies_) server_.SendCall(view, "OnSpawnComplete", {true});

        for (const auto& [name, table] : content_->Get<TechniquesContent>().techniqueSettings)
            for (const auto& settings : table->techniqueDatabaseReference)
                if (settings && !settings->techniqueRenderer.propertyData.empty())
                    settings_.push_back(settings);
        if (settings_.empty()) return Fail("no technique settings");
        shots_.resize(static_cast<size_t>(config_.shots));
        finished_.reserve(shots_.size() * 4);
        due_.reserve(shots_.size());
        for (int i = 0; i < config_.shots; ++i) Launch(static_cast<size_t>(i));
        const auto& sounds = engine_->GetOrAddSystem<platform::AudioSystem>()->events;
        bool soundsWrapped = false;
        for (int i = 0;
             failure_.empty() && (i < kWarmFrames || (!soundsWrapped && i < kMostWarmFrames));
             ++i) {
            const size_t heard = sounds.size();
            Frame();
            soundsWrapped = soundsWrapped || sounds.size() < heard;
        }
    }

    // Copies walk the floor back and forth, each on its own stretch.
    float CopyX(int copy, double t) const {
        float span = kRight - kLeft;
        float base = kLeft + span * static_cast<float>(copy) / static_cast<float>(config_.fighters);
        return base + 1.5f * static_cast<float>(std::sin(t * 0.8 + copy));
    }

    // The owners' states reach the client at their rate, spread over the frames.
    void Feed() {
        // The server keeps what it heard for tests to read; kept for a whole run it would hold
        // ever more of the connection's pooled memory, which the client would then find missing.
        server_.ClearRecords();
        double t = static_cast<double>(frames_) * kFrame;
        for (size_t i = 0; i < copies_.size(); ++i) {
            int copy = static_cast<int>(i) + 1;
            double phase = static_cast<double>(i) / static_cast<double>(copies_.size());
            long due = static_cast<long>(std::floor(t * kStatesPerSecond + phase));
            long sent = static_cast<long>(std::floor((t - kFrame) * kStatesPerSecond + phase));
            if (due == sent) continue;
            float x = CopyX(copy, t);
            float vx = 1.2f * static_cast<float>(std::cos(t * 0.8 + copy));
            server_.SendState(copies_[i], {Vector3{x, 0.05f, 0}, Vector3{vx, 0, 0}});
            ++statesSent_;
        }
        server_.Poll();
    }

    struct Shot {
        TechniqueComponent* shot = nullptr;
        uint32_t serial = 0;
        double launchedAt = 0;
        bool due = false;
    };

    void Launch(size_t slot) {
        TechniquePooling* pool = Pool();
        PlayerInstance* own = Own();
        if (!pool || !own) return Fail("no technique pool or no own fighter");
        size_t n = launches_++;
        const auto& settings = settings_[n % settings_.size()];
        const TechniqueProperty* property = &settings->techniqueRenderer.propertyData[0];
        int direction = n % 2 ? 1 : -1;
        float x = kLeft + 1 + static_cast<float>((n * 37) % 34);
        float y = 0.6f + static_cast<float>((n * 13) % 7);
        UserTechniqueData record({x, y}, settings, property, 0, 0,
                                 {static_cast<float>(direction), 0}, direction, 0, {});
        TechniqueComponent* shot = pool->RequestTechnique(own, record, static_cast<int>(n % 1000),
                                                          true, own->gameObject->Layer(), 1, kOwnId,
                                                          own->transform->GetInstanceID(), nullptr);
        if (!shot) return Fail("the pool gave no shot");
        shots_[slot] = {shot, shot->launchSerial, engine_->Time()};
        // Told of its end as the game's own listeners are (two words: kept without allocating).
        const uint64_t key = (static_cast<uint64_t>(slot) << 32) | shot->launchSerial;
        shot->configuration->RegisterEvent([this, key] {
            finished_.push_back({static_cast<size_t>(key >> 32), static_cast<uint32_t>(key)});
        });
    }

    // Shots that ended (a hit, a wall, their time) or flew too long make way for new ones, as new
    // casts would. Which those are is the bench's own bookkeeping, found before the frame is
    // timed from the ends it was told of and from its own launch times (it reads no shot); the
    // casts are the frame's.
    void FindEnded() {
        due_.clear();
        for (const Finished& f : finished_)
            if (shots_[f.slot].serial == f.serial && !shots_[f.slot].due) {
                shots_[f.slot].due = true;
                due_.push_back({f.slot, true});
            }
        finished_.clear();
        for (size_t i = 0; i < shots_.size(); ++i)
            if (!shots_[i].due && engine_->Time() - shots_[i].launchedAt >= kShotLifetime) {
                shots_[i].due = true;
                due_.push_back({i, false});
            }
    }
    void Relaunch() {
        TechniquePooling* pool = Pool();
        if (!pool) return;
        for (const Due& due : due_) {
            // A shot that flew its time is taken back; one that ended is back already.
            if (due.ended)
                ++ends_;
            else
                pool->DisableTechnique(shots_[due.slot].shot);
            Launch(due.slot);
        }
        due_.clear();
    }

    ArenaConfig config_;
    testing_support::TempDir userDir_;
    testing_support::TempDir dataDir_;
    LoopbackGameServer server_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<const GameContent> content_;
    std::vector<std::shared_ptr<const TechniqueSettings>> settings_;
    std::vector<uint32_t> copies_;
    std::vector<Shot> shots_;
    struct Due {
        size_t slot;
        bool ended;
    };
    std::vector<Due> due_;
    struct Finished {
        size_t slot;
        uint32_t serial;
    };
    // Filled inside frames: reserved so that keeping it allocates nothing there.
    std::vector<Finished> finished_;
    std::string failure_;
    platform::WindowSystem* window_ = nullptr;
    long frames_ = 0;
    long statesSent_ = 0;
    long launches_ = 0;
    long ends_ = 0;
    double lastSeconds_ = 0;
    uint64_t lastAllocations_ = 0;
};

// ---- the benchmarks -----------------------------------------------------------------------------

// The middle value (the upper middle one of an even count); 0 for none.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void RunArena(benchmark::State& state, const ArenaConfig& config) {
    platform::Log::SetLevel(platform::LogLevel::Warning);
    Arena arena(config);
    if (!arena.Failure().empty()) {
        state.SkipWithError(arena.Failure().c_str());
        return;
    }
    Arena::Counts before = arena.Totals();
    size_t made = arena.ShotsMade();
    long layouts = arena.Layouts();
    uint64_t allocations = 0;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        arena.Frame();
        state.SetIterationTime(arena.LastSeconds());
        allocations += arena.LastAllocations();
        frameMs.push_back(arena.LastSeconds() * 1000);
    }
    Arena::Counts after = arena.Totals();
    double frames = static_cast<double>(after.frames - before.frames);
    state.counters["mallocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["states/frame"] = static_cast<double>(after.states - before.states) / frames;
    state.counters["ends/frame"] = static_cast<double>(after.ends - before.ends) / frames;
    state.counters["launches/frame"] =
        static_cast<double>(after.launches - before.launches) / frames;
    state.counters["copies"] = arena.CopiesSeen();
    state.counters["layouts/frame"] = static_cast<double>(arena.Layouts() - layouts) / frames;
    state.counters["pool_grew"] = static_cast<double>(arena.ShotsMade() - made);
    // The median frame: on a loaded machine the mean carries the frames that lost their core.
    if (!frameMs.empty()) state.counters["median_ms"] = Median(std::move(frameMs));
    if (platform::WindowSystem* window = arena.Window()) {
        state.counters["draw_ms"] = window->Stats().MeanMilliseconds();
        state.SetLabel("renderer " + window->RendererName());
    }
}

void BM_ArenaFrame(benchmark::State& state) {
    ArenaConfig config;
    config.fighters = static_cast<int>(state.range(0));
    config.shots = static_cast<int>(state.range(1));
    config.tiles = static_cast<int>(state.range(2));
    RunArena(state, config);
}
// The warm match frame, then the scaling table: fighters, shots, tiles.
BENCHMARK(BM_ArenaFrame)
    ->ArgNames({"fighters", "shots", "tiles"})
    ->Args({16, 200, kSampleTiles})
    ->Args({1, 200, kSampleTiles})
    ->Args({4, 200, kSampleTiles})
    ->Args({64, 200, kSampleTiles})
    ->Args({16, 0, kSampleTiles})
    ->Args({16, 50, kSampleTiles})
    ->Args({16, 800, kSampleTiles})
    ->Args({16, 200, 1000})
    ->Args({16, 200, 10000})
    ->Args({16, 200, 100000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);

// 200 and 800 shots side by side: both arenas live and their frames are taken in turns, a block
// each, so that a host busy for a while weighs on both alike instead of on whichever ran then.
// The first frames of a block, which find the caches holding the other arena, are not timed.
void BM_ShotScaling(benchmark::State& state) {
    platform::Log::SetLevel(platform::LogLevel::Warning);
    ArenaConfig fewConfig, manyConfig;
    fewConfig.shots = 200;
    manyConfig.shots = 800;
    Arena few(fewConfig);
    Arena many(manyConfig);
    for (const Arena* arena : {&few, &many})
        if (!arena->Failure().empty()) {
            state.SkipWithError(arena->Failure().c_str());
            return;
        }
    constexpr int kSettle = 10, kBlock = 60;
    std::vector<double> fewMs, manyMs;
    fewMs.reserve(static_cast<size_t>(state.max_iterations) * kBlock);
    manyMs.reserve(static_cast<size_t>(state.max_iterations) * kBlock);
    for (auto _ : state) {
        double seconds = 0;
        for (auto [arena, times] : {std::pair{&few, &fewMs}, std::pair{&many, &manyMs}}) {
            for (int i = 0; i < kSettle; ++i) arena->Frame();
            for (int i = 0; i < kBlock; ++i) {
                arena->Frame();
                seconds += arena->LastSeconds();
                times->push_back(arena->LastSeconds() * 1000);
            }
        }
        state.SetIterationTime(seconds);
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    };
    const double fewMean = mean(fewMs), manyMean = mean(manyMs);
    state.counters["ms_200"] = fewMean;
    state.counters["ms_800"] = manyMean;
    state.counters["ratio"] = fewMean > 0 ? manyMean / fewMean : 0;
    const double fewMedian = Median(fewMs);
    state.counters["median_ratio"] = fewMedian > 0 ? Median(manyMs) / fewMedian : 0;
}
BENCHMARK(BM_ShotScaling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The warm match frame drawn in a window: what it allocates beyond the headless frame is the
// renderer's own (SDL's, the graphics driver's).
void BM_ArenaWindowFrame(benchmark::State& state) {
    if (!platform::WindowSystem::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    ArenaConfig config;
    config.window = true;
    RunArena(state, config);
}
BENCHMARK(BM_ArenaWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The program's start as main() makes it, up to its first drawn frame: the data loaded and
// checked on a thread of its own while the engine and the window with its renderer are made, the
// wait for the data, the window shown, the settings store, the templates and scenes registered,
// the first scene loaded and drawn; the sound opens after that frame, as the program opens it,
// and is timed apart. Each start runs in a fresh process (this program, run again with
// kStartupOnce and a settings folder), so the libraries the window loads are loaded anew each
// time, as when the game starts. Prints the phases' milliseconds, the total first ("content" is
// the loading thread's own time, beside the engine and the window).
constexpr const char* kStartupOnce = "--startup-once";
constexpr int kStartupPhases = 9;
constexpr const char* kStartupPhaseNames[kStartupPhases] = {
    "total",    "content",  "engine",      "window",     "content_wait",
    "settings", "register", "first_frame", "sound_after"};

int StartupOnce(const std::filesystem::path& userDir) {
    platform::Log::SetLevel(platform::LogLevel::Error);
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path data = testing_support::SourceDataDir();
    double phase[kStartupPhases] = {};
    auto t0 = Clock::now();
    auto last = t0;
    auto mark = [&](int i) {
        auto now = Clock::now();
        phase[i] = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    };
    auto loading = std::async(std::launch::async, [&] {
        auto started = Clock::now();
        auto loaded = LoadGameContent(data);
        phase[1] = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        return loaded;
    });
    platform::EngineOptions options;
    options.headless = false;
    options.userDir = userDir;
    options.dataDir = data;
    auto engine = std::make_unique<Engine>(options);
    mark(2);
    platform::WindowOptions windowOptions;
    windowOptions.spriteDir = data / "sprites";
    windowOptions.hidden = true;
    auto window = platform::WindowSystem::Open(*engine, windowOptions);
    if (!window) {
        std::fprintf(stderr, "start-up: %s\n", window.ErrorMessage().c_str());
        return 1;
    }
    mark(3);
    auto content = loading.get();
    if (!content) {
        std::fprintf(stderr, "start-up: %s\n", content.ErrorMessage().c_str());
        return 1;
    }
    window.Value()->Show();
    mark(4);
    engine->GetOrAddSystem<platform::SettingsSystem>();
    mark(5);
    if (auto registered = RegisterGameContent(content.Value()); !registered) {
        std::fprintf(stderr, "start-up: %s\n", registered.ErrorMessage().c_str());
        return 1;
    }
    mark(6);
    platform::SceneManager::LoadScene(0);
    while (window.Value()->Stats().frames == 0) engine->Tick(kFrame);
    mark(7);
    phase[0] = std::chrono::duration<double, std::milli>(last - t0).count();
    platform::AudioOptions audioOptions;
    audioOptions.clipDir = data / "sounds";
    (void)platform::AudioSystem::OpenMixer(*engine, audioOptions);
    mark(8);
    for (double ms : phase) std::printf("%.3f ", ms);
    std::printf("%s\n", window.Value()->RendererName().c_str());
    return 0;
}

// One start in a fresh process: its phases and its renderer, or false.
bool RunStartupOnce(const std::filesystem::path& userDir, double (&phase)[kStartupPhases],
                    std::string& renderer, std::string& error) {
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe";
    char flag[] = "--startup-once";
    std::string folder = userDir.string();
    char* argv[] = {self, flag, folder.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) {
        error = "cannot start the start-up run";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the start-up run failed";
        return false;
    }
    const char* p = text.c_str();
    for (double& ms : phase) {
        char* end = nullptr;
        ms = std::strtod(p, &end);
        if (end == p) {
            error = "the start-up run printed no times";
            return false;
        }
        p = end;
    }
    while (*p == ' ') ++p;
    renderer.assign(p, std::strcspn(p, "\n"));
    return true;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!platform::WindowSystem::DisplayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    std::vector<std::array<double, kStartupPhases>> runs;
    std::string renderer, error;
    // A returning player's start: the install's first start, not counted, made its settings file
    // (making one waits for the disk).
    testing_support::TempDir userDir;
    double first[kStartupPhases] = {};
    if (!RunStartupOnce(userDir.Path(), first, renderer, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        double phase[kStartupPhases] = {};
        if (!RunStartupOnce(userDir.Path(), phase, renderer, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(phase[0] / 1000);
        runs.emplace_back();
        std::copy(std::begin(phase), std::end(phase), runs.back().begin());
    }
    // The best start says what the program costs; the median what a loaded machine makes of it.
    std::sort(runs.begin(), runs.end());
    state.counters["best_ms"] = runs.front()[0];
    state.counters["median_ms"] = runs[runs.size() / 2][0];
    for (int i = 1; i < kStartupPhases; ++i) {
        std::vector<double> column;
        for (const auto& run : runs) column.push_back(run[static_cast<size_t>(i)]);
        state.counters[std::string(kStartupPhaseNames[i]) + "_ms"] = Median(std::move(column));
    }
    state.SetLabel("renderer " + renderer);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

BENCHMARK(bench::BM_GameOverRawRatio)->Name("BM_GameOverRawRatio")->Unit(benchmark::kMillisecond);
BENCHMARK(bench::BM_DecodeMix)->Name("BM_DecodeMix");

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == kStartupOnce) return StartupOnce(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colours only on a terminal.
    bench::GoalReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                       : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGoals();
    benchmark::Shutdown();
    return 0;
}
