#include "tests/fighters/LocalFighter.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerCommand.h"
#include "platform/engine/GameObject.h"

namespace testing_support {

namespace {

template <class... Args>
std::string Entry(const char* name, Args... args) {
    std::ostringstream text;
    text << name;
    ((text << ' ' << args), ...);
    return text.str();
}

}  // namespace

LocalFighter::LocalFighter() {
    platform::GameObject* object = platform::GameObject::Create("local fighter");
    fighter = object->AddComponent<PlayerInstance>();
    fighter->isNetworkClient = true;
    command = object->AddComponent<PlayerCommand>();
    command->_instance = fighter;
    fighter->_controller = command;
    charging = object->AddComponent<ControllerCharging>();
    charging->_instance = fighter;
    fighter->_controllerCharging = charging;
    attributes = object->AddComponent<ControllerAttributes>();
    fighter->attributes = attributes;
    transform = object->AddComponent<ControllerTransform>();
    fighter->_controllerTransform = transform;
    animation = object->AddComponent<ControllerAnimation>();
    animation->_instance = fighter;
    animation->idleAnimation = "I";
    animation->energyAnimation = "E";
    fighter->_animation = animation;
    fighter->_controllerUpgrade = object->AddComponent<ControllerUpdate>();
    auto* outfit = object->AddComponent<CharacterOutfit>();
    outfit->_instance = fighter;
    fighter->_characterOutfit = outfit;
    aura =
        platform::GameObject::Create("aura", &object->transform)->AddComponent<OutfitComponent>();
    auraFloor = platform::GameObject::Create("aura floor", &object->transform)
                    ->AddComponent<OutfitComponent>();
    aura->Active(false);
    auraFloor->Active(false);
    outfit->auraComponent = aura;
    outfit->auraFloorComponent = auraFloor;
    charging->Initialize();

    FighterLinks& l = fighter->partLinks;
    auto log = [this](std::string entry) { calls.push_back(std::move(entry)); };
    l.Dash = [=](int d) { log(Entry("Dash", d)); };
    l.StopDashInstantly = [=](bool next) { log(Entry("StopDashInstantly", next)); };
    l.StopDashOnly = [=] { log("StopDashOnly"); };
    l.DashInputMovement = [=](int d) { log(Entry("DashInputMovement", d)); };
    l.DashMoveDirection = [this] { return dashDirection; };
    l.Teleport = [=](int d) { log(Entry("Teleport", d)); };
    l.OnBlock = [this, log] {
        log("OnBlock");
        if (blockStarts) fighter->OnBlock = true;
        return blockStarts;
    };
    l.OnStopBlock = [this, log] {
        log("OnStopBlock");
        fighter->OnBlock = false;
    };
    l.StopImmediatly = [this, log] {
        log("StopImmediatly");
        fighter->OnBlock = false;
    };
    l.HitPlayer = [this, log] {
        log("HitPlayer");
        return hitsDuringDash;
    };
    l.DoCombat = [=] { log("DoCombat"); };
    l.OnOverrideTransformation = [this] { return overrideTransformation; };
    l.NextTransformation = [this] { return nextTransformation; };
    l.InputTransformation = [=] { log("InputTransformation"); };
    l.OnSoulPointComplete = [=] { log("OnSoulPointComplete"); };
    l.ExecuteTime = [=] { log("ExecuteTime"); };
    l.OnFinishInput = [=] { log("OnFinishInput"); };
    l.RequestTechnique = [=](int id) { log(Entry("RequestTechnique", id)); };
    l.OnOutputTechnique = [=](int id) { log(Entry("OnOutputTechnique", id)); };
    l.ActiveStand = [=] { log("ActiveStand"); };
    l.DisposeDamage = [=] { log("DisposeDamage"); };
    l.MovementDirection = [this] { return movementDirection; };
    l.ExternalStop = [=] { log("ExternalStop"); };
    l.ForceDirection = [=](int d) { log(Entry("ForceDirection", d)); };
    l.DoMovement = [=](int d, bool ignoreAnimation) {
        log(Entry("DoMovement", d, ignoreAnimation));
    };
    l.StopMovement = [=] { log("StopMovement"); };
    l.ResumeFromHeldInput = [this, log] {
        log("ResumeFromHeldInput");
        return resumesFromHeldInput;
    };
    l.ForceJump = [=] { log("ForceJump"); };
    l.OnJump = [=] { log("OnJump"); };
    l.OnStopJump = [=] { log("OnStopJump"); };
    l.HaveStamina = [this](float amount) {
        calls.push_back(Entry("HaveStamina", amount));
        return haveStamina;
    };
    l.ConsumeStamina = [=](float amount) { log(Entry("ConsumeStamina", amount)); };
    l.InitializeRestaure = [=] { log("InitializeRestaure"); };
    l.UpdateLog = [=](const char* text) { log(Entry("UpdateLog", text)); };
    l.EnableAuraSound = [=](bool on) { log(Entry("EnableAuraSound", on)); };
    l.EnableCameraMovement = [=](bool on) { log(Entry("EnableCameraMovement", on)); };
    l.MovementEvent = [=](int value) { log(Entry("MovementEvent", value)); };
    l.OnTriggerInteractable = [=](BaseInteractableHandler*, PlayerInstance*) {
        log("OnTriggerInteractable");
    };
    l.SwitchBean = [=] { log("SwitchBean"); };
    l.UseBean = [=] { log("UseBean"); };
    l.SendEnableAura = [=](bool on) { log(Entry("EnableAura", on)); };
    l.SendEnableAuraOnly = [=](bool on) { log(Entry("EnableAuraOnly", on)); };
    // The bars keep their last value; recording every frame's refresh would drown the rest.
    l.OnChangeEnergy = [this](float v) { hudEnergy = v; };
    l.OnChangeSoul = [this](float v) { hudSoul = v; };
    l.OnChangeMP = [this](float v) { barMP = v; };
    l.OnChangeST = [this](float v) { barST = v; };
}

std::vector<std::string> LocalFighter::Take() {
    return std::exchange(calls, {});
}

bool LocalFighter::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace testing_support
