#pragma once

#include <functional>
#include <utility>

#include "core/GameEnums.h"

class BaseInteractableHandler;
class PlayerInstance;

// Calls from the local fighter's command layer and charging into parts that are built on their
// own: parts of the fighter (dash, teleport, transformations, stand, name bar) and of the arena
// (chat log, camera shake, aura sound, hotspots, recovery-item bar, the fighter's remote calls).
// The part that answers a call fills it in its own set-up; until then a call does nothing and a
// question answers no (false, 0). A part that is in the build is called directly (block, melee,
// technique casting), and its entries leave this list.
struct FighterLinks {
    // ControllerDash: `Dash(direction)`, `StopDashInstantly(resumeMovement)`, `StopDashOnly()`,
    // `OnInputMovement(direction)`, and the running dash's `moveDirection`.
    std::function<void(int)> Dash;
    std::function<void(bool)> StopDashInstantly;
    std::function<void()> StopDashOnly;
    std::function<void(int)> DashInputMovement;
    std::function<int()> DashMoveDirection;

    // ControllerTeleport: `Teleport(direction)`.
    std::function<void(int)> Teleport;

    // ControllerTransformation: `OnOverrideTransformation`, `NextTransformation`,
    // `InputTransformation()`, and `OnSoulPointComplete()` when soul points reach 10.
    std::function<bool()> OnOverrideTransformation;
    std::function<Alternative()> NextTransformation;
    std::function<void()> InputTransformation;
    std::function<void()> OnSoulPointComplete;

    // PlayerConfiguration: `ActiveStand()` calls or dismisses the stand companion.
    std::function<void()> ActiveStand;

    // The arena: the in-match chat's event log (`GameplayChat.UpdateLog`), the aura sound
    // (`GameplayComponents.EnableAuraSound`), the continuous camera shake
    // (`CameraEffects.EnableCameraMovement`).
    std::function<void(const char*)> UpdateLog;
    std::function<void(bool)> EnableAuraSound;
    std::function<void(bool)> EnableCameraMovement;
    // The hotspot dispatcher (`InteractableManager.OnTrigger(handler, fighter)`).
    std::function<void(BaseInteractableHandler*, PlayerInstance*)> OnTriggerInteractable;
    // The in-match recovery-item bar: the next item (`GameplayInventory.Change`), use it (`Use`).
    std::function<void()> SwitchBean;
    std::function<void()> UseBean;

    // The name bar over the fighter (`BaseHUDBar.OnChangeMP`, 0 to 1, and `OnChangeST`, 0 to 10).
    std::function<void(float)> OnChangeMP;
    std::function<void(float)> OnChangeST;

    // The fighter's remote calls: "EnableAura"(bool) (`RPCS.OnEnableAura`) and
    // "EnableAuraOnly"(bool) (`RPCS.EnableAuraOnly`); both are sent whatever the connection state.
    std::function<void(bool)> SendEnableAura;
    std::function<void(bool)> SendEnableAuraOnly;
};

// Runs a link when it is set.
template <class F, class... Args>
void CallLink(const F& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
}

// Asks a link; an unset one answers no.
template <class F, class... Args>
auto AskLink(const F& link, Args&&... args) {
    using Result = decltype(link(std::forward<Args>(args)...));
    return link ? link(std::forward<Args>(args)...) : Result{};
}
