#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"

namespace platform {

class GameObject;
class Transform;

// A pending timed wait; cancel it through its owner or the timing scheduler that started it.
struct WaitHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const WaitHandle&) const = default;
};

// A part attached to an object. The engine calls its lifecycle in this order: Awake at creation
// (for a template or scene: after the whole tree is built), OnEnable when it becomes active and
// enabled, Start before its first frame, the opted-in per-frame / physics-step / late callbacks
// while active and enabled, OnDisable, and OnDestroy at the end of the frame it was destroyed in.
class Behaviour : public Object {
public:
    enum Callbacks : int { kNone = 0, kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Timed waits bound to this behaviour: they call back after `seconds` of game time (never
    // inside this call, even for 0) and end when the behaviour is destroyed or its object becomes
    // inactive. Starting one on an inactive object logs a warning and starts nothing.
    WaitHandle StartWait(double seconds, std::function<void()> callback);
    // Calls back at the end of the current frame (after the late callbacks).
    WaitHandle StartWaitEndOfFrame(std::function<void()> callback);
    void StopWait(WaitHandle handle);
    void StopAllWaits();

    template <class T>
    T* GetComponent() const;

protected:
    explicit Behaviour(int callbacks = kNone) : callbacks_(callbacks) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // At the Destroy call itself, before OnDestroy at the end of the frame: for parts that a
    // system must stop using at once (it must not call back into game code).
    virtual void OnDestroyRequested() {}
    // The object's layer has just changed.
    virtual void OnLayerChanged() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class WaitQueue;

    WaitHandle StartBoundWait(double seconds, bool endOfFrame, std::function<void()> callback);

    int callbacks_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool awakeQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    int listIndex_[3] = {-1, -1, -1};
    // The newest of its pending waits, which link to each other: they end with it without a
    // search of every wait.
    uint64_t newestWait_ = 0;
};

}  // namespace platform
