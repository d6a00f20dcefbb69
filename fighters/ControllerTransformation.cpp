/*
 * Changes the fighter's form, both for the local fighter and for copies of others. Locally, a
 * request spends the soul points and waits for the server's answer, which `ExecuteTransformation`
 * turns into a chain of timed steps: aura, sound and shake, the new look, then the release. Direct
 * transformations use the same chain but leave the owned level untouched, so that
 * `ResetTransformation` can return to it. Copies skip the chain and change their look after a
 * single delay. `targetTransformationProperty` is the look being changed to,
 * `transformationProperty` the one of the owned level.
 */
#include "fighters/ControllerTransformation.h"

#include <algorithm>

#include "appearance/RaceObject.h"
#include "core/GameSettings.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerMovement.h"
#include "fighters/JoystickController.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayHUD.h"
#include "match/GameplayUI.h"
#include "match/RPCS.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "records/TransformationObject.h"
#include "techniques/ControllerTechnique.h"
#include "ui/BaseHUDBar.h"
#include "world/DelegateHandler.h"

namespace {

SoundManager* Sounds() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->soundManager : nullptr;
}

// The arena is still starting up after the join: a copy's look changes at once then.
bool IgnoreEffect() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    GameplayConfiguration* configuration = arena ? arena->arenaConfig.Get() : nullptr;
    return configuration && configuration->ignoreEffect;
}

}  // namespace

void ControllerTransformation::Configure(const std::vector<int>& levels, int startLevel,
                                         int transformationId) {
    trembleWhenTransformation = platform::PlayerPrefs::GetBool("trembleWhenTransformation", true);
    TransformationData = levels;
    currentTransformation = startLevel;
    // The fighter stands at the position of its start level among the owned ones, so that a
    // fresh fighter at the base form is offered the level above it.
    auto at = std::find(levels.begin(), levels.end(), startLevel);
    // The index is a position in the owned list, while `currentTransformation` is the level
    // itself: with levels {0, 2, 5} and start level 2 the index is 1. A start level that is not
    // owned gives position 0.
    transformationIndex = at == levels.end() ? 0 : static_cast<int>(at - levels.begin());
    const RaceObject* race = _configuration ? _configuration->Race() : nullptr;
    transformationObject = race ? race->GetTransformation(transformationId) : nullptr;
    transformationProperty =
        transformationObject ? transformationObject->GetMultipler(currentTransformation) : nullptr;
    // Both start equal, so a reset before any direct transformation shows the look of the owned
    // level.
    targetTransformationProperty = transformationProperty;
}

void ControllerTransformation::ConfigureTransformationOnAwake() {
    ComputeButton();
}

void ControllerTransformation::ComputeButton() {
    // With three owned levels, index 0 gives Default and charging allowed, index 1 Alternative2
    // and charging allowed, index 2 Alternative2 and no charging. With fewer than two levels the
    // button is Default and the charging permission stays as it was. Alternative1 is not chosen
    // here; it comes from `OnSoulPointComplete`.
    const int n = static_cast<int>(TransformationData.size());
    Alternative alternative = Alternative::Default;
    ControllerCharging* charging = _instance ? _instance->ControllerCharging() : nullptr;
    if (n >= 2) {
        if (transformationIndex <= 0) {
            if (charging) charging->CanChargeST = true;
        } else {
            if (charging) charging->CanChargeST = transformationIndex != n - 1;
            alternative = Alternative::Alternative2;
        }
    }
    SetButton(alternative);
}

void ControllerTransformation::SetButton(Alternative alternative) {
    // The choice is stored even without an instance, but only a fighter with one touches the HUD
    // button.
    nextTransformation = alternative;
    if (!_instance) return;
    if (GameplayComponents* arena = GameplayComponents::instance.Get())
        if (GameplayUI* ui = arena->MatchUI.Get()) ui->ConfigureTransformationButton(alternative);
}

void ControllerTransformation::OnSoulPointComplete() {
    // With three levels, indexes 0 and 1 offer Alternative1 and index 2 offers Alternative2. A
    // fighter with one level, or none, gets Default.
    const int n = static_cast<int>(TransformationData.size());
    if (transformationIndex < n - 1)
        SetButton(Alternative::Alternative1);
    else
        SetButton(transformationIndex <= 0 ? Alternative::Default : Alternative::Alternative2);
}

