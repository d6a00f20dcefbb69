#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/AnimationType.h"

// An animation variant chosen for one kind of animation.
struct UserAnimation {
    AnimationType type = AnimationType::idle;
    int animationIndex = 0;

    UserAnimation() = default;
    UserAnimation(AnimationType t, int index) : type(t), animationIndex(index) {}

    AnimationType Type() const { return type; }
    void Type(AnimationType value) { type = value; }
    int AnimationIndex() const { return animationIndex; }
    void AnimationIndex(int value) { animationIndex = value; }

    bool operator==(const UserAnimation&) const = default;

    // Stored under the accessors' names.
    template <class V>
    void Fields(V& v) {
        v("Type", type);
        v("AnimationIndex", animationIndex);
    }
};

// The animation variants the slot last loaded has chosen, over the authored defaults; stored
// under the selected slot as they change. A part of the service hub.
class UserAnimationInventory : public platform::Behaviour {
public:
    static constexpr const char* kKey = "UserAnimation";
    // The variant of a kind with neither a choice nor an authored default.
    static constexpr int kFallbackAnimation = 1;

    int version = 1;
    // Authored: the default variant of each kind.
    std::vector<UserAnimation> defaultAnimations;
    std::vector<UserAnimation> userAnimations;

    static platform::EngineHandle<UserAnimationInventory> instance;

    // The stored choices of the slot; none stored empties them.
    void Load(int slotIndex);
    void Save(int slotIndex) const;
    // The choice for that kind replaces the earlier one, and is stored.
    void Register(AnimationType type, int animationIndex);
    const UserAnimation* GetUserAnimation(AnimationType type) const;
    const UserAnimation* GetDefaultAnimation(AnimationType type) const;
    // The chosen variant of that kind, else its default (1 when neither exists, logged).
    int GetAnimation(AnimationType type) const;

    // The authored defaults (static_components.json).
    template <class V>
    void Fields(V& v) {
        v("defaultAnimations", defaultAnimations);
    }

protected:
    void Awake() override;

private:
    std::string KeyName() const;
};
