/*
 * Runs a fighter's melee combo from the first press until control returns to movement. DoCombat
 * starts a combo or, if one is running, queues the next step; once registered with the update
 * scheduler, EasyUpdate counts the step's timer down. At zero the combo either plays its next step
 * or ends and hands over through NextMovement. UseCombo selects between two modes: the standard
 * one lands its hit at a set moment within the step, the legacy one shows its effects when the
 * step starts. Both share the timer, the one-based step index, the queued-press flag and the last
 * probe result.
 */
#include "fighters/ControllerCombat.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/StandController.h"
#include "match/CameraEffects.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/RPCS.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "records/UserTechnique.h"
#include "techniques/EffectPooling.h"
#include "world/MapController.h"
#include "world/MobController.h"

using platform::Vector2;

namespace {

// Sound effect slots.
constexpr int kHitSound = 1;
constexpr int kMissSound = 2;
constexpr int kMissAtHitMomentSound = 8;

// The probe box: lowered under its origin, 0.4 high.
constexpr float kProbeDrop = 0.15f;
constexpr float kProbeHeight = 0.4f;
constexpr float kProbeWidth = 0.25f;
// Hunt area maps use this narrower probe in place of kProbeWidth.
constexpr float kHuntAreaProbeWidth = 0.2f;
constexpr float kLungeImpulse = 2;

// Null until both the hub and its sound manager exist; callers then stay silent.
SoundManager* Sounds() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->soundManager : nullptr;
}

void PlaySound(int slot) {
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(slot);
}

// False when the hub or the network client is absent, so hits are then treated as in a match.
bool OnLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

}  // namespace

// Read afresh at each use. Without an arena the standard mode applies.
bool ControllerCombat::UseCombo() const {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return !arena || !arena->GameStyle.legacyCombat;
}

// The parameter is ignored, since the mode comes from the arena's game style; only the probe width
// is set here.
void ControllerCombat::Init(bool /*legacyMode*/) {
    MapController* map = MapController::instance.Get();
    distanceToHitOpponent = map && map->huntArea ? kHuntAreaProbeWidth : kProbeWidth;
}

// Sweeps a box ahead of the fighter over meleeDistance. With the origin at height 1 the box is
// centred at 0.85 and spans 0.65 to 1.05.
std::optional<RaycastData> ControllerCombat::GetHitInfo() const {
    // An empty combat mask hits nothing (a query mask of 0 would mean the default layers).
    if (!raycastObject || !_instance || _instance->CombatLayer() == 0) return std::nullopt;
    platform::Vector3 origin = raycastObject->Position();
    ::ControllerTransform* facing = _instance->ControllerTransform();
    // Anything but a negative direction probes to the right, including a missing transform
    // controller.
    float direction = facing && facing->Direction() < 0 ? -1.f : 1.f;
    platform::RaycastHit2D hit = platform::Physics2D::BoxCast(
        {origin.x, origin.y - kProbeDrop}, {distanceToHitOpponent, kProbeHeight}, 0, {direction, 0},
        meleeDistance, _instance->CombatLayer(), _instance->gameObject);
    if (!hit) return std::nullopt;
    return RaycastData(true, hit.point, hit.Tag(), hit.gameObject);
}

bool ControllerCombat::HitPlayer() {
    // The stored probe is enough; a new one is cast only when the last found nothing.
    return hitInfo.has_value() || GetHitInfo().has_value();
}

void ControllerCombat::DoCombat() {
    if (!_instance) return;
    // The first press starts the combo. Later presses only set the flag that is read when the
    // step's time runs out.
    if (!_instance->OnCombat) {
        InitializeCombat();
        return;
    }
    // The timer counts down from totalTime, so a press at any point of the running step is
    // accepted. Several presses still queue one step.
    if (currentMeleeProperty && timer <= currentMeleeProperty->clientVariables.totalTime)
        combatSequence = true;
}

StandController* ControllerCombat::Stand() const {
    // Null unless the configuration exists and has its stand enabled, so fighters without a stand
    // skip all stand handling.
    const PlayerConfiguration* configuration = _instance ? _instance->Configuration() : nullptr;
    return configuration && configuration->standEnabled ? configuration->StandController.Get()
                                                        : nullptr;
}

// The stand steps ahead of the fighter for a move, and the copies see it there.
void ControllerCombat::StandOnMelee(bool intro) {
    StandController* stand = Stand();
    if (!stand) return;
    stand->OnMelee(intro);
    RPCS* rpcs = _instance->NetworkPlayer();
    // The intro sends the forward position. The other call sends the stand back to rest and puts
    // it in its "I1" animation.
    if (intro) {
        if (rpcs) rpcs->SetStandPos(kStandMeleePosition);
        return;
    }
    if (rpcs) rpcs->SetStandPos(kStandRestPosition);
    stand->SetAnimation("I1");
}

