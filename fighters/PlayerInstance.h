#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "fighters/BasePlayerInstance.h"
#include "fighters/FighterLinks.h"
#include "fighters/GroundRaycast.h"
#include "platform/engine/CallbackSlot.h"
#include "platform/engine/Object.h"

class BaseInteractableHandler;
class ControllerBlock;
class ControllerCharging;
class ControllerCollider;
class ControllerCombat;
class ControllerDamage;
class ControllerDash;
class ControllerDeath;
class ControllerFly;
class ControllerJump;
class ControllerMovement;
class ControllerST;
class ControllerStamina;
class ControllerTechnique;
class ControllerTeleport;
class ControllerUpdate;
class PlayerCommand;
struct TechniqueInputCallback;
struct TechniqueInputCallbackSettings;

enum class InputType : int;

// The root of the fighter this client controls: its command layer, every local controller, the
// action-state flags the commands test, the gauges, the held inputs and the technique input
// callbacks.
class PlayerInstance : public BasePlayerInstance {
public:
    GroundRaycast wallRaycast;
    // The hotspot the fighter stands in, or none.
    platform::Handle<BaseInteractableHandler> InteractableHandler;
    std::vector<::InputType> inputData;
    // Wall-hang release hook; the hang's own callback clears it while it runs.
    platform::CallbackSlot<> OnJumpEvent;
    // Shared with the casting controller that made them, which may still change them.
    std::vector<std::shared_ptr<TechniqueInputCallback>> InputCallbackData;

    ::PlayerCommand* _controller = nullptr;
    ::PlayerConfiguration* _configuration = nullptr;
    ::ControllerJump* _controllerJump = nullptr;
    ::ControllerMovement* _controllerMovement = nullptr;
    ::ControllerFly* _controllerFly = nullptr;
    ::ControllerCharging* _controllerCharging = nullptr;
    ::ControllerBlock* _controllerBlock = nullptr;
    ::ControllerCombat* _controllerCombat = nullptr;
    ::ControllerTechnique* _controllerTechniques = nullptr;
    ::ControllerDeath* _controllerDeath = nullptr;
    ::ControllerUpdate* _controllerUpgrade = nullptr;
    ::ControllerDamage* _controllerDamage = nullptr;
    ::ControllerDash* _controllerDash = nullptr;
    ::ControllerTeleport* _controllerTeleport = nullptr;
    ::ControllerCollider* _collider = nullptr;
    ::ControllerStamina* _stamina = nullptr;
    ::ControllerST* _ST = nullptr;

    // Action-state flags: each controller sets and clears its own, each command tests a selection.
    bool fly = false;
    bool onJump = false;
    bool onDash = false;
    bool onDashReverse = false;
    bool onTeleport = false;
    bool onTechniqueTime = false;
    bool jumpButtonPressed = false;
    bool isWallSliding = false;
    bool BlockAdditionalInput = false;
    bool OnCustomEffect = false;
    bool OnTransformation = false;
    bool Grounded = false;
    bool AuxiliarButtonPressed = false;
    bool ChargeButtonPressed = false;
    bool RightButtonPressed = false;
    bool LeftButtonPressed = false;
    bool OnCombat = false;
    bool OnTechnique = false;
    bool onTechniqueAnimation = false;
    bool OnTechniqueMovement = false;
    bool Charging = false;
    bool OnBlock = false;
    bool IsBlockButtonPressed = false;

    // Gauges, 0 to 10 each.
    float ChargeEnergy = 0;
    float ChargeSP = 0;
    float ChargeTechnique = 0;

    // Calls into parts that are built on their own; see FighterLinks.
    FighterLinks partLinks;

    PlayerInstance();
    ~PlayerInstance() override;

    ::ControllerJump* ControllerJump() const { return _controllerJump; }
    ::ControllerMovement* ControllerMovement() const { return _controllerMovement; }
    ::ControllerFly* ControllerFly() const { return _controllerFly; }
    ::ControllerCharging* ControllerCharging() const { return _controllerCharging; }
    ::ControllerBlock* ControllerBlock() const { return _controllerBlock; }
    ::ControllerCombat* ControllerCombat() const { return _controllerCombat; }
    ::ControllerTechnique* ControllerTechnique() const { return _controllerTechniques; }
    ::ControllerDeath* ControllerDeath() const { return _controllerDeath; }
    ::ControllerUpdate* ControllerUpdate() const { return _controllerUpgrade; }
    ::ControllerDamage* ControllerDamage() const { return _controllerDamage; }
    ::ControllerDash* ControllerDash() const { return _controllerDash; }
    ::ControllerTeleport* ControllerTeleport() const { return _controllerTeleport; }
    ::ControllerCollider* ControllerCollider() const { return _collider; }
    ::ControllerStamina* ControllerStamina() const { return _stamina; }
    ::ControllerST* ControllerST() const { return _ST; }

    bool Fly() const { return fly; }
    void Fly(bool value) { fly = value; }
    bool OnJump() const { return onJump; }
    void OnJump(bool value) { onJump = value; }
    bool OnDash() const { return onDash; }
    void OnDash(bool value) { onDash = value; }
    bool OnDashReverse() const { return onDashReverse; }
    void OnDashReverse(bool value) { onDashReverse = value; }
    bool OnTeleport() const { return onTeleport; }
    void OnTeleport(bool value) { onTeleport = value; }
    bool OnTechniqueTime() const { return onTechniqueTime; }
    void OnTechniqueTime(bool value) { onTechniqueTime = value; }
    bool JumpButtonPressed() const { return jumpButtonPressed; }
    void JumpButtonPressed(bool value) { jumpButtonPressed = value; }
    bool IsWallSliding() const { return isWallSliding; }
    void IsWallSliding(bool value) { isWallSliding = value; }
    bool OnTechniqueAnimation() const { return onTechniqueAnimation; }
    void OnTechniqueAnimation(bool value) { onTechniqueAnimation = value; }

    // Held inputs: one entry per kind.
    void RegisterInput(::InputType input);
    void DeRegisterInput(::InputType input);
    bool ContainsInput(::InputType input) const;

    // Technique input callbacks.
    void RegisterInputEvent(std::shared_ptr<TechniqueInputCallback> callback);
    void Clear();
    // From the last callback to the first: one whose kind equals that of any of the settings is
    // removed once.
    void DeRegisterInputEvent(const std::vector<TechniqueInputCallbackSettings>& settings);
    // The same walk; a match runs `callback` after its own event from then on.
    void UpdateCallbackEvent(const std::vector<TechniqueInputCallbackSettings>& settings,
                             std::function<void()> callback);
    // Fires the event of every callback that lists the input, the last registered first; removes
    // nothing.
    void TriggerCallback(::InputType input);

    // A direction button is held, or the on-screen joystick is pressed.
    bool IsDirectionPressed() const;
    // The wall probe: a ray from `wallRaycast.raycastObject` along the facing, `raycastRadius`
    // long, against `raycastLayer`; the fighter's own colliders are not walls.
    bool IsTouchingWall() const;
};
