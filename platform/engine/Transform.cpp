/*
 * Keeps the tree of transforms and works out world placements from local ones on demand. A setter
 * stores a local value, marks the subtree stale and, if anything in it is watched, tells the
 * watchers; the next read of a world value computes the pose from the parent's, going up as far as
 * poses are stale. Setting a world value converts it to a local one through the parent. Parent
 * links, child lists and watch counts must change together, as SetParent and DetachFromParent do.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace platform {
namespace {

Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale (flips use z = 0) must not turn positions into NaN.
float SafeInverse(float v) {
    return std::fabs(v) < 1e-12f ? 0.f : 1.f / v;
}

}  // namespace

// Joins the owner's lifetime, so both read as destroyed at the same moment.
Transform::Transform(GameObject* owner, std::shared_ptr<Lifetime> lifetime)
    : Object(std::move(lifetime)), gameObject(owner) {}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which SetParent relies on to refuse itself as parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index];
}

// Goes down one level for each name, taking the first child that matches: "arm/hand" finds "arm"
// here, then "hand" under it. An empty path finds nothing rather than this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject->Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the list no longer counts this transform. With three children
    // SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // The ancestors give up this subtree's watches while the parent link still leads to them.
    if (watchedBelow_) parent_->AddWatchedBelow(-watchedBelow_);
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
    Stale();
}

void Transform::StaleSubtree() {
    poseKnown_ = false;
    // No child has been read since the last marking, so everything below is still stale and the
    // walk can stop.
    if (childrenStale_) return;
    childrenStale_ = true;
    for (Transform* child : children_) child->Stale();
}

void Transform::WorkOutPose() const {
    if (!parent_) {
        position_ = localPosition_;
        lossyScale_ = localScale_;
        rotationZ_ = localRotationZ_;
        drawnRotationZ_ = localRotationZ_;
    } else {
        parent_->KnowPose();
        // This child is about to have a known pose, so the parent's next change must visit its
        // children again. Without this the child would keep an outdated pose.
        parent_->childrenStale_ = false;
        const Vector3 p = parent_->lossyScale_;
        lossyScale_ = {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
        rotationZ_ = parent_->rotationZ_ + localRotationZ_;
        // Under a parent turned over along one axis (a fighter facing left) a turn runs the other
        // way in the world: an arm raised forward stays forward.
        const bool mirrored = p.x * p.y < 0;
        // Under a parent of scale (-1, 1), itself unturned, a local turn of 30 gives rotationZ_ 30
        // but drawnRotationZ_ -30.
        drawnRotationZ_ =
            parent_->drawnRotationZ_ + (mirrored ? -localRotationZ_ : localRotationZ_);
        // As the parent places a point of its own.
        Vector3 scaled{localPosition_.x * p.x, localPosition_.y * p.y, localPosition_.z};
        position_ = parent_->position_ + Rotate(scaled, parent_->drawnRotationZ_);
    }
    poseKnown_ = true;
}

void Transform::AddWatchedBelow(int count) {
    // Every ancestor carries the count, so Changed can skip branches with nothing watched.
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += count;
}

void Transform::AddWatch(TransformWatcher* watcher) {
    watcher_ = watcher;
    ++watches_;
    AddWatchedBelow(1);
}

void Transform::RemoveWatch() {
    // A removal too many is ignored and cannot push the counts below zero.
    if (watches_ == 0) return;
    if (--watches_ == 0) watcher_ = nullptr;
    AddWatchedBelow(-1);
}

void Transform::Changed() {
    if (watches_ && watcher_) watcher_->OnTransformChanged(*this);
    // By index: a watcher does not re-parent, but its list is read as it stands.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->watchedBelow_) children_[i]->Changed();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world values are read before the links change; afterwards they would follow the new
    // parent.
    Vector3 worldPos = Position();
    float worldRot = RotationZ();
    Vector3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    // Needed for a former root: DetachFromParent returns early there and marks nothing.
    Stale();
    if (parent) parent->children_.push_back(this);
    // The new ancestors take on the watches that DetachFromParent took from the old ones.
    if (parent && watchedBelow_) parent->AddWatchedBelow(watchedBelow_);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        Vector3 ps = parent ? parent->LossyScale() : Vector3{1, 1, 1};
        // Written directly rather than through SetLocalScale, hence the Stale below and the
        // Changed after it. A parent scale of 2 and a world scale of 3 give a local scale of 1.5.
        localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                       worldScale.z * SafeInverse(ps.z)};
        Stale();
    }
    if (watchedBelow_) Changed();
    gameObject->OnParentChanged();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 s = LossyScale();
    Vector3 scaled{local.x * s.x, local.y * s.y, local.z};
    return Position() + Rotate(scaled, DrawnRotationZ());
}

// Undoes TransformPoint in reverse order: move, turn back, then unscale. At position (10, 0),
// scale 2 and a turn of 90, local (1, 0) lies at (10, 2); the way back gives (0, 2), (2, 0), then
// (1, 0). An axis with zero scale answers 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = LossyScale();
    Vector3 v = Rotate(world - Position(), -DrawnRotationZ());
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z};
}

Vector3 Transform::Position() const {
    KnowPose();
    return position_;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::RotationZ() const {
    KnowPose();
    return rotationZ_;
}

void Transform::SetRotationZ(float degrees) {
    // Subtracts the plain sum of turns, not the drawn one, to match what RotationZ reads: 90 under
    // a parent at 30 stores 60.
    SetLocalRotationZ(parent_ ? degrees - parent_->RotationZ() : degrees);
}

float Transform::DrawnRotationZ() const {
    KnowPose();
    return drawnRotationZ_;
}

bool Transform::Mirrored() const {
    Vector3 s = LossyScale();
    return s.x * s.y < 0;
}

Vector3 Transform::LossyScale() const {
    KnowPose();
    return lossyScale_;
}

}  // namespace platform
