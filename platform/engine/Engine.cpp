/*
 * Runs the frame loop and carries objects and their parts from creation to deletion. Attaching or
 * activating a part leads through Activate to Awake and OnEnable, then queues Start, which
 * FlushStarts runs between the phases of Tick; only a started part receives per-frame callbacks.
 * Destroying happens in two stages: MarkDestroyed ends the lifetime and the callbacks at once,
 * while ProcessDestroys later runs OnDisable and OnDestroy and frees the memory. Callbacks may
 * create, disable or destroy things at nearly any point, so loops go by index and flags are set
 * before the call they guard.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/EngineHandle.h"
#include "platform/engine/FetchAhead.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {

Engine* gCurrent = nullptr;
// Absorbs rounding in summed times, so a fixed step due exactly now is not put off to the next
// frame.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

// ---- engine ------------------------------------------------------------------------------------

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      startedAt_(std::chrono::steady_clock::now()),
      rng_(options_.randomSeed) {
    previous_ = gCurrent;
    gCurrent = this;
}

Engine::~Engine() {
    // Its objects' destroy callbacks run with this engine current; afterwards the engine that was
    // current stays so, unless it was this one.
    Engine* before = gCurrent;
    gCurrent = this;
    // Drops a requested scene load, so destroy callbacks do not see one pending.
    pendingScene_ = -1;
    // Everything goes, kept objects included, with its destroy callbacks; a destroy callback may
    // make or destroy more, so repeat a bounded number of times.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            // Roots are enough, since MarkDestroyed goes down to the children.
            if (o->IsAlive() && !o->transform.Parent()) {
                MarkDestroyed(o);
                any = true;
            }
        }
        // Runs even in a round that found no root, which finishes objects marked before the
        // destructor began.
        ProcessDestroys();
        if (!any) break;
    }
    waits_.Clear();
    // A system going may still ask for the others, never for one already gone.
    while (!systems_.empty()) {
        // A system's destructor may refill this cache through GetSystem, so it is emptied before
        // each removal. Systems go in reverse order of adding.
        systemBySlot_.clear();
        systems_.pop_back();
    }
    systemBySlot_.clear();
    objects_.clear();
    gCurrent = before == this ? previous_ : before;
}

size_t Engine::NextSystemSlot() {
    // Numbers types, not engines: every engine keeps its own systems under them.
    static size_t next = 0;
    return next++;
}

Engine* Engine::Current() {
    return gCurrent;
}

const void* CurrentEngineKey() {
    return gCurrent;
}

Engine::Scope::Scope(Engine& engine) : previous_(gCurrent) {
    gCurrent = &engine;
}

Engine::Scope::~Scope() {
    gCurrent = previous_;
}

Engine& Engine::Require() {
    if (!gCurrent) {
        std::fprintf(stderr, "fatal: engine facility used without a running Engine\n");
        std::abort();
    }
    return *gCurrent;
}

double Engine::RealtimeSinceStartup() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

// Counts inactive objects too, but not those destroyed and still waiting to be freed.
size_t Engine::LiveObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                             [](const auto& o) { return o->IsAlive(); }));
}

void Engine::Tick(double dt) {
    Scope current(*this);
    // Keeps the clock from running backwards.
    if (dt < 0) dt = 0;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(dt);
    // The cap comes before the scale: with the default cap of 1/3 s, a 1 s frame at scale 2
    // advances the game by 0.667 s, while the unscaled delta stays 1.
    deltaTime_ = std::min(static_cast<float>(dt), maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;

    FlushStarts();  // objects made since the last frame start within it, before a pending load
    ApplySceneLoad();
    FlushStarts();
    // By index, because a callback may add a system and so reallocate the list.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Poll();
    FlushStarts();
    waits_.RunDue(time_, frameCount_);
    FlushStarts();
    RunList(0);

    // Catches the fixed clock up with game time. With 1/60 s frames and 0.02 s steps, the first
    // tick reaches 0.0167 and runs no step; the second reaches 0.0333 and runs one, leaving 0.0133
    // for later frames.
    while (fixedTime_ + fixedDeltaTime_ <= time_ + kTimeEpsilon) {
        fixedTime_ += fixedDeltaTime_;
        // Makes DeltaTime() give the fixed step to whatever runs inside the loop.
        inFixedStep_ = true;
        // Parts made during the previous step get Start before their first FixedUpdate.
        FlushStarts();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixedDeltaTime_);
        RunList(1);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFixedStep();
        inFixedStep_ = false;
    }

    FlushStarts();
    RunList(2);
    waits_.RunEndOfFrame(frameCount_);
    // Freeing waits until the frame's callbacks are done, so an object destroyed mid-frame keeps
    // its memory until here.
    ProcessDestroys();
    // Comes after the destroys and outside the list walks, since it shifts the positions of
    // entries.
    CompactLists();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw();
}

void Engine::RunFor(double seconds, double dt) {
    Scope current(*this);
    if (dt <= 0) return;
    // Rounds up to whole frames; the epsilon stops a quotient a hair above 3 from giving 4 frames.
    int frames = static_cast<int>(std::ceil(seconds / dt - kTimeEpsilon));
    for (int i = 0; i < frames; ++i) Tick(dt);
}

bool Engine::RunUntil(const std::function<bool()>& done, double realSecondsLimit, double dt) {
    Scope current(*this);
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(realSecondsLimit));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Tick(dt);
        // Tested again before waiting, so a condition met by this tick returns without blocking on
        // I/O.
        if (done()) return true;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->WaitForIO(1);
    }
    return true;
}

// ---- objects and lifecycle ---------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* object = owned.get();
    // Ties the object to the scene active at its creation, which decides whether the next scene
    // load destroys it.
    object->scene_ = activeSceneId_;
    objects_.push_back(std::move(owned));
    if (parent) object->transform.SetParent(parent, false);
    return object;
}

Engine::Batch::~Batch() {
    // Lowered before the walk: in the outermost batch, parts added by these callbacks wake at
    // once; in a nested one they are still queued, at the end of the list, and this walk reaches
    // them.
    --engine_.batchDepth_;
    // Creation callbacks of this batch in creation order; nested batches have run theirs. The list
    // may grow while we walk it.
    for (size_t i = begin_; i < engine_.pendingAwake_.size(); ++i) {
        Behaviour* b = engine_.pendingAwake_[i].Get();
        if (!b) continue;
        // Cleared even if the part is skipped below, so a later activation inside a batch can
        // queue it again.
        b->awakeQueued_ = false;
        if (b->awoken_ || !b->gameObject->ActiveInHierarchy()) continue;
        engine_.AwakeAndEnable(b);
    }
    // Entries before begin_ belong to the enclosing batch and stay.
    engine_.pendingAwake_.resize(begin_);
}

void Engine::OnAttached(Behaviour* b) {
    for (int list = 0; list < 3; ++list) {
        // Bit n selects list n: callbacks of 5 (kUpdate and kLateUpdate) put the part on lists 0
        // and 2.
        if (b->callbacks_ & (1 << list)) {
            b->listIndex_[list] = static_cast<int>(lists_[list].size());
            lists_[list].push_back({b, Receives(b)});
        }
    }
    if (!b->gameObject->ActiveInHierarchy()) return;  // creation waits for the first activation
    Activate(b);
}

// Brings a part of an active object up to date. One that has not awoken is queued inside a batch
// or woken at once outside it; one that has awoken gets OnEnable if it is enabled and has no
// OnEnable outstanding.
void Engine::Activate(Behaviour* b) {
    if (!b->IsAlive() || !b->gameObject->IsAlive()) return;
    if (!b->awoken_) {
        if (batchDepth_ > 0) {
            if (!b->awakeQueued_) {
                b->awakeQueued_ = true;
                pendingAwake_.emplace_back(b);
            }
            return;
        }
        AwakeAndEnable(b);
        return;
    }
    if (b->enabled_ && !b->enableCalled_) CallEnable(b);
}

void Engine::AwakeAndEnable(Behaviour* b) {
    // An object that destroyed itself while being created (a second single instance) makes none
    // of its other parts.
    if (!b->IsAlive() || !b->gameObject->IsAlive()) return;
    // Set before the call, so that Awake switching its own object off and on does not run Awake
    // twice.
    b->awoken_ = true;
    b->Awake();
    // Awake may have destroyed, disabled or deactivated the part, or already enabled it, so all of
    // this is checked afresh. Awake itself runs for a disabled part too.
    if (b->IsAlive() && b->enabled_ && b->gameObject->ActiveInHierarchy() && !b->enableCalled_)
        CallEnable(b);
}

void Engine::CallEnable(Behaviour* b) {
    // Set first, so a disable from inside OnEnable still gets its matching OnDisable.
    b->enableCalled_ = true;
    b->OnEnable();
    if (!b->started_) QueueStart(b);
}

void Engine::CallDisable(Behaviour* b) {
    b->enableCalled_ = false;
    b->OnDisable();
}

void Engine::QueueStart(Behaviour* b) {
    if (b->startQueued_ || b->started_) return;
    b->startQueued_ = true;
    pendingStart_.emplace_back(b);
}

void Engine::FlushStarts() {
    // Start may queue further parts; the growing list is walked to its end, so they start in the
    // same flush.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].Get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->awoken_ || !b->enabled_ || !b->gameObject->ActiveInHierarchy())
            continue;  // queued again when it is next enabled
        // Must precede RefreshReceiving, which reads it, and Start, so that re-enabling the part
        // there does not queue it again.
        b->started_ = true;
        RefreshReceiving(b);
        b->Start();
    }
    pendingStart_.clear();
}

void Engine::RefreshActive(GameObject* object, bool parentActive) {
    bool now = parentActive && object->activeSelf_;
    // The children depend on this value alone, so if it is unchanged the whole subtree is too.
    if (now == object->activeInHierarchy_) return;
    object->activeInHierarchy_ = now;
    // All parts are refreshed before any callback runs, so a list walk under way stops calling
    // every part of a deactivated object at once.
    for (const auto& owned : object->behaviours_)
        if (owned->IsAlive()) RefreshReceiving(owned.get());
    for (size_t i = 0; i < object->behaviours_.size(); ++i) {
        Behaviour* b = object->behaviours_[i].get();
        if (!b->IsAlive()) continue;
        if (now) {
            Activate(b);
        } else {
            // Deactivation ends the object's timed routines (pooled objects given back).
            waits_.CancelOwner(b);
            if (b->enableCalled_) CallDisable(b);
        }
    }
    // A copy, since a callback may re-parent children; kept on the stack for the usual few, so
    // that pooled objects switched on and off every frame allocate nothing.
    constexpr size_t kInline = 8;
    const std::vector<Transform*>& live = object->transform.children_;
    Transform* inlineChildren[kInline];
    std::vector<Transform*> manyChildren;
    Transform** children = inlineChildren;
    size_t count = live.size();
    if (count > kInline) {
        manyChildren = live;
        children = manyChildren.data();
    } else {
        std::copy(live.begin(), live.end(), inlineChildren);
    }
    // Reads the object's present state rather than `now`, because a callback above may have
    // switched it again.
    for (size_t i = 0; i < count; ++i)
        if (children[i]->gameObject->IsAlive())
            RefreshActive(children[i]->gameObject, object->activeInHierarchy_);
}

// Unlike deactivating the object, disabling a part leaves its timed waits running.
void Engine::SetBehaviourEnabled(Behaviour* b, bool enabled) {
    if (b->enabled_ == enabled) return;
    b->enabled_ = enabled;
    if (b->IsAlive()) RefreshReceiving(b);
    // On an inactive object only the flag changes; Activate reads it when the object becomes
    // active.
    if (!b->IsAlive() || !b->gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        Activate(b);
    } else if (b->enableCalled_) {
        CallDisable(b);
    }
}

bool Engine::Receives(const Behaviour* b) {
    // A listed part is alive: its destroy takes it off the lists at once (so its lifetime, kept
    // apart, need not be read for every part every frame).
    return b && b->started_ && b->enabled_ && b->gameObject->ActiveInHierarchy();
}

void Engine::RefreshReceiving(Behaviour* b) {
    const bool receives = Receives(b);
    for (int list = 0; list < 3; ++list)
        if (b->listIndex_[list] >= 0) lists_[list][b->listIndex_[list]].receives = receives;
}

void Engine::RunList(int list) {
    auto& entries = lists_[list];
    // By index over the live list: parts added during the walk are not started yet and wait.
    for (size_t i = 0; i < entries.size(); ++i) {
        // The parts are walked in list order but lie apart: the next ones are fetched ahead.
        if (i + 4 < entries.size() && entries[i + 4].receives) FetchAhead(entries[i + 4].behaviour);
        // Read at the moment of the call, so a part disabled or destroyed earlier in this walk is
        // passed over.
        if (!entries[i].receives) continue;
        Behaviour* b = entries[i].behaviour;
        switch (list) {
            case 0:
                b->Update();
                break;
            case 1:
                b->FixedUpdate();
                break;
            default:
                b->LateUpdate();
                break;
        }
    }
}

void Engine::Unlist(Behaviour* b) {
    for (int list = 0; list < 3; ++list) {
        if (b->listIndex_[list] >= 0) {
            // Blanks the entry instead of erasing it: RunList may be walking this list, and a
            // shift would make it skip a part. CompactLists closes the gap later.
            lists_[list][b->listIndex_[list]] = {};
            b->listIndex_[list] = -1;
            listsDirty_ = true;
        }
    }
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int list = 0; list < 3; ++list) {
        auto& entries = lists_[list];
        std::erase_if(entries, [](const ListEntry& e) { return e.behaviour == nullptr; });
        // Positions behind a gap have moved: in A, gap, C, the last goes from 2 to 1, and its
        // stored index must follow.
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].behaviour->listIndex_[list] = static_cast<int>(i);
    }
}

// Silences the part at once: off the callback lists, waits cancelled. OnDisable and OnDestroy are
// left to ProcessDestroys.
void Engine::MarkDestroyed(Behaviour* b) {
    if (!b->IsAlive()) return;
    b->Object::MarkDestroyed();
    Unlist(b);
    waits_.CancelOwner(b);
    b->OnDestroyRequested();
}

void Engine::MarkDestroyed(GameObject* object) {
    if (!object->IsAlive()) return;
    object->Object::MarkDestroyed();  // the transform shares this lifetime
    for (auto& b : object->behaviours_) MarkDestroyed(b.get());
    for (Transform* child : object->transform.children_) MarkDestroyed(child->gameObject);
    // Queued after its children, so their OnDestroy runs before the parent's. The check at the top
    // keeps an object from being queued twice.
    destroyObjects_.push_back(object);
}

void Engine::ProcessDestroys() {
    // Destroy callbacks may destroy more, so this repeats until both queues stay empty.
    while (!destroyObjects_.empty() || !destroyBehaviours_.empty()) {
        std::vector<Behaviour*> behaviours;
        // Swapped out, since callbacks can append to the member queue during the walk.
        behaviours.swap(destroyBehaviours_);
        for (Behaviour* b : behaviours) {
            GameObject* owner = b->gameObject;
            if (!owner->IsAlive()) continue;  // goes with its object below
            if (b->enableCalled_) CallDisable(b);
            if (b->awoken_) b->OnDestroy();
            std::erase_if(owner->behaviours_, [b](const auto& p) { return p.get() == b; });
        }

        std::vector<GameObject*> objects;
        objects.swap(destroyObjects_);
        for (GameObject* o : objects) {
            for (size_t i = 0; i < o->behaviours_.size(); ++i) {
                Behaviour* b = o->behaviours_[i].get();
                if (b->enableCalled_) CallDisable(b);
                if (b->awoken_) {
                    // Cleared first, so OnDestroy cannot run a second time for this part.
                    b->awoken_ = false;
                    b->OnDestroy();
                }
            }
            // Only marked here; freeing waits until each object of this group has had its
            // callbacks, which may still refer to one another.
            o->deletePending_ = true;
        }
        if (objects.empty()) continue;
        // Takes the object off a surviving parent's child list before its memory goes.
        for (GameObject* o : objects) o->transform.DetachFromParent();
        std::erase_if(objects_, [](const auto& o) { return o->deletePending_; });
    }
}

// ---- scenes ------------------------------------------------------------------------------------

int Engine::RegisterScene(std::string name, SceneManager::Builder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    // The index follows the order of registration, starting at 0.
    return static_cast<int>(scenes_.size()) - 1;
}

int Engine::FindScene(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::RequestSceneLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("scene ", buildIndex, " is not in the build");
        return false;
    }
    // A later request before the load is applied replaces this one.
    pendingScene_ = buildIndex;
    return true;
}

void Engine::ApplySceneLoad() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    // Cleared before any callback, so a load requested by the builder or a listener is kept for
    // the next tick.
    pendingScene_ = -1;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        // Objects whose scene_ is 0 survive the load. Only roots are tested; children go or stay
        // with them.
        if (o->IsAlive() && o->scene_ != 0 && !o->transform.Parent()) MarkDestroyed(o);
    }
    // The old scene is gone before the builder runs, so the two do not coexist.
    ProcessDestroys();
    // Raised before building, so new objects carry the new scene's id.
    ++activeSceneId_;
    activeScene_ = {scenes_[index].name, index};
    {
        // The inner block ends the batch before the event below: listeners find the scene's active
        // parts awake and enabled, though Start waits for the next flush.
        Batch batch(*this);
        if (scenes_[index].builder) scenes_[index].builder();
    }
    sceneLoaded_.Invoke(activeScene_);
}

}  // namespace platform