void ControllerTransformation::InputTransformation() {
    if (!_instance || nextTransformation == Alternative::Default) return;
    // Going up needs both the Alternative1 button and enough soul points. Every other press asks
    // for a step down, which `RequestTransformation` refuses at index 0.
    const bool up = nextTransformation == Alternative::Alternative1 &&
                    _instance->ChargeSP >= kSoulPointsToTransform;
    RequestTransformation(up);
}

bool ControllerTransformation::RequestTransformation(bool increase) {
    PlayerInstance* p = _instance;
    // One request at a time: a second would save the already emptied soul points as the amount to
    // give back.
    if (!p || awaitingAnswer_) return false;
    const int n = static_cast<int>(TransformationData.size());
    // Up from the top level has nowhere to go, as down from the base form.
    if ((!increase && transformationIndex <= 0) || (increase && transformationIndex >= n - 1))
        return false;
    p->OnTransformation = true;
    // Saved before the points are cleared, because `GiveUpRequest` restores them from here.
    soulPointsBeforeRequest_ = p->ChargeSP;
    p->ChargeSP = 0;
    if (GameplayHUD* hud = GameplayHUD::instance.Get()) hud->OnChangeSoul(0);
    OnSoulPointComplete();
    if (ControllerCharging* charging = p->ControllerCharging()) charging->OnChangeSP();
    if (RPCS* calls = p->NetworkPlayer()) calls->RequestTransformation(increase);
    if (_animation) _animation->SyncedAnimation(_animation->EnergyAnimation());
    // An answer that never comes (a refusal, a lost connection) must not keep the fighter locked.
    awaitingAnswer_ = true;
    answerWait_ = StartWait(kAnswerTimeout, [this] {
        // The handle is cleared first, so that `GiveUpRequest` does not stop the very wait that is
        // calling it.
        answerWait_ = {};
        GiveUpRequest("the server did not answer the transformation request");
    });
    return true;
}

void ControllerTransformation::GiveUpRequest(const std::string& why) {
    // Reached from the timeout and from an unusable answer; whichever comes first does the work
    // and the other returns here.
    if (!awaitingAnswer_) return;
    awaitingAnswer_ = false;
    if (answerWait_.Valid()) StopWait(answerWait_);
    answerWait_ = {};
    platform::Log::Warning(why, "; the fighter keeps its form");
    PlayerInstance* p = _instance;
    if (!p) return;
    p->OnTransformation = false;
    // The fighter is unlocked and its points return before the button and the charging controller
    // are refreshed, so both work from the restored state.
    p->ChargeSP = soulPointsBeforeRequest_;
    ComputeButton();
    if (ControllerCharging* charging = p->ControllerCharging()) charging->OnChangeSP();
    // A dead or airborne fighter keeps its present animation instead of being put into idle.
    if (p->Grounded && _animation && !p->Dead)
        _animation->SyncedAnimation(_animation->IdleAnimation());
}

const ::TransformationProperty* ControllerTransformation::LevelAt(int position,
                                                                  const char* what) const {
    // Checks the position before it is used as an index, since it comes from the server or a peer.
    // With levels {0, 2, 5}, position 1 names level 2, and position 3 is refused.
    if (position < 0 || position >= static_cast<int>(TransformationData.size())) {
        platform::Log::Warning(what, ": position ", position, " is not one of the ",
                               TransformationData.size(), " owned levels; ignored");
        return nullptr;
    }
    const int level = TransformationData[static_cast<size_t>(position)];
    const ::TransformationProperty* property =
        transformationObject ? transformationObject->GetMultipler(level) : nullptr;
    // An owned level can still be missing from the transformation line, or there may be no line at
    // all. Callers get null in both cases and must leave their state alone.
    if (!property)
        platform::Log::Warning(what, ": level ", level, " is not a level of the fighter's line",
                               "; ignored");
    return property;
}

void ControllerTransformation::ExecuteTransformation(int position) {
    // The answer is looked up before anything changes, so a bad one leaves index, level and look
    // as they were and only ends a pending request.
    const ::TransformationProperty* property = LevelAt(position, "transformation");
    if (!property) {
        GiveUpRequest("the server's transformation answer names no owned level");
        return;
    }
    // The timeout is stopped here, or it would later give back the points of a transformation that
    // took place. Without a pending request the sequence simply starts.
    if (awaitingAnswer_) {
        awaitingAnswer_ = false;
        if (answerWait_.Valid()) StopWait(answerWait_);
        answerWait_ = {};
    }
    // A request has set this already; a transformation that starts without one needs it here.
    if (_instance) _instance->OnTransformation = true;
    transformationIndex = position;
    currentTransformation = TransformationData[static_cast<size_t>(position)];
    transformationProperty = property;
    targetTransformationProperty = property;
    StartSequence();
}

