#pragma once

// Room engine: objects and their lifecycle, the main loop and its deterministic clock, timed
// waits, scenes and templates. It depends on no other room.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Waits.h"

namespace platform {

struct EngineOptions {
    bool headless = true;
    // Where the settings store lives; empty keeps settings in memory only (tests).
    std::filesystem::path userDir;
    std::filesystem::path dataDir = "data";
    uint32_t randomSeed = 0x5eed;
};

// A facility the engine drives every tick: HTTP, networking, physics, audio, drawing.
class System {
public:
    virtual ~System() = default;
    // Start of the tick: deliver completed I/O as callbacks on the main loop.
    virtual void Poll() {}
    // One fixed step, before the physics-step callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // After the physics-step callbacks of a fixed step (contact events).
    virtual void AfterFixedStep() {}
    virtual void Draw() {}
    // Blocks up to `milliseconds` for socket activity; RunUntil uses it between ticks.
    virtual void WaitForIO(int /*milliseconds*/) {}
};

// The main loop and the deterministic clock. One tick: scene load → poll I/O → timed waits →
// per-frame callbacks → fixed steps of 0.02 s (physics, physics-step callbacks, contacts) → late
// callbacks → end-of-frame waits → end-of-frame destroys → draw. Start callbacks run before the
// phase in which a behaviour would first be called.
class Engine {
public:
    static constexpr double kDefaultFrameTime = 1.0 / 60.0;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // The live engine; a call without one is a programming error and aborts with a message.
    static Engine& Require();

    // Makes an engine the current one while it lives, then restores the one before. Ticking an
    // engine makes it current for the tick, so several engines (two clients of one match in a
    // test) run side by side in one process; calls into one of them from outside a tick go
    // through a scope.
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* previous_;
    };

    const EngineOptions& Options() const { return options_; }

    void Tick(double dt = kDefaultFrameTime);
    void RunFor(double seconds, double dt = kDefaultFrameTime);
    // Ticks until `done` holds or `realSecondsLimit` of wall-clock time has passed, waiting for
    // socket activity between ticks. For tests that wait on real sockets.
    bool RunUntil(const std::function<bool()>& done, double realSecondsLimit = 5.0,
                  double dt = kDefaultFrameTime);

    int FrameCount() const { return frameCount_; }
    double Time() const { return time_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
    double FixedTime() const { return fixedTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    double RealtimeSinceStartup() const;

    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        systems_.push_back(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetOrAddSystem() {
        if (T* existing = GetSystem<T>()) return existing;
        return AddSystem<T>();
    }
    template <class T>
    T* GetSystem() const {
        // Asked for many times a frame (every query asks for the physics): found once by type,
        // then kept by the type's number.
        const size_t slot = SystemSlot<T>();
        if (slot < systemBySlot_.size() && systemBySlot_[slot])
            return static_cast<T*>(systemBySlot_[slot]);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1);
                systemBySlot_[slot] = t;
                return t;
            }
        return nullptr;
    }

    WaitQueue& Waits() { return waits_; }
    RandomSource& Rng() { return rng_; }
    TemplateRegistry& Templates() { return templates_; }
    const void* TimingGroup() const { return &timingGroup_; }

    // Scenes
    int RegisterScene(std::string name, SceneManager::Builder builder);
    bool RequestSceneLoad(int buildIndex);
    int FindScene(std::string_view name) const;
    const Scene& ActiveScene() const { return activeScene_; }
    // A scene load was requested and completes at the start of the next frame.
    bool SceneLoadPending() const { return pendingScene_ >= 0; }
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    Event<const Scene&>& SceneLoaded() { return sceneLoaded_; }

    // Objects (used by GameObject)
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t LiveObjectCount() const;

private:
    friend class GameObject;
    friend class Behaviour;

    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
    };

    // Construction batches defer creation callbacks until a whole tree (template or scene) exists.
    class Batch {
    public:
        explicit Batch(Engine& engine) : engine_(engine), begin_(engine.pendingAwake_.size()) {
            ++engine_.batchDepth_;
        }
        ~Batch();

    private:
        Engine& engine_;
        size_t begin_;
    };

    GameObject* NewObject(std::string name, Transform* parent);
    void OnAttached(Behaviour* b);
    void Activate(Behaviour* b);
    void AwakeAndEnable(Behaviour* b);
    void CallEnable(Behaviour* b);
    void CallDisable(Behaviour* b);
    void QueueStart(Behaviour* b);
    void FlushStarts();
    void RefreshActive(GameObject* object, bool parentActive);
    void SetBehaviourEnabled(Behaviour* b, bool enabled);
    void MarkDestroyed(GameObject* object);
    void MarkDestroyed(Behaviour* b);
    void Unlist(Behaviour* b);
    void ProcessDestroys();
    void ApplySceneLoad();
    void RunList(int list);
    void CompactLists();
    static bool Receives(const Behaviour* b);
    // Keeps the behaviour's places in the lists in step with whether it receives its callbacks.
    void RefreshReceiving(Behaviour* b);

    EngineOptions options_;
    Engine* previous_ = nullptr;
    int frameCount_ = 0;
    double time_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
    std::chrono::steady_clock::time_point startedAt_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Handle<Behaviour>> pendingAwake_;
    std::vector<Handle<Behaviour>> pendingStart_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Behaviour*> destroyBehaviours_;
    // Per callback list, in attach order. Whether an entry receives is kept beside it, so that a
    // walk passes over switched-off parts (pooled objects) without reading them.
    struct ListEntry {
        Behaviour* behaviour = nullptr;
        bool receives = false;
    };
    std::vector<ListEntry> lists_[3];
    bool listsDirty_ = false;
    int batchDepth_ = 0;

    std::vector<SceneEntry> scenes_;
    Scene activeScene_;
    int activeSceneId_ = 1;
    int pendingScene_ = -1;
    Event<const Scene&> sceneLoaded_;

    WaitQueue waits_;
    char timingGroup_ = 0;
    RandomSource rng_;
    TemplateRegistry templates_;
    std::vector<std::unique_ptr<System>> systems_;
    // The systems found so far, by their type's number (none: not looked for, or not there).
    mutable std::vector<System*> systemBySlot_;
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
};

// Clock of the running engine.
class Time {
public:
    // Frame time; inside a fixed step, the fixed step.
    static float DeltaTime() { return Engine::Require().DeltaTime(); }
    static float UnscaledDeltaTime() { return Engine::Require().UnscaledDeltaTime(); }
    static float FixedDeltaTime() { return Engine::Require().FixedDeltaTime(); }
    static double TimeSinceStart() { return Engine::Require().Time(); }
    static float TimeScale() { return Engine::Require().TimeScale(); }
    static void SetTimeScale(float scale) { Engine::Require().SetTimeScale(scale); }
    static int FrameCount() { return Engine::Require().FrameCount(); }
    static double RealtimeSinceStartup() { return Engine::Require().RealtimeSinceStartup(); }
};

class Application {
public:
    static int TargetFrameRate() { return Engine::Require().TargetFrameRate(); }
    static void SetTargetFrameRate(int fps) { Engine::Require().SetTargetFrameRate(fps); }
    static bool IsHeadless() { return Engine::Require().Options().headless; }
    static const std::filesystem::path& UserDataPath() {
        return Engine::Require().Options().userDir;
    }
    static const std::filesystem::path& DataPath() { return Engine::Require().Options().dataDir; }
};

}  // namespace platform
