/*
 * Decides whether a command given to the local fighter may run in its present state, and hands it
 * to the matching controller or link. Handlers of held buttons generally record the button first
 * and test the state afterwards, because other commands read those flags even when this one was
 * refused. Keyboard input from Update uses the same handlers as other callers, and directions meet
 * in DoMovement, which picks between steering a technique, a dash, a teleport and a walk. Only
 * Update checks `_instance`; the handlers need it set.
 */
#include "fighters/PlayerCommand.h"

#include <initializer_list>

#include "core/GameStyle.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "platform/input/Input.h"
#include "records/UserTechnique.h"
#include "techniques/ControllerTechnique.h"

using platform::Input;
using platform::KeyCode;

namespace {

// The list is built before the call, so every state in it is evaluated; there is no short circuit
// as with ||. A query that relies on an earlier one being false does not belong in such a list.
bool Any(std::initializer_list<bool> flags) {
    for (bool flag : flags)
        if (flag) return true;
    return false;
}

bool OnLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

// Teleport: the energy and stamina it asks for, and what it costs outside the walkable lobby.
// The energy asked for is below the cost on purpose: the energy has no floor and goes into debt.
constexpr float kTeleportEnergyNeeded = 0.2f;
// An energy of 0.5 therefore allows a teleport and leaves -1.5, and the next one has to wait until
// the energy is back at 0.2.
constexpr float kTeleportEnergyCost = 2;
constexpr float kTeleportStamina = 0.3f;

void ExternalStop(PlayerInstance& p) {
    if (::ControllerMovement* movement = p.ControllerMovement()) movement->ExternalStop();
}

void Walk(PlayerInstance& p, int direction) {
    if (::ControllerMovement* movement = p.ControllerMovement())
        movement->DoMovement(direction, false);
}

void StopWalking(PlayerInstance& p) {
    if (::ControllerMovement* movement = p.ControllerMovement()) movement->StopMovement();
}

}  // namespace

// Null without an arena, and callers then fall back to the permissive path: dashes are allowed,
// and movement skips the teleport and guard checks and walks.
const GameStyle* PlayerCommand::Style() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena ? &arena->GameStyle : nullptr;
}

void PlayerCommand::OnAuxiliarButton() {
    PlayerInstance& p = *_instance;
    if (p.IgnoreDamage() || p.BlockAdditionalInput) return;
    // Recorded ahead of the state checks, so the button reads as held even when the dash is
    // refused.
    p.AuxiliarButtonPressed = true;
    if (Any({p.OnCombat, p.OnTechnique, p.Dead, p.OnDamage(), p.OnBlock, p.IsWallSliding(),
             p.OnTeleport(), p.OnDash(), p.OnTechniqueTime(), p.Charging, p.OnTransformation,
             p.OnCustomEffect}))
        return;
    if (const GameStyle* style = Style(); style && !style->allowDash) return;
    // A dash needs a held direction; the auxiliary button alone stops here with only its flag set.
    if (!p.IsDirectionPressed()) return;
    CallLink(p.partLinks.Dash, p.ControllerMovement() ? p.ControllerMovement()->Direction() : 0);
}

void PlayerCommand::OnStopAuxiliarButton() {
    if (!_instance->IgnoreDamage()) _instance->AuxiliarButtonPressed = false;
}

void PlayerCommand::OnTransformation() {
    PlayerInstance& p = *_instance;
    if (p.IgnoreDamage() || !p.Grounded) return;
    if (Any({p.OnCombat, p.OnTechnique, p.Dead, p.OnDamage(), p.IsWallSliding(), p.OnTeleport(),
             p.OnBlock, p.OnTechniqueTime(), p.OnDash(), p.Charging, p.OnTransformation,
             p.OnCustomEffect}))
        return;
    if (AskLink(p.partLinks.OnOverrideTransformation)) return;
    // With no further form to take, the command ends before walking is stopped, so a useless press
    // does not interrupt the fighter.
    if (AskLink(p.partLinks.NextTransformation) == Alternative::Default) return;
    if (p.IsDirectionPressed()) ExternalStop(p);
    CallLink(p.partLinks.InputTransformation);
}

