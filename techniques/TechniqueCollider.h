#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider2D.h"

namespace platform {
class Transform;
}
class TechniqueComponent;
class TechniqueConfiguration;
class TechniqueMovement;

// What a flying shot does when it starts touching something: it ignores its own fighter, ends on
// a mob, wins or loses a clash with another shot, passes or ends on a fighter (the victim's client
// reports the hit), reports destructible ground, damages destructible objects, ends or stops at
// walls and triggers training hotspots. On the shot's head, beside its colliders.
class TechniqueCollider : public platform::Behaviour, public platform::ContactHandler2D {
public:
    // Mob damage of one shot.
    static constexpr float kMobDamage = 0.2f;
    // The floor effect of a shot stopped at a wall: effect 5 of the kind Other.
    static constexpr int kFloorEffect = 5;

    // Where a small ball ends after a clash.
    platform::Transform* objectTransform = nullptr;
    TechniqueMovement* movement = nullptr;
    TechniqueConfiguration* techniqueConfiguration = nullptr;
    bool hitPlayer = false;
    // The layers the hit-point cast tests (a layer mask).
    uint32_t whatsCollider = 0;
    float rotateAngle = 0;
    // Centre of the shot's collider at the last hit-point cast.
    platform::Vector2 origin;
    platform::Vector2 HitPosition;
    platform::Handle<TechniqueComponent> opponentTechniqueReference;
    // The engine tag of the last contact.
    std::string hitObjectTag;
    // The last contact, handled or not.
    platform::Handle<platform::Collider2D> LastCollider;
    bool isEnable = true;

    uint32_t WhatsCollider() const { return whatsCollider; }
    float RotateAngle() const { return rotateAngle; }

    void Configure(TechniqueConfiguration* configuration, float angle);
    void OnTriggerEnter2D(platform::Collider2D* hit) override;
    // Where the contact is: a cast of the shot's collider shape; its centre when the cast meets
    // nothing.
    platform::Vector2 GetHitPos();
    // Ends the shot at HitPosition, with the shared explosion when the settings ask for it.
    void OnCollider();
    void Disable(platform::Vector2 hitPosition);

private:
    // Another shot: the lighter one (or both, when equal) ends; handling stops either way.
    void Clash(platform::GameObject& other);
};
