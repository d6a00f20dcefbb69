/*
 * Builds one fighter with its HUD and aura pieces and fills its links with recording lambdas, so
 * that requests leaving the command layer end up as text in `calls`. The constructor first looks
 * up the parts and gives them the data they work on, then puts the recorders in. A test drives the
 * parts and reads the outcome from `calls` or, through the small queries at the end, from the
 * parts' own state. The destructor takes the recorders out before it destroys the fighter, since
 * they point to this object.
 */
#include "tests/fighters/LocalFighter.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "core/WebRecords.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerCommand.h"
#include "match/GameplayHUD.h"
#include "platform/engine/GameObject.h"
#include "techniques/ControllerTechnique.h"
#include "tests/support/ShippedFighter.h"
#include "ui/BaseHUDBar.h"
#include "world/DelegateHandler.h"

namespace testing_support {

namespace {

// The fold writes a space before each argument, so no arguments gives the bare name. Bools print
// as digits: Entry("EnableAura", true) is "EnableAura 1", and that is the text a test has to
// compare with.
template <class... Args>
std::string Entry(const char* name, Args... args) {
    std::ostringstream text;
    text << name;
    ((text << ' ' << args), ...);
    return text.str();
}

}  // namespace

LocalFighter::LocalFighter() {
    fighter = MakeOwnFighter("local fighter");
    platform::GameObject* object = fighter->gameObject;
    command = fighter->_controller;
    charging = fighter->_controllerCharging;
    attributes = fighter->attributes;
    transform = fighter->_controllerTransform;
    animation = fighter->_animation;
    animation->idleAnimation = "I";
    animation->energyAnimation = "E";
    auto* outfit = fighter->_characterOutfit;
    aura =
        platform::GameObject::Create("aura", &object->transform)->AddComponent<OutfitComponent>();
    auraFloor = platform::GameObject::Create("aura floor", &object->transform)
                    ->AddComponent<OutfitComponent>();
    // Both pieces start inactive, so a test that finds one active knows the code under test
    // switched it on.
    aura->Active(false);
    auraFloor->Active(false);
    outfit->auraComponent = aura;
    outfit->auraFloorComponent = auraFloor;
    bar = fighter->_userBar;
    attributes->JumpSpeed = {6, 6};
    movement = fighter->_controllerMovement;
    jump = fighter->_controllerJump;
    jump->Enable(false);
    stamina = fighter->_stamina;
    combat = fighter->_controllerCombat;
    ComboProperty step;
    step.animationHash = "CO1";
    step.clientVariables.totalTime = 0.3f;
    step.clientVariables.hitAtTime = 0.15f;
    combat->MeleeData = {step};
    combat->currentMeleeProperty = step;
    casting = fighter->_controllerTechniques;
    casting->techniqueObject.techniqueId = -1;
    for (int id : {0, 1, 2, 7}) {
        attributes->techniqueData.emplace_back(std::vector<Technique>{}, 0, id,
                                               std::vector<ColorObject>{}, std::vector<int>{}, id,
                                               -1);
    }
    // The HUD is shared through `instance`: one that exists is reused, and the destructor leaves
    // it in place.
    hud = GameplayHUD::instance.Get();
    if (!hud) hud = platform::GameObject::Create("match HUD")->AddComponent<GameplayHUD>();
    // Runs before the recorders are in, so nothing it asks for through the links shows up in
    // `calls`.
    charging->Initialize();

    FighterLinks& l = fighter->partLinks;
    // Holds `this`; the [=] lambdas below each carry a copy of it, which is why this object can't
    // be copied.
    auto log = [this](std::string entry) { calls.push_back(std::move(entry)); };
    l.Dash = [=](int d) { log(Entry("Dash", d)); };
    l.StopDashInstantly = [=](bool next) { log(Entry("StopDashInstantly", next)); };
    l.StopDashOnly = [=] { log("StopDashOnly"); };
    l.DashInputMovement = [=](int d) { log(Entry("DashInputMovement", d)); };
    // The questions read their field at the moment of the call, so a test may change the answer
    // between two commands. They leave no entry in `calls`.
    l.DashMoveDirection = [this] { return dashDirection; };
    // Answers true, so the caller goes on as after a teleport that worked.
    l.Teleport = [=](int d) {
        log(Entry("Teleport", d));
        return true;
    };
    l.OnOverrideTransformation = [this] { return overrideTransformation; };
    l.NextTransformation = [this] { return nextTransformation; };
    l.InputTransformation = [=] { log("InputTransformation"); };
    l.OnSoulPointComplete = [=] { log("OnSoulPointComplete"); };
    l.ActiveStand = [=] { log("ActiveStand"); };
    l.UpdateLog = [=](const char* text) { log(Entry("UpdateLog", text)); };
    l.EnableAuraSound = [=](bool on) { log(Entry("EnableAuraSound", on)); };
    l.EnableCameraMovement = [=](bool on) { log(Entry("EnableCameraMovement", on)); };
    // This one is a subscription at the hub, not a link of the fighter, so it needs its token to
    // be removed later.
    movementEvents = DelegateHandler::Current()->onMovementDelegate.Add(
        [=](Movement value) { log(Entry("MovementEvent", static_cast<int>(value))); });
    l.OnTriggerInteractable = [=](BaseInteractableHandler*, PlayerInstance*) {
        log("OnTriggerInteractable");
    };
    l.SwitchBean = [=] { log("SwitchBean"); };
    l.UseBean = [=] { log("UseBean"); };
    l.SendEnableAura = [=](bool on) { log(Entry("EnableAura", on)); };
    l.SendEnableAuraOnly = [=](bool on) { log(Entry("EnableAuraOnly", on)); };
}

// With empty `steps` the melee list becomes empty, but the current step stays the "CO1" one from
// the constructor. Init comes last so that it finds the new steps.
void LocalFighter::AddFightParts(const std::vector<ComboProperty>& steps) {
    death = fighter->_controllerDeath;
    damage = fighter->_controllerDamage;
    health = fighter->_health;
    combat->MeleeData = steps;
    if (!steps.empty()) combat->currentMeleeProperty = steps.front();
    combat->Init(false);
}

std::vector<std::string> LocalFighter::Take() {
    return std::exchange(calls, {});
}

// The hub may already be gone, hence the check. The links are emptied before Destroy so that
// nothing running during the teardown can reach this object.
LocalFighter::~LocalFighter() {
    if (DelegateHandler* hub = DelegateHandler::Current())
        hub->onMovementDelegate.Remove(movementEvents);
    fighter->partLinks = FighterLinks{};
    command->SetEnabled(false);
    platform::GameObject::Destroy(fighter->gameObject);
}

// The direction alone isn't enough: it counts only while the movement is registered.
int LocalFighter::Walking() const {
    return movement->registred ? movement->direction : 0;
}

bool LocalFighter::BarRuns() const {
    for (const auto& entry : fighter->ControllerUpdate()->updateData)
        if (entry.target == casting) return true;
    return false;
}

int LocalFighter::AskedTechnique() const {
    return casting->techniqueObject.techniqueId;
}

// Compares whole entries: "Dash 1" is found, "Dash" alone is not. Entries already removed by Take
// no longer count.
bool LocalFighter::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace testing_support