void PlayerCommand::OnBlock() {
    PlayerInstance& p = *_instance;
    // DoMovement reads this flag for the teleport, so it must be set even when the guard cannot go
    // up.
    p.IsBlockButtonPressed = true;
    if (Any({p.OnCombat, p.Charging, p.OnTransformation, p.OnTechnique, p.Dead, p.IsWallSliding(),
             p.OnTeleport(), p.OnDamageEffect(), p.OnTechniqueTime(), p.Fly(), p.OnDash(),
             p.OnCustomEffect}))
        return;
    ::ControllerBlock* guard = p.ControllerBlock();
    // Walking is stopped only after the guard has accepted; a refused guard leaves the fighter
    // moving.
    if (!guard || !guard->OnBlock()) return;
    if (p.IsDirectionPressed()) ExternalStop(p);
}

void PlayerCommand::OnStopBlock() {
    PlayerInstance& p = *_instance;
    p.IsBlockButtonPressed = false;
    // Under damage the guard state is dropped directly, without going through the guard
    // controller's own stop.
    if (p.OnDamage()) {
        p.OnBlock = false;
        return;
    }
    if (Any({p.OnCombat, p.OnTechnique, p.OnTeleport(), p.Charging, p.OnTransformation,
             p.IsWallSliding(), p.Dead, p.OnTechniqueTime(), p.Fly(), p.OnDash(),
             p.OnCustomEffect}))
        return;
    if (::ControllerBlock* guard = p.ControllerBlock()) guard->OnStopBlock();
}

void PlayerCommand::OnCharge() {
    PlayerInstance& p = *_instance;
    p.ChargeButtonPressed = true;
    if (p.IgnoreDamage() || !p.Grounded) return;
    if (Any({p.OnJump(), p.OnCombat, p.OnTechnique, p.Dead, p.OnTeleport(), p.IsWallSliding(),
             p.OnBlock, p.Charging, p.OnTransformation, p.OnDamage(), p.OnTechniqueTime(), p.Fly(),
             p.OnCustomEffect}))
        return;
    if (::ControllerCharging* charging = p.ControllerCharging()) charging->Charge();
}

void PlayerCommand::OnStopCharge() {
    PlayerInstance& p = *_instance;
    p.ChargeButtonPressed = false;
    if (Any({p.IgnoreDamage(), p.OnCombat, p.OnTechnique, p.Dead, p.OnBlock, p.OnDash(),
             p.IsWallSliding(), p.OnDamage(), p.OnTeleport(), p.OnTechniqueTime(), p.Fly(),
             p.OnCustomEffect}))
        return;
    // `Charging` is left out of the list above because it is the state being ended, and it is
    // required here.
    if (!p.Charging) return;
    if (::ControllerCharging* charging = p.ControllerCharging()) charging->StopCharge();
}

// Press and release arrive as two calls. A press made while a technique runs starts nothing and
// sets `ignoreNextInput`, so that its release is swallowed. Without that, a technique ending
// between the two would let the release reach OnFinishInput for an input that never started.
void PlayerCommand::TechniqueDelay(bool pressed) {
    PlayerInstance& p = *_instance;
    if (pressed) {
        if (Any({p.OnCombat, p.Charging, p.OnTransformation, p.OnBlock, p.OnDamage(),
                 p.IsWallSliding(), p.Dead, p.OnTeleport(), p.OnTechniqueTime(), p.OnDash(),
                 p.Fly()}))
            return;
        if (!p.OnTechnique) {
            if (::ControllerTechnique* casting = p.ControllerTechnique()) casting->ExecuteTime();
        } else {
            ignoreNextInput = true;
        }
        return;
    }
    // Consumed ahead of the state checks; otherwise a refused release would leave the flag set and
    // the next, unrelated release would be lost.
    if (ignoreNextInput) {
        ignoreNextInput = false;
        return;
    }
    // The press refuses `OnTechniqueTime` but the release lets it through, so the two lists must
    // not be merged.
    if (Any({p.OnCombat, p.OnTechnique, p.Charging, p.IsWallSliding(), p.OnTransformation,
             p.OnBlock, p.OnDamage(), p.Dead, p.OnTeleport(), p.OnDash(), p.Fly()}))
        return;
    if (::ControllerTechnique* casting = p.ControllerTechnique()) casting->OnFinishInput();
}

void PlayerCommand::OnTechnique(int techniqueId) {
    PlayerInstance& p = *_instance;
    // Registered before any refusal, to pair with the removal in OnOutputTechnique.
    p.RegisterInput(InputType::OnPointerDownTechnique);
    if (p.IgnoreDamage()) return;
    if (p.OnTechnique) {
        CallLink(p.partLinks.UpdateLog, "Already on technique!");
        return;
    }
    if (Any({p.OnCombat, p.Charging, p.OnTransformation, p.OnBlock, p.OnDamage(), p.Dead,
             p.OnTeleport(), p.IsWallSliding(), p.OnTechniqueTime(), p.Fly(), p.OnCustomEffect}))
        return;
    if (::ControllerTechnique* casting = p.ControllerTechnique())
        casting->RequestTechnique(techniqueId);
}

