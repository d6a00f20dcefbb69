#pragma once

#include "platform/engine/Behaviour.h"
#include "records/DamageProperty.h"

class PlayerInstance;
struct ComboProperty;

// The local fighter's reaction to a hit: the hurt animation, the knock-back through the body's
// forces, the hurt state that locks most commands, and the return to normal. Health is not its
// business: the server sends it.
class ControllerDamage : public platform::Behaviour {
public:
    // After landing from a knock-back, the fighter stays hurt this long.
    static constexpr double kLandingSettle = 0.3;
    // A push that has not lifted the fighter off the ground within this time brings no landing:
    // its hurt state ends as after one.
    static constexpr double kLiftCheck = 0.2;

    ::PlayerInstance* _instance = nullptr;
    // Played by the developer key.
    ::DamageProperty damageProperty;
    // The cooldown of the reaction being played.
    float damageCooldown = 0;
    // The end-on-landing timer (the shared scheduler's), kept so that a new hit can cancel it.
    platform::WaitHandle disposeOnFloorCoroutine;

    ControllerDamage();

    void Damage(const ::DamageProperty& property);
    // None: logged, nothing happens.
    void Damage(const ComboProperty* comboProperty);
    // Landing while knocked back: the hurt state ends 0.3 s later, the fighter standing still.
    void DisposeOnFloor();
    // Ends the hurt state without the return to normal (a movement command, death). Its timers
    // go with it, so none of them moves the fighter afterwards.
    void Dispose();
    void ResetDamage();
    void NextMovement();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Knock(const ::DamageSettings& settings);
    void ExecuteDamage(const ::DamageSettings& settings);
    void StartDamageCooldown();
    void StopDamageCooldown();
    void StopDisposeOnFloor();

    void StopLiftCheck();

    // The "OnDamageCooldown" routine.
    platform::WaitHandle onDamageCooldown_;
    platform::WaitHandle liftCheck_;
};
