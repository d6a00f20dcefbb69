#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "records/TechniqueEnums.h"

// A random term between min and max, used when enabled.
struct RandomAxis {
    bool enabled = false;
    float max = 0;
    float min = 0;

    bool Enabled() const { return enabled; }
    float Max() const { return max; }
    float Min() const { return min; }

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("max", max);
        v("min", min);
    }
};

// Where and which way a step's shots are launched.
struct TechniqueInstantiateSettings {
    // A Blast shot's rotation is not multiplied by its direction.
    TechniqueType prefabType = TechniqueType::EnergyBall;
    // Launch offset from the fighter; x is mirrored by the launch direction.
    platform::Vector2 instantiateOffset;
    RandomAxis randomY;
    // The launch direction is the fighter's facing, else targetDirection.
    bool usePlayerDirection = false;
    // +1 or -1.
    int targetDirection = 0;
    bool flipPlayer = false;
    // When not 0, the shot's horizontal scale instead of its direction.
    int fixedScale = 0;

    TechniqueType PrefabType() const { return prefabType; }
    const platform::Vector2& InstantiateOffset() const { return instantiateOffset; }
    const ::RandomAxis& RandomY() const { return randomY; }
    bool UsePlayerDirection() const { return usePlayerDirection; }
    int TargetDirection() const { return targetDirection; }
    bool FlipPlayer() const { return flipPlayer; }
    int FixedScale() const { return fixedScale; }

    template <class V>
    void Fields(V& v) {
        v("prefabType", prefabType);
        v("instantiateOffset", instantiateOffset);
        v("randomY", randomY);
        v("usePlayerDirection", usePlayerDirection);
        v("targetDirection", targetDirection);
        v("flipPlayer", flipPlayer);
        v("fixedScale", fixedScale);
    }
};

// Options of a chargeable technique; the fields are their own accessors.
struct TechniqueOptions {
    // The single launch has a charge phase and releases on the button.
    bool ChargeTechnique = false;
    // Technique charge needed for a release.
    float MinMP = 0;

    template <class V>
    void Fields(V& v) {
        v("ChargeTechnique", ChargeTechnique);
        v("MinMP", MinMP);
    }
};

struct TechniqueAttributes {
    TechniqueDamageType damageType = TechniqueDamageType::EnergyBall;
    float moveSpeed = 5;
    // Authored, not read.
    float extraDamage = 0;
    // A shot is not stopped by a shot of lower relevance.
    int destroyRelevance = 0;

    TechniqueDamageType DamageType() const { return damageType; }
    float MoveSpeed() const { return moveSpeed; }
    float ExtraDamage() const { return extraDamage; }
    int DestroyRelevance() const { return destroyRelevance; }

    template <class V>
    void Fields(V& v) {
        v("damageType", damageType);
        v("moveSpeed", moveSpeed);
        v("extraDamage", extraDamage);
        v("destroyRelevance", destroyRelevance);
    }
};

struct FinishTechniqueSettings {
    // The end of the step is sent to the other clients.
    bool finishTechniqueByRPC = false;
    // Authored, not read.
    bool useNetworkCompensation = false;

    bool FinishTechniqueByRPC() const { return finishTechniqueByRPC; }
    bool UseNetworkCompensation() const { return useNetworkCompensation; }

    template <class V>
    void Fields(V& v) {
        v("finishTechniqueByRPC", finishTechniqueByRPC);
        v("useNetworkCompensation", useNetworkCompensation);
    }
};

// Explosion requests to the match room.
struct TechniqueNetworkSettings {
    bool clientSyncOnHitPlayer = false;
    bool syncOnHitObjects = false;

    bool ClientSyncOnHitPlayer() const { return clientSyncOnHitPlayer; }
    bool SyncOnHitObjects() const { return syncOnHitObjects; }

    template <class V>
    void Fields(V& v) {
        v("clientSyncOnHitPlayer", clientSyncOnHitPlayer);
        v("syncOnHitObjects", syncOnHitObjects);
    }
};

// Timed destruction of a shot; read through its fields.
struct TechniqueDestroySettings {
    float TimeToDestroy = 0;
    bool ShowExplosion = false;
    bool ignoreLatency = false;

    template <class V>
    void Fields(V& v) {
        v("TimeToDestroy", TimeToDestroy);
        v("ShowExplosion", ShowExplosion);
        v("ignoreLatency", ignoreLatency);
    }
};

// Common cast settings of a step.
struct TechniqueCommunSettings {
    bool onGround = false;
    bool overrideUserSpeed = false;
    float speedFactor = 0;
    bool showFloorEffect = false;
    bool saveInstance = false;
    bool forceUserMovement = false;
    bool forceUserChild = false;
    TransformChild childType = TransformChild::Root;
    bool targetFloor = false;
    // A layer mask (bit n is layer n); 0 is no layer.
    uint32_t layerMask = 0;
    std::vector<InputType> requiredInputToExecuteTechnique;
    float raycastDistance = 2;

    bool OnGround() const { return onGround; }
    bool OverrideUserSpeed() const { return overrideUserSpeed; }
    float SpeedFactor() const { return speedFactor; }
    bool ShowFloorEffect() const { return showFloorEffect; }
    bool SaveInstance() const { return saveInstance; }
    bool ForceUserMovement() const { return forceUserMovement; }
    bool ForceUserChild() const { return forceUserChild; }
    TransformChild ChildType() const { return childType; }
    bool TargetFloor() const { return targetFloor; }
    uint32_t LayerMask() const { return layerMask; }
    const std::vector<InputType>& RequiredInputToExecuteTechnique() const {
        return requiredInputToExecuteTechnique;
    }
    float RaycastDistance() const { return raycastDistance; }

    template <class V>
    void Fields(V& v) {
        v("onGround", onGround);
        v("overrideUserSpeed", overrideUserSpeed);
        v("speedFactor", speedFactor);
        v("showFloorEffect", showFloorEffect);
        v("saveInstance", saveInstance);
        v("forceUserMovement", forceUserMovement);
        v("forceUserChild", forceUserChild);
        v("childType", childType);
        v("targetFloor", targetFloor);
        v("layerMask", layerMask);
        v("requiredInputToExecuteTechnique", requiredInputToExecuteTechnique);
        v("raycastDistance", raycastDistance);
    }
};