void PlayerCommand::OnOutputTechnique(int techniqueId) {
    PlayerInstance& p = *_instance;
    // The press registered the held input whatever the state, so its release always removes it:
    // a button let go during a pipe effect would otherwise stay held for good.
    p.DeRegisterInput(InputType::OnPointerDownTechnique);
    if (p.OnCustomEffect) return;
    // Listeners hear of the release before the technique controller does.
    p.TriggerCallback(InputType::OnPointerUpTechnique);
    if (::ControllerTechnique* casting = p.ControllerTechnique())
        casting->OnOutputTechnique(techniqueId);
}

void PlayerCommand::OnCombat() {
    PlayerInstance& p = *_instance;
    if (Any({p.IgnoreDamage(), p.OnTechnique, p.Charging, p.OnTransformation, p.OnBlock, p.Fly(),
             p.OnDamage(), p.IsWallSliding(), p.OnTechniqueTime(), p.OnTeleport(), p.Dead,
             p.OnCustomEffect}))
        return;
    ::ControllerCombat* combat = p.ControllerCombat();
    // A dash bars attacking unless HitPlayer answers true. The dash is then stopped first, so the
    // attack does not start inside it.
    if (p.OnDash()) {
        if (!combat || !combat->HitPlayer()) return;
        CallLink(p.partLinks.StopDashInstantly, false);
    }
    if (combat) combat->DoCombat();
}

void PlayerCommand::OnMovement(int direction) {
    PlayerInstance& p = *_instance;
    if (direction == -1) {
        // A side already held is dropped here, so repeated presses start one walk. A direction
        // other than -1 or 1 sets no flag and goes straight on.
        if (p.LeftButtonPressed) return;
        p.LeftButtonPressed = true;
    } else if (direction == 1) {
        if (p.RightButtonPressed) return;
        p.RightButtonPressed = true;
    }
    DoMovement(direction);
}

void PlayerCommand::MovementInstantly(int direction) {
    // Bypasses the held flags: a side already down does not block it, and no release is needed
    // afterwards.
    DoMovement(direction);
}

// Forward alone allows the way the fighter faces, reverse alone the opposite way, and both allow
// either. Facing 1 with forward only, 1 passes and -1 does not. Without a transform the fighter
// counts as facing 1.
bool PlayerCommand::TeleportDirectionAllowed(int direction) const {
    const PlayerInstance& p = *_instance;
    const ControllerAttributes* abilities = p.Attributes();
    const bool forward = abilities && abilities->CanTeleport();
    const bool reverse = abilities && abilities->CanReverseTeleport();
    const ::ControllerTransform* facing = p.ControllerTransform();
    const bool towardsFacing = direction == (facing ? facing->Direction() : 1);
    if (forward && reverse) return true;
    if (forward) return towardsFacing;
    if (reverse) return !towardsFacing;
    // With neither ability both directions are open, but only while the guard is not actually up.
    return !p.OnBlock;
}

