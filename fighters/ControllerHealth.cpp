#include "fighters/ControllerHealth.h"

#include <cmath>

#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerDeath.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayHUD.h"
#include "match/RPCS.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "ui/BaseHUDBar.h"

namespace {

// A peer's value may be anything; life stays a fraction.
float Clamped(float value) {
    if (std::isnan(value)) return 0;
    return platform::Mathf::Clamp01(value);
}

}  // namespace

float ControllerHealth::RoundHealth(float value) {
    // nearbyint rounds ties to even in the default rounding mode, which the game never changes.
    // The product is exact for the ties a float can hold (0.125, 0.375, ...).
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

void ControllerHealth::OnMeleeDamage(float value, int attackerId, bool legacyCombat) {
    if (_instance && _instance->IgnoreDamage()) return;
    if (legacyCombat) {
        platform::Engine* engine = platform::Engine::Current();
        value *= engine ? engine->DeltaTime() : 0.0f;
    }
    ExecuteDamage(value, attackerId);
}

void ControllerHealth::ExecuteDamage(float value, int attackerId) {
    if (!_instance || _instance->Dead) return;
    if (!_instance->IgnoreDamage()) OnLifeChange(-value);
    UpdateRenderer(healthReference);
    SendHealth();
    // Life that shows and is reported as 0 is a death, whatever float rounding left of it (five
    // hazard ticks of 0.2 leave 3e-8).
    if (life > 0 && healthReference > 0) return;
    life = 0;
    auto* local = dynamic_cast<PlayerInstance*>(_instance);
    if (local && local->ControllerDeath()) local->ControllerDeath()->ExternalDeath(attackerId);
}

void ControllerHealth::ExternalIncrease(float value) {
    OnLifeChange(value);
    UpdateRenderer(healthReference);
    SendHealth();
}

void ControllerHealth::OverrideLife(float value) {
    OnSetLife(value);
    UpdateRenderer(healthReference);
    SendHealth();
}

void ControllerHealth::UpdateOpponentHealth(float value) {
    // What a copy shows is its owner's report, which may be anything.
    value = Clamped(value);
    healthReference = value;
    if (_instance && _instance->UserBar()) _instance->UserBar()->OnChangeHealth(value);
    // A copy: the listener may replace itself.
    if (auto listener = OnChangeHealth) listener(value);
}

void ControllerHealth::OnLifeChange(float value) {
    OnSetLife(life + value);
}

void ControllerHealth::OnSetLife(float value) {
    life = Clamped(value);
    healthReference = RoundHealth(life);
}

void ControllerHealth::UpdateRenderer(float value) {
    if (_instance && _instance->UserBar()) _instance->UserBar()->OnChangeHealth(value);
    // The match HUD shows the local fighter's own life only.
    if (GameplayHUD* hud = GameplayHUD::instance.Get();
        hud && dynamic_cast<PlayerInstance*>(_instance))
        hud->OnChangeHealth(value);
}

void ControllerHealth::SendHealth() {
    if (_instance && _instance->NetworkPlayer())
        _instance->NetworkPlayer()->SyncHealth(healthReference);
}
