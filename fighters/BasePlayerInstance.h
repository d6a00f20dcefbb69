#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

class BaseHUDBar;
class CharacterOutfit;
class ControllerAnimation;
class ControllerAttributes;
class ControllerHealth;
class ControllerRenderer;
class ControllerRigidbody;
class ControllerTransform;
class ControllerTransformation;
class NetworkSync;
class PlayerConfiguration;
class RPCS;

// The root of every fighter, local or remote: the parts both kinds carry (set on the template,
// all on the fighter's own object tree) and the state other subsystems test.
class BasePlayerInstance : public platform::Behaviour {
public:
    ::BaseHUDBar* _userBar = nullptr;
    ::CharacterOutfit* _characterOutfit = nullptr;
    ::PlayerConfiguration* configuration = nullptr;
    ::ControllerAttributes* attributes = nullptr;
    ::ControllerTransformation* _transformationController = nullptr;
    ::RPCS* _networkPlayer = nullptr;
    ::ControllerAnimation* _animation = nullptr;
    ::ControllerRenderer* _renderer = nullptr;
    ::NetworkSync* _networkSync = nullptr;
    ::ControllerTransform* _controllerTransform = nullptr;
    ::ControllerHealth* _health = nullptr;
    // True only on the fighter this client owns; authored on the template.
    bool isNetworkClient = false;
    int networkId = 0;
    ::ControllerRigidbody* _controllerRigidbody = nullptr;
    // Bit n set: the melee probe hits layer n.
    uint32_t combatLayer = 0;
    bool ignoreDamage = false;
    bool onDamage = false;
    bool onDamageEffect = false;
    bool Dead = false;

    ::BaseHUDBar* UserBar() const { return _userBar; }
    ::CharacterOutfit* CharacterOutfit() const { return _characterOutfit; }
    ::PlayerConfiguration* Configuration() const { return configuration; }
    ::ControllerAttributes* Attributes() const { return attributes; }
    ::ControllerTransformation* TransformationController() const {
        return _transformationController;
    }
    ::RPCS* NetworkPlayer() const { return _networkPlayer; }
    ::ControllerAnimation* Animation() const { return _animation; }
    ::ControllerRenderer* Renderer() const { return _renderer; }
    ::NetworkSync* NetworkSync() const { return _networkSync; }
    ::ControllerTransform* ControllerTransform() const { return _controllerTransform; }
    ::ControllerHealth* Health() const { return _health; }
    bool IsNetworkClient() const { return isNetworkClient; }
    int NetworkID() const { return networkId; }
    void NetworkID(int value) { networkId = value; }
    ::ControllerRigidbody* ControllerRigidbody() const { return _controllerRigidbody; }
    uint32_t CombatLayer() const { return combatLayer; }
    bool IgnoreDamage() const { return ignoreDamage; }
    void IgnoreDamage(bool value) { ignoreDamage = value; }
    bool OnDamage() const { return onDamage; }
    void OnDamage(bool value) { onDamage = value; }
    bool OnDamageEffect() const { return onDamageEffect; }
    void OnDamageEffect(bool value) { onDamageEffect = value; }

    // Shows or hides the fighter's aura; only a remote copy does anything with it.
    virtual void OverrideEnableAura(bool /*enable*/) {}
    // Adds layer `nextLayer` (taken modulo 32) to the melee probe's layers; nothing clears them.
    void ConfigureCombat(int nextLayer);
};