// The order of the checks matters. Technique, damage and dash come first because they react to the
// input or use it up, then come the states that refuse it, then the teleport, and a walk is what
// remains.
void PlayerCommand::DoMovement(int direction) {
    PlayerInstance& p = *_instance;
    FighterLinks& links = p.partLinks;
    const ::ControllerTransform* facing = p.ControllerTransform();
    // Pushing the way the fighter faces is ignored during a wall slide; the opposite direction
    // goes on.
    if (p.IsWallSliding() && facing && direction == facing->Direction()) return;
    if (p.OnTechnique) {
        if (p.OnTechniqueMovement) {
            if (::ControllerMovement* movement = p.ControllerMovement())
                movement->ForceDirection(direction);
            return;
        }
        // No return here: the damage and dash steps below still see the input during a technique
        // without movement.
        p.TriggerCallback(InputType::Movement_In);
    }
    // Plain damage is cut short by moving. With a damage effect the input is refused further down
    // instead.
    if (p.OnDamage() && !p.OnDamageEffect()) {
        if (::ControllerDamage* damage = p.ControllerDamage()) damage->Dispose();
    }
    // A reverse dash is stopped and the same input carries on below. Any other dash uses the input
    // up: its own move direction stops it, and the other direction is passed to the dash.
    if (p.OnDashReverse()) {
        CallLink(links.StopDashInstantly, true);
    } else if (p.OnDash()) {
        if (direction == AskLink(links.DashMoveDirection))
            CallLink(links.StopDashInstantly, true);
        else
            CallLink(links.DashInputMovement, direction);
        return;
    }
    // Tested again after the callback, so a technique that the callback ended no longer holds the
    // fighter back.
    if (p.OnTechnique) return;
    if (Any({p.Charging, p.OnTransformation, p.OnDamageEffect(), p.OnTeleport(), p.Dead,
             p.OnCustomEffect}))
        return;
    const GameStyle* style = Style();
    // Outside legacy combat an attack holds the fighter in place; with it, or without a style, the
    // input goes on.
    if (style && !style->legacyCombat && p.OnCombat) return;
    if (style) {
        // A teleport is a direction given while the block button is held. The button is tested
        // rather than the guard, so it also works when the guard never went up.
        const bool teleport = p.ChargeEnergy >= kTeleportEnergyNeeded && p.ControllerStamina() &&
                              p.ControllerStamina()->HaveStamina(kTeleportStamina) &&
                              p.IsBlockButtonPressed && style->allowTeleport;
        if (teleport) {
            // From here the input counts as a teleport, and a failed condition drops it instead of
            // turning it into a walk.
            if (!TeleportDirectionAllowed(direction) || !p.Grounded || p.OnTechniqueTime()) return;
            if (p.BlockAdditionalInput || p.IsWallSliding()) return;
            // The guard is stopped before the teleport is asked for, and this is not undone when
            // there is nowhere to land.
            if (::ControllerBlock* guard = p.ControllerBlock()) guard->StopImmediatly();
            // A teleport with nowhere to land does not start, and costs nothing.
            if (!AskLink(links.Teleport, direction)) return;
            if (!OnLobby()) {
                if (::ControllerCharging* charging = p.ControllerCharging())
                    charging->IncreaseEnergy(-kTeleportEnergyCost);
                if (::ControllerStamina* stamina = p.ControllerStamina()) {
                    stamina->Consume(kTeleportStamina);
                    stamina->InitializeRestaure();
                }
            }
            return;
        }
        // Reached for instance when the energy is too low to teleport: a guarding fighter does not
        // walk.
        if (p.OnBlock) return;
    }
    Walk(p, direction);
}

// Runs when one side is released while the other is still down. It calls Walk rather than
// DoMovement, so letting go of a key does not request a teleport, stop a dash or trigger a
// technique's movement callback.
void PlayerCommand::TurnToHeldDirection(int other) {
    PlayerInstance& p = *_instance;
    if (Any({p.OnTechnique, p.Charging, p.OnTransformation, p.OnBlock, p.OnTeleport(), p.OnDamage(),
             p.OnDamageEffect(), p.Dead, p.OnCustomEffect}))
        return;
    const GameStyle* style = Style();
    if (style && !style->legacyCombat && p.OnCombat) return;
    if (!p.OnDash()) Walk(p, other);
}

void PlayerCommand::OnStopMovement(int direction) {
    PlayerInstance& p = *_instance;
    // Cleared before any refusal; a flag left set would make OnMovement ignore the next press of
    // that side.
    if (direction == -1 || direction == 1) {
        (direction == -1 ? p.LeftButtonPressed : p.RightButtonPressed) = false;
        if (p.IsWallSliding()) return;
        // Hold D, add A, then release A: the right flag is still set, so the fighter turns back to
        // 1 instead of stopping.
        if (direction == -1 ? p.RightButtonPressed : p.LeftButtonPressed) {
            TurnToHeldDirection(-direction);
            return;
        }
    }
    if (Any({p.OnTechnique, p.Charging, p.OnTransformation, p.OnBlock, p.OnTeleport(), p.OnDamage(),
             p.OnDamageEffect(), p.Dead}))
        return;
    if (!p.OnCustomEffect && !p.OnDash()) StopWalking(p);
}

// Clears both sides because a stick swung from right to left sends no release in between, which
// can leave both flags set. The direction passed in is not used.
void PlayerCommand::StopMovementInstantly(int /*currentDirection*/) {
    PlayerInstance& p = *_instance;
    p.LeftButtonPressed = false;
    p.RightButtonPressed = false;
    if (Any({p.IsWallSliding(), p.OnTechnique, p.Charging, p.OnTransformation, p.OnBlock,
             p.OnTeleport(), p.OnDamage(), p.OnDamageEffect(), p.Dead, p.OnCustomEffect,
             p.OnDash()}))
        return;
    StopWalking(p);
}