// The index is one-based: 1 selects the first entry. The pointer refers into MeleeData, so it must
// not be kept across a change of the list.
const ComboProperty* ControllerCombat::StepAtIndex() {
    if (MeleeData.empty()) return nullptr;
    // A companion's longer list swapped back for a shorter one can leave the index past the end.
    if (combatIndex < 1 || combatIndex > static_cast<int>(MeleeData.size())) combatIndex = 1;
    return &MeleeData[static_cast<size_t>(combatIndex - 1)];
}

void ControllerCombat::AdvanceIndex() {
    // Wraps at the end: with three steps the index runs 1, 2, 3, 1.
    combatIndex = combatIndex < static_cast<int>(MeleeData.size()) ? combatIndex + 1 : 1;
}

void ControllerCombat::InitializeCombat() {
    // A first step must already be recorded, because its flags are read below. Returning here
    // leaves OnCombat false, so the next press tries again.
    if (MeleeData.empty() || !currentMeleeProperty) {
        platform::Log::Error("melee: the fighter has no combo steps");
        return;
    }
    _instance->OnCombat = true;
    // Probed before the lunge, which is made only when nothing is within reach.
    hitInfo = GetHitInfo();
    // From here the scheduler drives the combo through EasyUpdate.
    Register();
    if (UseCombo()) {
        // The flags of the step recorded last, not of the one about to start.
        const ComboClientVariables& flags = currentMeleeProperty->clientVariables;
        ::ControllerMovement* movement = _instance->ControllerMovement();
        ::ControllerRigidbody* body = _instance->ControllerRigidbody();
        if (flags.stopMovement && movement) movement->ExternalStop();
        if (!hitInfo && flags.moveOnCombo) {
            if (!_instance->Grounded) {
                // In the air the running movement is removed and the horizontal speed cleared, so
                // the lunge starts from rest and does not add to it.
                if (movement) movement->DeRegisterMovement();
                if (body) body->ResetVelocityX();
            }
            // No lunge when a stand does the reaching or when the fighter already touches a wall.
            if (body && !Stand() && !_instance->IsTouchingWall())
                body->AddHorizontalForce(kLungeImpulse);
        }
        ExecuteMelee();
        return;
    }
    // The legacy start: configure, record and send, then show effects. The index does not move in
    // between, so the animation played and the one sent are of the same step.
    if (::ControllerAttributes* attributes = _instance->Attributes()) attributes->OnCombat(true);
    ConfigureMelee();
    ExecuteLegacyCombo();
    LegacyProbeEffects();
}

void ControllerCombat::LegacyProbeEffects() {
    if (hitInfo) {
        if (EffectPooling* pool = EffectPooling::instance()) {
            ::ControllerTransform* facing = _instance->ControllerTransform();
            // Placed where the probe hit, unlike the standard mode, which uses the step's own
            // effect position.
            pool->RequestRandomEffect(EffectType::Combat, hitInfo->atPosition,
                                      static_cast<float>(facing ? facing->Direction() : 1));
        }
        PlaySound(kHitSound);
    } else {
        PlaySound(kMissSound);
    }
}

void ControllerCombat::ExecuteMelee() {
    const ComboProperty* step = StepAtIndex();
    if (!step) return;
    // A copy, so the running step keeps its values even if the list is swapped before its hit
    // moment.
    currentMeleeProperty = *step;
    SendEnableCollider(step->animationHash);
    // Not synchronised: the copies play it from "EnableCollider".
    if (::ControllerAnimation* animation = _instance->Animation())
        animation->UpdateAnimation(step->animationHash);
    StandOnMelee(true);
    timer = step->clientVariables.totalTime;
    // Already points to the following step while this one plays; the next queued press needs only
    // another call here.
    AdvanceIndex();
}

// The local half of a legacy step: timer, animation and stand. ExecuteLegacyCombo records the step
// and sends it.
void ControllerCombat::ConfigureMelee() {
    const ComboProperty* step = StepAtIndex();
    if (!step) return;
    timer = step->clientVariables.totalTime;
    if (::ControllerAnimation* animation = _instance->Animation())
        animation->UpdateAnimation(step->animationHash);
    StandOnMelee(true);
}

