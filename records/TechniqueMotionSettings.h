#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "records/DamageProperty.h"
#include "records/TechniqueCastSettings.h"
#include "records/TechniqueEnums.h"
#include "records/TechniqueInputCallbackSettings.h"
#include "records/TechniqueRenderer.h"

// What a launch reads of a movement record to work out a shot's move direction.
class ITechniqueMovement {
public:
    virtual bool UsePlayerDirection() const = 0;
    virtual platform::Vector2 MoveDirection() const = 0;
    virtual const RandomAxis& X() const = 0;
    virtual const RandomAxis& Y() const = 0;

protected:
    ~ITechniqueMovement() = default;
};

// How a shot moves: its base direction, random terms and the per-frame shaping of its path.
struct TechniqueMovementSettings : ITechniqueMovement {
    // The move direction's x is multiplied by the launch direction.
    bool usePlayerDirection = false;
    platform::Vector2 moveDirection;
    RandomAxis randomX;
    RandomAxis randomY;
    bool useFX = false;
    // Speed of the shaping, per second.
    float effectSpeed = 0;
    TechniqueMovementFX type{};
    // Only y is used: the swing's bound.
    platform::Vector2 maxPosition;
    // Authored, not read.
    bool reverseAngleX = false;

    bool UsePlayerDirection() const override { return usePlayerDirection; }
    platform::Vector2 MoveDirection() const override { return moveDirection; }
    const RandomAxis& X() const override { return randomX; }
    const RandomAxis& Y() const override { return randomY; }
    bool UseFX() const { return useFX; }
    float EffectSpeed() const { return effectSpeed; }
    bool ReverseAngleX() const { return reverseAngleX; }
    platform::Vector2 MaxPosition() const { return maxPosition; }
    TechniqueMovementFX Type() const { return type; }

    template <class V>
    void Fields(V& v) {
        v("usePlayerDirection", usePlayerDirection);
        v("moveDirection", moveDirection);
        v("randomX", randomX);
        v("randomY", randomY);
        v("useFX", useFX);
        v("effectSpeed", effectSpeed);
        v("type", type);
        v("maxPosition", maxPosition);
        v("reverseAngleX", reverseAngleX);
    }
};

// One shot of a multiple launch.
struct TechniqueInstantiateParam {
    // Offset from the fighter, not mirrored by its facing.
    platform::Vector2 offset;
    // Authored, not read.
    platform::Vector2 rendererDirection;
    // +1 or -1: launch direction, fit-check direction and factor of the move direction.
    int overrideDirection = 0;
    TechniqueMovementSettings movementSettings;

    template <class V>
    void Fields(V& v) {
        v("offset", offset);
        v("rendererDirection", rendererDirection);
        v("overrideDirection", overrideDirection);
        v("movementSettings", movementSettings);
    }
};

struct MultipleTechniqueSettings {
    bool enabled = false;
    // Authored, not read.
    bool multipleRendererProperty = false;
    std::vector<TechniqueInstantiateParam> data;

    bool Enabled() const { return enabled; }
    bool MultipleRendererProperty() const { return multipleRendererProperty; }
    const std::vector<TechniqueInstantiateParam>& Data() const { return data; }

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("multipleRendererProperty", multipleRendererProperty);
        v("data", data);
    }
};

// A wave launch: rows of shots fired one after the other.
struct TechniqueWaveSettings {
    struct InternalSettings {
        bool ForceMirror = false;
        bool FlipToDirection = false;
        bool InterLayer = false;
        bool Shuffle = false;
        bool ReverseDirection = false;

        template <class V>
        void Fields(V& v) {
            v("ForceMirror", ForceMirror);
            v("FlipToDirection", FlipToDirection);
            v("InterLayer", InterLayer);
            v("Shuffle", Shuffle);
            v("ReverseDirection", ReverseDirection);
        }
    };

    bool enabled = false;
    bool useIntroAnimation = false;
    // Positions per row.
    int count = 0;
    float delayBetweenFrames = 0;
    platform::Vector2 distanceBetweenFrames;
    platform::Vector2 offset;
    InternalSettings internalSettings;
    bool loopAnimation = false;
    bool overrideAnimation = false;
    std::vector<TechniqueAnimation> animationData;

