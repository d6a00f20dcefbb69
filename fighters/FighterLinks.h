#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Seam.h"

class BaseInteractableHandler;
class PlayerInstance;

enum class Alternative : int;

// Calls from the local fighter's command layer and charging into parts that are assembled after
// it: parts of the fighter (dash, teleport, transformations, stand) and of the arena (chat log,
// camera shake, aura sound, hotspots, recovery-item bar, the fighter's remote calls). The fighter
// templates fill each link whose part is in the build; calling one still empty does nothing,
// answers no (false, 0) and says once in the log which link it was. A part below the fighter
// (the name bar, block, melee, technique casting) is called directly and has no link here.
struct FighterLinks {
    // ControllerDash: `Dash(direction)`, `StopDashInstantly(resumeMovement)`, `StopDashOnly()`,
    // `OnInputMovement(direction)`, and the running dash's `moveDirection`.
    platform::Seam<void(int)> Dash{"FighterLinks.Dash"};
    platform::Seam<void(bool)> StopDashInstantly{"FighterLinks.StopDashInstantly"};
    platform::Seam<void()> StopDashOnly{"FighterLinks.StopDashOnly"};
    platform::Seam<void(int)> DashInputMovement{"FighterLinks.DashInputMovement"};
    platform::Seam<int()> DashMoveDirection{"FighterLinks.DashMoveDirection"};

    // ControllerTeleport: `Teleport(direction)`; false when it found no place to land and did not
    // start.
    platform::Seam<bool(int)> Teleport{"FighterLinks.Teleport"};

    // ControllerTransformation: `OnOverrideTransformation`, `NextTransformation`,
    // `InputTransformation()`, and `OnSoulPointComplete()` when soul points reach 10.
    platform::Seam<bool()> OnOverrideTransformation{"FighterLinks.OnOverrideTransformation"};
    platform::Seam<Alternative()> NextTransformation{"FighterLinks.NextTransformation"};
    platform::Seam<void()> InputTransformation{"FighterLinks.InputTransformation"};
    platform::Seam<void()> OnSoulPointComplete{"FighterLinks.OnSoulPointComplete"};

    // PlayerConfiguration: `ActiveStand()` calls or dismisses the stand companion.
    platform::Seam<void()> ActiveStand{"FighterLinks.ActiveStand"};

    // The arena: the in-match chat's event log (`GameplayChat.UpdateLog`), the aura sound
    // (`GameplayComponents.EnableAuraSound`), the continuous camera shake
    // (`CameraEffects.EnableCameraMovement`).
    platform::Seam<void(const char*)> UpdateLog{"FighterLinks.UpdateLog"};
    platform::Seam<void(bool)> EnableAuraSound{"FighterLinks.EnableAuraSound"};
    platform::Seam<void(bool)> EnableCameraMovement{"FighterLinks.EnableCameraMovement"};
    // The hotspot dispatcher (`InteractableManager.OnTrigger(handler, fighter)`).
    platform::Seam<void(BaseInteractableHandler*, PlayerInstance*)> OnTriggerInteractable{
        "FighterLinks.OnTriggerInteractable"};
    // The in-match recovery-item bar: the next item (`GameplayInventory.Change`), use it (`Use`).
    platform::Seam<void()> SwitchBean{"FighterLinks.SwitchBean"};
    platform::Seam<void()> UseBean{"FighterLinks.UseBean"};

    // The fighter's remote calls: "EnableAura"(bool) (`RPCS.OnEnableAura`) and
    // "EnableAuraOnly"(bool) (`RPCS.EnableAuraOnly`); both are sent whatever the connection state.
    platform::Seam<void(bool)> SendEnableAura{"FighterLinks.SendEnableAura"};
    platform::Seam<void(bool)> SendEnableAuraOnly{"FighterLinks.SendEnableAuraOnly"};
};

// Runs a link. A named seam says so when it is empty; a plain callback is skipped while unset.
template <class Signature, class... Args>
void CallLink(const platform::Seam<Signature>& link, Args&&... args) {
    link(std::forward<Args>(args)...);
}
template <class F, class... Args>
void CallLink(const F& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
}

// Asks a link; an empty one answers no (a named seam also says that it is empty).
template <class Signature, class... Args>
auto AskLink(const platform::Seam<Signature>& link, Args&&... args) {
    return link(std::forward<Args>(args)...);
}
template <class F, class... Args>
auto AskLink(const F& link, Args&&... args) {
    using Result = decltype(link(std::forward<Args>(args)...));
    return link ? link(std::forward<Args>(args)...) : Result{};
}
