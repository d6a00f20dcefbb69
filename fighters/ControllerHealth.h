#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"

class BasePlayerInstance;

// A fighter's life as a fraction of full life, on every fighter. The server decides damage: the
// victim's client lowers its life, shows it and sends the rounded value ("SyncHealth") for the
// other clients' copies. Only the map's hazards lower life without the server.
class ControllerHealth : public platform::Behaviour {
public:
    ::BasePlayerInstance* _instance = nullptr;
    // Kept within 0 to 1.
    float life = 1;
    // `life` rounded to 2 decimals; on a copy the last value received. It starts as the rounded
    // full life, so that a fresh fighter shows full health and melee hits land on it.
    float healthReference = 1;
    // Fired on a copy when its health arrives.
    std::function<void(float)> OnChangeHealth;

    float Life() const { return life; }
    float HealthReference() const { return healthReference; }

    // The server's damage. Ignored while the fighter ignores damage; in legacy combat the server
    // sends damage per second of contact, so it is scaled by the frame time.
    void OnMeleeDamage(float value, int attackerId, bool legacyCombat);
    void ExecuteDamage(float value, int attackerId);
    // The server's healing and its override of life; neither revives a dead fighter.
    void ExternalIncrease(float value);
    void OverrideLife(float value);
    void UpdateOpponentHealth(float value);
    bool IsCompleteHealth() const { return life >= 0.99f; }

    // Two decimals, halves to the even neighbour, of the single-precision value widened to
    // double: 0.125 gives 0.12 and 0.135 (stored as 0.13500000536...) gives 0.14.
    static float RoundHealth(float value);

private:
    void OnLifeChange(float value);
    void OnSetLife(float value);
    void UpdateRenderer(float value);
    void SendHealth();
};