    bool Enabled() const { return enabled; }
    bool UseIntroAnimation() const { return useIntroAnimation; }
    int Count() const { return count; }
    float DelayBetweenFrames() const { return delayBetweenFrames; }
    platform::Vector2 DistanceBetweenFrames() const { return distanceBetweenFrames; }
    platform::Vector2 Offset() const { return offset; }
    const InternalSettings& Settings() const { return internalSettings; }
    bool LoopAnimation() const { return loopAnimation; }
    bool OverrideAnimation() const { return overrideAnimation; }
    // The animation of frame `index`; the first one for a frame beyond the list; none without.
    const TechniqueAnimation* GetAnimationHash(int index) const {
        if (animationData.empty()) return nullptr;
        bool inside = index >= 0 && index < static_cast<int>(animationData.size());
        return &animationData[inside ? static_cast<size_t>(index) : 0];
    }

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("useIntroAnimation", useIntroAnimation);
        v("count", count);
        v("delayBetweenFrames", delayBetweenFrames);
        v("distanceBetweenFrames", distanceBetweenFrames);
        v("offset", offset);
        v("internalSettings", internalSettings);
        v("loopAnimation", loopAnimation);
        v("overrideAnimation", overrideAnimation);
        v("animationData", animationData);
    }
};

// How a shot starts.
struct TechniqueInitializeSettings {
    bool initDestroySettings = false;
    bool enableColliderOnAwake = false;
    bool moveOnAwake = true;
    bool moveAfterTime = false;
    float afterTime = 0;

    template <class V>
    void Fields(V& v) {
        v("initDestroySettings", initDestroySettings);
        v("enableColliderOnAwake", enableColliderOnAwake);
        v("moveOnAwake", moveOnAwake);
        v("moveAfterTime", moveAfterTime);
        v("afterTime", afterTime);
    }
};

// Forced flight of the fighter during the cast.
struct TechniqueFlySettings {
    bool forceUserFly = false;
    bool useDirection = false;
    platform::Vector2 direction;
    // Takes precedence over useDirection.
    bool useAngle = false;
    float angle = 0;

    template <class V>
    void Fields(V& v) {
        v("forceUserFly", forceUserFly);
        v("useDirection", useDirection);
        v("direction", direction);
        v("useAngle", useAngle);
        v("angle", angle);
    }
};

struct TechniqueOnColliderSettings {
    // None: the hit is only reported.
    std::shared_ptr<::DamageProperty> damageProperty;
    // Taken by a fighter crossed by a beam's line.
    std::shared_ptr<::DamageProperty> landingProperty;

    const ::DamageProperty* DamageProperty() const { return damageProperty.get(); }
    const ::DamageProperty* LandingProperty() const { return landingProperty.get(); }

    template <class V>
    void Fields(V& v) {
        v("damageProperty", damageProperty);
        v("landingProperty", landingProperty);
    }
};

// What a shot does on contact.
struct TechniqueColliderSettings {
    struct DynamicCollider {
        // Authored, not read.
        bool Enabled = false;

        template <class V>
        void Fields(V& v) {
            v("Enabled", Enabled);
        }
    };

    TechniqueOnColliderSettings onCollider;
    DynamicCollider dynamicCollider;
    bool ignoreCollider = false;
    bool ignoreGround = false;
    bool destroyOnHitWall = false;
    bool destroyOnHitPlayer = true;

    const DynamicCollider& DynamicSettings() const { return dynamicCollider; }

    template <class V>
    void Fields(V& v) {
        v("onCollider", onCollider);
        v("dynamicCollider", dynamicCollider);
        v("ignoreCollider", ignoreCollider);
        v("ignoreGround", ignoreGround);
        v("destroyOnHitWall", destroyOnHitWall);
        v("destroyOnHitPlayer", destroyOnHitPlayer);
    }
};

// Damage to destructible tiles.
struct TechniqueBlockSettings {
    bool Enabled = false;
    int Diameter = 0;
    bool CircularDamage = false;

    template <class V>
    void Fields(V& v) {
        v("Enabled", Enabled);
        v("Diameter", Diameter);
        v("CircularDamage", CircularDamage);
    }
};

// Callbacks that end the cast.
struct TechniqueCallbackSettings {
    bool Enabled = false;
    OnFinishTechniqueEvent OnTechniqueCollider = OnFinishTechniqueEvent::None;
    bool UseInputCallback = false;
    // Only the first entry is registered; every entry's Type is used to remove callbacks.
    std::vector<TechniqueInputCallbackSettings> InputCallback;

    template <class V>
    void Fields(V& v) {
        v("Enabled", Enabled);
        v("OnTechniqueCollider", OnTechniqueCollider);
        v("UseInputCallback", UseInputCallback);
        v("InputCallback", InputCallback);
    }
};

// Energy change during the cast.
struct TechniqueChargeSettings {
    // Authored, not read.
    bool enableAura = false;
    bool automaticCharge = false;
    // Energy per second; negative values drain.
    float chargeRate = 0;

    template <class V>
    void Fields(V& v) {
        v("enableAura", enableAura);
        v("automaticCharge", automaticCharge);
        v("chargeRate", chargeRate);
    }
};