void PlayerCommand::OnJump() {
    PlayerInstance& p = *_instance;
    if (p.Dead) return;
    // Recorded before the damage check, so a jump button pressed while hurt still reads as held; a
    // dead fighter records nothing.
    p.JumpButtonPressed(true);
    if (p.OnDamage()) return;
    // A technique takes the jump over: one that allows movement gets a forced jump, another only
    // the callback. Neither reaches the normal jump below.
    if (p.OnTechnique) {
        if (!p.OnTechniqueMovement) {
            p.TriggerCallback(InputType::Jump_In);
        } else if (::ControllerJump* jump = p.ControllerJump()) {
            jump->ForceJump();
        }
        return;
    }
    if (Any({p.Charging, p.OnTransformation, p.OnBlock, p.OnCombat, p.OnTeleport(),
             p.OnCustomEffect}))
        return;
    // The dash is ended and the jump follows in the same call, so no second press is needed.
    if (p.OnDash()) CallLink(p.partLinks.StopDashOnly);
    if (::ControllerJump* jump = p.ControllerJump()) jump->OnJump();
}

void PlayerCommand::StopJump() {
    PlayerInstance& p = *_instance;
    p.JumpButtonPressed(false);
    // A set event takes the release over ahead of the state checks, and the jump controller is
    // then not told of it.
    if (p.OnJumpEvent) {
        p.OnJumpEvent();
        return;
    }
    if (Any({p.OnTechnique, p.Charging, p.OnTransformation, p.OnBlock, p.OnCombat, p.OnDash(),
             p.OnTeleport(), p.Dead, p.OnCustomEffect}))
        return;
    if (::ControllerJump* jump = p.ControllerJump()) jump->OnStopJump();
}

// `slot` is the key's bit in `keysHeld_`, so each key needs its own, below 32; slot 2 is the value
// 4. The last test catches a release this component did not see, for instance while it was not
// updating: the key is remembered as held but is no longer down.
template <class Press, class Release>
void PlayerCommand::ReadHoldKey(int key, int slot, Press press, Release release) {
    const auto code = static_cast<KeyCode>(key);
    const uint32_t bit = 1u << slot;
    if (Input::GetKeyDown(code)) {
        keysHeld_ |= bit;
        press();
    } else if (Input::GetKeyUp(code) || ((keysHeld_ & bit) && !Input::GetKey(code))) {
        // Clearing the bit makes a missed release count once instead of on every frame.
        keysHeld_ &= ~bit;
        release();
    }
}

void PlayerCommand::Update() {
    if (!_instance) return;
    // Block is read before the directions, so S and A pressed in the same frame already find the
    // block flag set and can ask for a teleport.
    if (Input::GetKeyDown(KeyCode::S)) OnBlock();
    if (Input::GetKeyUp(KeyCode::S)) OnStopBlock();
    if (Input::GetKeyDown(KeyCode::O)) OnCharge();
    if (Input::GetKeyUp(KeyCode::O)) OnStopCharge();
    if (Input::GetKeyDown(KeyCode::L)) OnAuxiliarButton();
    if (Input::GetKeyUp(KeyCode::L)) OnStopAuxiliarButton();
    if (Input::GetKeyDown(KeyCode::Q)) OnTechnique(0);
    if (Input::GetKeyDown(KeyCode::E)) OnTechnique(1);
    if (Input::GetKeyDown(KeyCode::R)) OnTechnique(2);
    if (Input::GetKeyDown(KeyCode::P)) OnCombat();
    // Walking keys need the missed-release check: a lost release would leave the side's flag set,
    // and OnMovement would refuse its next press.
    ReadHoldKey(
        static_cast<int>(KeyCode::A), 0, [this] { OnMovement(-1); },
        [this] { OnStopMovement(-1); });
    ReadHoldKey(
        static_cast<int>(KeyCode::K), 1, [this] { OnAuxiliarButton(); },
        [this] { OnStopAuxiliarButton(); });
    ReadHoldKey(
        static_cast<int>(KeyCode::D), 2, [this] { OnMovement(1); }, [this] { OnStopMovement(1); });
    if (Input::GetKeyDown(KeyCode::Space)) OnJump();
    if (Input::GetKeyUp(KeyCode::Space)) StopJump();
    // X calls or dismisses the stand companion: a test key, like Z.
    if (StaticComponents::DeveloperKeys() && Input::GetKeyDown(KeyCode::X))
        CallLink(_instance->partLinks.ActiveStand);
}