void ControllerTransformation::DirectTransformation(const ::TransformationProperty& property) {
    if (_instance) _instance->OnTransformation = true;
    // Only the target changes; index, level and `transformationProperty` stay for the way back.
    // The address is kept and read later in `LookChange`, so the record has to outlive the
    // sequence.
    targetTransformationProperty = &property;
    StartSequence();
    OnOverrideTransformation = true;
    if (_animation) _animation->SyncedAnimation(_animation->EnergyAnimation());
}

void ControllerTransformation::ResetTransformation() {
    if (_instance) _instance->OnTransformation = true;
    // Back to the look of the owned level, through the same steps as any other change.
    targetTransformationProperty = transformationProperty;
    StartSequence();
    OnOverrideTransformation = false;
    if (_animation) _animation->SyncedAnimation(_animation->EnergyAnimation());
}

// ---- the sequence of the local fighter ----------------------------------------------------------

void ControllerTransformation::StartSequence() {
    // The steps follow each other by waits whose handles are not kept, so the chain is not stopped
    // from outside; instead each step checks the instance again. The whole chain takes
    // `kFirstStep` + `kSecondStep` + `transformationTime`.
    PlayerInstance* p = _instance;
    if (!p) return;
    if (RPCS* calls = p->NetworkPlayer()) calls->OnEnableAura(true);
    DelegateHandler::ExecuteMovementDelagate(Movement::Energy);
    StartWait(kFirstStep, [this] { SecondStep(); });
}

void ControllerTransformation::SecondStep() {
    PlayerInstance* p = _instance;
    // For a fighter that died meanwhile the chain ends here and `FourthStep` does not run;
    // `Dispose` clears the same flag and switches the aura off.
    if (!p || p->Dead) return;
    Shake();
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(SoundManager::kTransformationSound);
    if (ControllerCharging* charging = p->ControllerCharging()) charging->ActiveAura(true);
    AuraSound(true);
    StartWait(kSecondStep, [this] { ThirdStep(); });
}

void ControllerTransformation::ThirdStep() {
    if (!_instance || _instance->Dead) return;
    // Splits the total around the look change: with a time of 2 and a frame of 0.5, the look
    // changes after 0.5 and the rest lasts 1.5.
    transformationEndTime = transformationTime - transformationFrame;
    StartWait(transformationFrame, [this] { LookChange(); });
}

void ControllerTransformation::LookChange() {
    if (!_instance || _instance->Dead) return;
    // The target is read now, not when the sequence started, so the latest one set is shown.
    ApplyLook(targetTransformationProperty);
    if (_animation) _animation->SyncedAnimation(_animation->LastAnimation());
    Shake();
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(SoundManager::kTransformationSound);
    StartWait(transformationEndTime, [this] { FourthStep(); });
}

void ControllerTransformation::FourthStep() {
    PlayerInstance* p = _instance;
    // Death is not checked here, unlike in the steps before: the aura, its sound and the lock have
    // to end even if the fighter died after the look changed.
    if (!p) return;
    if (RPCS* calls = p->NetworkPlayer()) calls->OnEnableAura(false);
    DelegateHandler::ExecuteMovementDelagate(Movement::Idle);
    if (ControllerCharging* charging = p->ControllerCharging()) charging->ActiveAura(false);
    // Cleared before `OnTransformationComplete`, so that its callback and the resumed walking find
    // the fighter free.
    p->OnTransformation = false;
    AuraSound(false);
    OnTransformationComplete();
}

void ControllerTransformation::OnTransformationComplete() {
    // The callback is moved out and the member cleared before the call, so it runs once, and a
    // callback that sets a new one does not have it wiped afterwards.
    if (auto complete = std::move(onTransformationComplete)) {
        onTransformationComplete = nullptr;
        complete();
    }
    // Computed after the callback and before the death check, so the button matches the final
    // index even for a dead fighter.
    ComputeButton();
    PlayerInstance* p = _instance;
    if (!p || p->Dead) return;
    // Held input resumes walking with its own animation; idle follows only without such input, and
    // only on the ground.
    if (ControllerMovement* movement = p->ControllerMovement();
        movement && movement->ResumeFromHeldInput())
        return;
    if (p->Grounded && _animation) _animation->SyncedAnimation(_animation->IdleAnimation());
}

void ControllerTransformation::ApplyLook(const ::TransformationProperty* property) {
    // The property may be null, for instance when the fighter's race has no such line, and is
    // passed on as it is.
    if (_configuration) _configuration->ConfigureOnTransformation(property);
}