void ControllerCombat::ExecuteLegacyCombo() {
    const ComboProperty* step = StepAtIndex();
    if (!step) return;
    currentMeleeProperty = *step;
    SendEnableCollider(step->animationHash);
}

void ControllerCombat::EasyUpdate() {
    if (!_instance) return;
    // A dead fighter's combo ends where it stands; the death takes the fighter over.
    if (_instance->Dead) {
        // Skips NextMovement, so no idle or movement animation replaces the death.
        StopCombatImmediatly();
        return;
    }
    if (UseCombo())
        UpdateCombo();
    else
        UpdateLegacy();
}

void ControllerCombat::UpdateCombo() {
    timer -= platform::Time::DeltaTime();
    // Tested before the hit moment, so a frame long enough to use up the step ends it without a
    // hit.
    if (timer <= 0) {
        CheckCombatSequence();
        return;
    }
    // hitAtTime is time left, not time passed. With totalTime 0.5 and hitAtTime 0.3 the hit lands
    // about 0.2 seconds into the step, and showHitEffect keeps it to once per step.
    if (currentMeleeProperty && timer <= currentMeleeProperty->clientVariables.hitAtTime &&
        !showHitEffect)
        HitMoment();
}

void ControllerCombat::HitMoment() {
    showHitEffect = true;
    // Probed again, because the target may have come into reach or left it since the step began.
    hitInfo = GetHitInfo();
    if (::ControllerRigidbody* body = _instance->ControllerRigidbody()) {
        // On the ground the body is made kinematic; in the air only its horizontal speed is
        // removed, so the fall goes on.
        if (_instance->Grounded)
            body->ForceKinemactic();
        else
            body->ResetVelocityX();
    }
    if (!hitInfo) {
        PlaySound(kMissAtHitMomentSound);
        return;
    }
    // Mobs take their damage from here. For other targets this method only plays effects; the
    // victim's client detects and reports the blow.
    if (hitInfo->hitTag == "Mob") {
        if (platform::GameObject* mob = hitInfo->HitObject())
            if (auto* controller = mob->GetComponent<MobController>())
                controller->DoDamage(kMobDamage);
    } else if (OnLobby() && hitInfo->hitTag == "Proxy") {
        // Another player in the walkable lobby: no effect, no sound, no energy.
        return;
    }
    ::ControllerTransform* facing = _instance->ControllerTransform();
    float direction = static_cast<float>(facing ? facing->Direction() : 1);
    // Must be set by now; UpdateCombo tests it before calling.
    const ComboProperty& step = *currentMeleeProperty;
    platform::Vector3 at = _instance->transform->Position();
    // Only the horizontal offset is mirrored. At x = 2 with an offset of 0.5, a fighter facing
    // left shows the effect at 1.5.
    Vector2 position{at.x + step.effectConfig.effectPosition.x * direction,
                     at.y + step.effectConfig.effectPosition.y};
    if (SoundManager* sounds = Sounds()) sounds->PlaySound(step.soundEffect);
    if (GameplayComponents* arena = GameplayComponents::instance.Get()) {
        if (GameplayUI* ui = arena->MatchUI.Get()) ui->OnMelee();
        if (CameraEffects* effects = arena->CameraFX.Get()) effects->OnMelee();
    }
    if (EffectPooling* pool = EffectPooling::instance())
        pool->RequestRandomEffect(EffectType::Combat, position, direction);
    if (::ControllerCharging* charging = _instance->ControllerCharging()) charging->OnMelee();
}

void ControllerCombat::CheckCombatSequence() {
    if (_instance->Dead) return;
    hitInfo = GetHitInfo();
    // The combo goes on only if a press was queued and a target is still in reach; a queued press
    // against empty air ends it.
    if (hitInfo && combatSequence)
        OnCombatSequence();
    else
        FinishCombat();
}

void ControllerCombat::OnCombatSequence() {
    // Used up here, so every further step needs a press of its own.
    combatSequence = false;
    if (UseCombo()) {
        // Arms the hit moment again before the next step starts.
        showHitEffect = false;
        ExecuteMelee();
        return;
    }
    // Legacy steps advance the index when the next one starts, not when the current one plays;
    // ComboSequence then sends the step at this same index.
    AdvanceIndex();
    ConfigureMelee();
}

// There is no separate hit moment in this mode, so only the end of the step matters.
void ControllerCombat::UpdateLegacy() {
    timer -= platform::Time::DeltaTime();
    if (timer <= 0) ComboSequence();
}

void ControllerCombat::ComboSequence() {
    // The press alone carries a legacy combo on. The probe below decides only which effects are
    // shown.
    if (!combatSequence) {
        ResetCombat();
        return;
    }
    hitInfo = GetHitInfo();
    LegacyProbeEffects();
    OnCombatSequence();
    ExecuteLegacyCombo();
}

