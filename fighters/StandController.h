#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace platform {
class Transform;
}
struct HyperSoulCharacter;
class StandAnimationController;

// The stand companion beside a fighter: a figure of one-sprite pieces, one per animation
// controller of its companion record, that plays the fighter's melee moves while it is out.
class StandController : public platform::Behaviour {
public:
    // Where the stand hovers beside the fighter, at a move's start and otherwise.
    static constexpr platform::Vector2 kRestOffset{-0.4f, 0.15f};
    static constexpr platform::Vector2 kMeleeOffset{0.3f, 0};

    // The stand's animation part, on its template.
    StandAnimationController* _animation = nullptr;
    bool Initialized = false;

    const HyperSoulCharacter* Property() const { return property_; }

    // Builds the figure from the companion record: a piece from the shared pool per animation
    // controller, at the stand's middle.
    void Initialize(const HyperSoulCharacter& record);
    // Follows `target` at `offset`, turning with it.
    void SetParent(platform::Transform* target, platform::Vector2 offset);
    void SetPos(platform::Vector2 position);
    // Ahead of the fighter at a move's start, back beside it otherwise.
    void OnMelee(bool intro);
    void SetAnimation(const std::string& name);
    // The pieces go back to the pool.
    void Dispose();

private:
    const HyperSoulCharacter* property_ = nullptr;
};
