#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {

class GameObject;
class Transform;

// Told when a watched transform's world placement may have changed: its own values, its parent,
// or anything above it. For systems that keep a copy of a placement (the physics' static
// colliders), so that they need not compare every copy at every step.
class TransformWatcher {
public:
    virtual void OnTransformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, scale and rotation about z of an object, relative to its parent. Shares the object's
// lifetime, so a handle to it reads as none once the object is destroyed.
class Transform : public Object {
public:
    GameObject* const gameObject;

    Transform(GameObject* owner, std::shared_ptr<Lifetime> lifetime);

    Transform* Parent() const { return parent_; }
    Transform* Root();
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept,
    // otherwise the local values are kept and the world ones follow the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'; none when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Stale();
        if (watchedBelow_) Changed();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Stale();
        if (watchedBelow_) Changed();
    }
    float LocalRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) {
        localRotationZ_ = degrees;
        Stale();
        if (watchedBelow_) Changed();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // The sum of the turns down from the root, as the engine's rotation reads, whatever the
    // flips on the way (game code aims and moves by it).
    float RotationZ() const;
    void SetRotationZ(float degrees);
    // The turn of the object's own axes in the world, as it is drawn and as its children are
    // placed: a turn under an ancestor turned over along one axis runs the other way.
    float DrawnRotationZ() const;
    Vector3 LossyScale() const;
    // Turned over along exactly one of x and y.
    bool Mirrored() const;
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Watches of this transform (several parts may watch one); every watch of a transform has
    // the same watcher. Remove each watch before the object goes.
    void AddWatch(TransformWatcher* watcher);
    void RemoveWatch();

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // Tells the watchers at and below this transform.
    void Changed();
    void AddWatchedBelow(int count);
    // The world placement is worked out when first read after a change and kept until the next
    // change here or above: a stale transform has a stale subtree, so marking stops at one.
    void Stale() {
        if (poseKnown_) StaleSubtree();
    }
    void StaleSubtree();
    void WorkOutPose() const;
    void KnowPose() const {
        if (!poseKnown_) WorkOutPose();
    }

    TransformWatcher* watcher_ = nullptr;
    int watches_ = 0;
    // Watches in this subtree, itself included: a change of a transform with none costs a test.
    int watchedBelow_ = 0;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    float localRotationZ_ = 0;

    mutable bool poseKnown_ = false;
    // No child was read since they were all marked stale: marking again need not visit them.
    mutable bool childrenStale_ = false;
    mutable Vector3 position_{};
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable float rotationZ_ = 0;
    mutable float drawnRotationZ_ = 0;
};

}  // namespace platform