void ControllerCombat::FinishCombat() {
    // The next combo starts from the first step again.
    combatIndex = 1;
    Unregister();
    combatSequence = false;
    showHitEffect = false;
    _instance->OnCombat = false;
    SendDisableCollider();
    // Comes last, with OnCombat already false, because it may start a block or a movement.
    NextMovement();
}

void ControllerCombat::ResetCombat() {
    SendDisableCollider();
    Unregister();
    _instance->OnCombat = false;
    combatIndex = 1;
    // Refills the timer from the first step, so no spent time is carried over.
    if (!MeleeData.empty()) timer = MeleeData.front().clientVariables.totalTime;
    if (::ControllerAttributes* attributes = _instance->Attributes()) attributes->OnCombat(false);
    NextMovement();
}

void ControllerCombat::NextMovement() {
    StandOnMelee(false);
    // A held block comes first, then held movement input, and idle or falling only if neither
    // takes over. A block that is refused lets the search go on.
    if (_instance->IsBlockButtonPressed)
        if (::ControllerBlock* block = _instance->ControllerBlock(); block && block->OnBlock())
            return;
    if (::ControllerMovement* movement = _instance->ControllerMovement())
        if (movement->ResumeFromHeldInput()) return;
    ::ControllerRigidbody* body = _instance->ControllerRigidbody();
    ::ControllerAnimation* animation = _instance->Animation();
    if (_instance->Grounded) {
        if (body) body->ForceKinemactic();
        if (animation) animation->SyncedAnimation(animation->IdleAnimation());
    } else {
        if (body) {
            // Undoes the kinematic state, so that gravity acts on an airborne fighter again.
            body->SetKinematic(false);
            body->ResetVelocityX();
        }
        if (animation) animation->SyncedAnimation("J2");
    }
}

// Ends the combo without choosing what follows: the stand, the animation and the movement are left
// to whatever interrupted it.
void ControllerCombat::StopCombatImmediatly() {
    if (!_instance) return;
    Unregister();
    _instance->OnCombat = false;
    combatIndex = 1;
    if (UseCombo()) {
        combatSequence = false;
        showHitEffect = false;
        return;
    }
    if (!MeleeData.empty()) timer = MeleeData.front().clientVariables.totalTime;
    if (::ControllerAttributes* attributes = _instance->Attributes()) attributes->OnCombat(false);
}

void ControllerCombat::OverrideCombos(const std::vector<ComboProperty>* list) {
    // A list installs a companion's steps; null brings back the fighter's own.
    if (list) {
        combatIndex = 1;
        // Saved on the first swap only. Going from one companion's list straight to another's must
        // not store the first companion's steps as the default.
        if (!hasDefaultMeleeData) {
            defaultMeleeData = MeleeData;
            hasDefaultMeleeData = true;
        }
        MeleeData = *list;
        return;
    }
    // Restoring without an earlier override changes nothing, not even the reach.
    if (!hasDefaultMeleeData) return;
    MeleeData = std::move(defaultMeleeData);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    defaultMeleeData.clear();
    hasDefaultMeleeData = false;
    // The companion's reach goes with its steps.
    meleeDistance = BASE_MELEE_DISTANCE;
    combatIndex = 1;
}

void ControllerCombat::OverrideMeleeDistance(float amount) {
    // Stays in force until OverrideCombos puts the default list back, which also resets the reach.
    meleeDistance = amount;
}

void ControllerCombat::Register() {
    if (registred_) return;
    if (::ControllerUpdate* scheduler = _instance->ControllerUpdate()) {
        scheduler->InsertUpdate(this);
        // Set only when a scheduler took the registration, so a later call can try again. The flag
        // also prevents a double insertion.
        registred_ = true;
    }
}

void ControllerCombat::Unregister() {
    if (!registred_) return;
    // Cleared even if the scheduler is gone, so that a later combo can register anew.
    registred_ = false;
    if (::ControllerUpdate* scheduler = _instance->ControllerUpdate())
        scheduler->RemoveUpdate(this);
}

void ControllerCombat::SendEnableCollider(const std::string& hash) {
    // The hash names the step's animation. Without a network player the step stays local.
    if (RPCS* rpcs = _instance->NetworkPlayer()) rpcs->EnableCollider(hash);
}

void ControllerCombat::SendDisableCollider() {
    if (RPCS* rpcs = _instance->NetworkPlayer()) rpcs->DisableCollider();
}