void ControllerTransformation::Shake() {
    if (trembleWhenTransformation) shakeCamera();
}

void ControllerTransformation::AuraSound(bool on) {
    SoundManager* sounds = Sounds();
    if (!sounds || !sounds->FxSoundEnabled) return;
    if (GameplayComponents* arena = GameplayComponents::instance.Get()) arena->EnableAuraSound(on);
}

void ControllerTransformation::DisposePlayerMovement() {
    // Ends every action in progress. The checks are independent, so a fighter that is, say, flying
    // and charging has both stopped, and a controller whose action is not running is left alone.
    PlayerInstance* p = _instance;
    if (!p) return;
    if (ControllerFly* flight = p->ControllerFly(); flight && p->Fly()) flight->ExternalStop();
    if (ControllerCharging* charging = p->ControllerCharging(); charging && p->Charging)
        charging->ExternalStopCharge();
    if (ControllerBlock* block = p->ControllerBlock(); block && p->OnBlock) block->StopImmediatly();
    if (ControllerTechnique* technique = p->ControllerTechnique(); technique && p->OnTechnique)
        technique->StopTechniqueImmediately();
    if (ControllerMovement* movement = p->ControllerMovement()) {
        JoystickController* joystick = JoystickController::Instance();
        // Walking can come from a direction button or from the joystick, so either one counts.
        if (p->IsDirectionPressed() || (joystick && joystick->Pressed())) movement->ExternalStop();
    }
    if (ControllerDash* dash = p->ControllerDash(); dash && p->OnDash())
        dash->StopDashInstantly(false);
}

void ControllerTransformation::Dispose() {
    PlayerInstance* p = _instance;
    if (!p) return;
    p->OnTransformation = false;
    // With this flag down, `GiveUpRequest` returns at once, so an abandoned request brings no
    // refund and no idle animation.
    awaitingAnswer_ = false;
    if (ControllerCharging* charging = p->ControllerCharging()) charging->ActiveAura(false);
    if (RPCS* calls = p->NetworkPlayer()) calls->OnEnableAura(false);
    AuraSound(false);
}

bool ControllerTransformation::IsTransformationAvaiable() const {
    return currentTransformation < static_cast<int>(TransformationData.size()) - 1;
}

// ---- copies -------------------------------------------------------------------------------------

void ControllerTransformation::OnProxyTransformation(int position) {
    const ::TransformationProperty* property = LevelAt(position, "a copy's transformation");
    if (!property) return;
    // The index changes at once, while the level and the look wait for `apply`; until then the
    // copy still shows its old form.
    transformationIndex = position;
    auto apply = [this, position, property] {
        currentTransformation = TransformationData[static_cast<size_t>(position)];
        transformationProperty = property;
        targetTransformationProperty = property;
        ApplyLook(property);
    };
    // A newer change replaces one still waiting, or the older look would arrive later and cover
    // it. Direct transformations share this handle, so the rule holds between both kinds.
    if (proxyWait_.Valid()) StopWait(proxyWait_);
    proxyWait_ = {};
    if (IgnoreEffect()) {
        apply();
        return;
    }
    proxyWait_ = StartWait(kProxyDelay, [this, apply] {
        proxyWait_ = {};
        apply();
    });
}

void ControllerTransformation::DirectProxyTransformation(bool on, int id) {
    OnOverrideTransformation = on;
    // Switching off ignores `id` and returns to the look of the owned level; switching on looks
    // the record up in the game settings instead.
    const ::TransformationProperty* property = transformationProperty;
    if (on) {
        StaticComponents* hub = StaticComponents::instance.Get();
        const GameSettings* settings = hub ? hub->gameSettings : nullptr;
        property = settings ? settings->GetDirectTransformation(id) : nullptr;
        if (!property) {
            platform::Log::Warning("TransformationProperty is null: direct transformation ", id);
            return;
        }
    }
    // The owned level's property is not touched, which is what makes the way back possible.
    targetTransformationProperty = property;
    if (proxyWait_.Valid()) StopWait(proxyWait_);
    proxyWait_ = {};
    if (IgnoreEffect()) {
        ApplyLook(property);
        return;
    }
    proxyWait_ = StartWait(kProxyDelay, [this] {
        proxyWait_ = {};
        // Reads the member, not a captured pointer; another proxy change would have stopped this
        // wait before setting its own look.
        ApplyLook(targetTransformationProperty);
    });
}
