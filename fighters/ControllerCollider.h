#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider2D.h"
#include "records/DamageProperty.h"
#include "records/PhysicsLayer.h"

class ComplexSpecialArt;
class NPCHandler;
class OpponentCollider;
class PlayerInstance;
class TechniqueComponent;

// Everything the local fighter's body touches. It is the victim's side of combat: this client
// detects the hit, plays the hurt reaction at once and reports the hit to the match room, which
// decides the damage. It also handles the map's zones, pickups, hazards, the death zone and the
// hotspots. Short locks keep one contact from counting twice (one overlap can raise several
// enters: several colliders, several shots of one technique).
class ControllerCollider : public platform::Behaviour, public platform::ContactHandler2D {
public:
    static constexpr double kTechniqueLock = 0.1;
    static constexpr double kTrailLock = 0.3;
    static constexpr double kHazardInterval = 2;
    // A fifth of full life per hazard tick.
    static constexpr float kHazardDamage = 0.2f;
    // Attacker of mob and map damage.
    static constexpr int kMobAttacker = -5;
    static constexpr int kTranslucentLayer = LayerNumber(::Layer::Translucent);
    static constexpr int kHitSound = 9;
    static constexpr int kGuardBreakSound = 12;

    // The hurt reaction of hazard hits.
    ::DamageProperty damageProperty;
    ::PlayerInstance* _instance = nullptr;
    // The melee hit box of the opponent that touched the fighter last.
    platform::Handle<OpponentCollider> opponentAcess;
    float damage = 0;  // not used
    // Network id of the last attacker; -1 none. The death zone credits it.
    int lastOpponentId = -1;
    // The last shot that hit.
    platform::Handle<TechniqueComponent> techniqueAcess;
    // The NPC whose hotspot the fighter stands in.
    platform::Handle<NPCHandler> npcHandler;
    bool onTrailDamage = false;
    // Raised with 1 when the fighter picks up a collectable; a running mission listens.
    platform::Event<int> OnCollectItem;
    // Switched together by EnableColliders.
    std::vector<platform::Handle<platform::Collider2D>> colliders;
    bool isAbleToDamaged = true;
    bool ignoreMobDamage = false;
    // The fighter is inside a hazard.
    bool onAnimatedObjectCollider = false;

    void OnTriggerEnter2D(platform::Collider2D* col) override;
    void OnTriggerExit2D(platform::Collider2D* hit) override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;

    // A trail technique's art passing over the fighter; `networkPlayerId` is not used.
    void OnColliderTrailTechnique(TechniqueComponent* component, platform::Vector2 hitPosition,
                                  int networkPlayerId, ComplexSpecialArt* techniqueAcess);
    // A mob's attack reached the fighter.
    void OnMobDamage(int networkId);
    // Landing while the hurt effect runs.
    void DisposeOnFloor();
    void EnableColliders(bool enable);
    void ResetOpponentReference() { lastOpponentId = -1; }
    // Every NPC action first stops the fighter.
    void OnInteract();

private:
    bool TechniqueHit(platform::GameObject& shot);
    // False when the hit ends the contact's handling.
    bool MeleeHit(platform::GameObject& hitBox);
    // A hit that knocks back ends a running cast at once.
    void StopCast();
    void Hotspot(platform::GameObject& hotspot);
    void ApplyAnimatedObjectDamage();
    void StopHazardTick();
    // Turns the fighter around and tells the others.
    void TurnAround();
    platform::Vector2 At(platform::Vector2 offset) const;
    int Facing() const;
    void Sound(int slot) const;
    void ShieldEffect(platform::Vector2 offset) const;

    // Counts the fighter's colliders inside `hitBox` after an enter (+1) or an exit (-1). The
    // fighter's body has more than one collider: a blow is one hit however many of them it meets.
    int MeleeOverlap(platform::GameObject& hitBox, int change);

    platform::WaitHandle hazardTick_;
    std::vector<std::pair<platform::Handle<platform::GameObject>, int>> meleeOverlaps_;
};
