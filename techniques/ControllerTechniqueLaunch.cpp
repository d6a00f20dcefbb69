/*
 * Turns a cast request into shots for three launch shapes: a single shot, several at once, or a
 * wave released one after another. Each request picks looks, works out positions, can move them
 * onto the floor below and can reject those that overlap a wall, then stores the survivors as
 * launch records. The single request fills userTechniqueData, while the other two fill
 * localTechniqueData and leave the last kept record in userTechniqueData. From there timers take
 * over through TechniqueDelay or CastWait, and a wave steps itself from one index to the next. The
 * rest lends the cast a rotation pivot, a helper and an effect, and gives them back.
 */
#include "techniques/ControllerTechnique.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "appearance/OutfitComponent.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "fighters/JoystickController.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/RPCS.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/PhysicsLayer.h"
#include "techniques/CharacterHelper.h"
#include "techniques/PivotPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniqueEvent.h"
#include "techniques/TechniqueInputCallback.h"
#include "techniques/TechniquePooling.h"
#include "world/DelegateHandler.h"

using platform::Vector2;

namespace {

float Sum(const std::vector<TechniqueAnimation>& chain) {
    return TotalTime(chain);
}

}  // namespace

// ---- launches
// ------------------------------------------------------------------------------------

Vector2 ControllerTechnique::GetWorldPosition(Vector2 offset, Vector2 userPosition,
                                              int direction) const {
    return TechniquePooling::TechniquePosition(offset, userPosition, static_cast<float>(direction));
}

// Looks straight down from the given point. A true result only means that something was hit, so
// callers must also check deadly. The hit point is written on success alone, while deadly is reset
// on every call.
bool ControllerTechnique::ProbeFloor(Vector2 from, Vector2& hit, bool& deadly) const {
    const TechniqueCommunSettings& commun = Settings().communSettings;
    deadly = false;
    // Mask 0 names no layer, so there is no floor to find.
    if (commun.layerMask == 0) return false;
    platform::RaycastHit2D found = platform::Physics2D::Raycast(
        from, {0, -1}, commun.raycastDistance, commun.layerMask, _instance->gameObject);
    if (!found) return false;
    // A hit on the death layer still counts as found, which lets callers tell a deadly floor from
    // no floor.
    deadly = found.layer == LayerNumber(Layer::Death);
    hit = found.point;
    return true;
}

// Returns true when the technique's collider would overlap nothing in the mask at the target
// point; the fighter's own object is handed to the query as well.
bool ControllerTechnique::CheckUserPosition(Vector2 targetPosition, int direction,
                                            const TechniqueProperty& property) const {
    uint32_t mask = Settings().communSettings.layerMask;
    // With no layer to collide with, every position is free. ProbeFloor answers the same empty
    // mask with false, because there it means no floor.
    if (mask == 0) return true;
    const ColliderProperties& collider = property.collider;
    if (collider.type == ColliderType::Box) {
        if (platform::Physics2D::OverlapBox(targetPosition, collider.boxCollider.size, 0, mask,
                                            _instance->gameObject)) {
            platform::Log::Info("Error: Box. At: ", targetPosition.x, ", ", targetPosition.y);
            return false;
        }
        return true;
    }
    // The circle's offset follows the direction: an offset of 0.5 with direction -1 tests a centre
    // 0.5 to the left of the target. The box above is tested centred on the target itself.
    Vector2 centre =
        targetPosition + Vector2{collider.circleCollider.offset.x * static_cast<float>(direction),
                                 collider.circleCollider.offset.y};
    if (platform::Physics2D::OverlapCircle(centre, collider.circleCollider.radius, mask,
                                           _instance->gameObject)) {
        platform::Log::Info("Error on Circle Collider");
        return false;
    }
    return true;
}

// The random part is added before mirroring, so it flips along with the base movement: 5 plus a
// draw of 1 with direction -1 gives -6.
Vector2 ControllerTechnique::GetTechniqueMovement(const TechniqueMovementSettings& movement,
                                                  int userDirection, bool useJoystickAngle) const {
    Vector2 direction = movement.moveDirection;
    if (movement.randomX.enabled)
        direction.x += platform::Random::Range(movement.randomX.min, movement.randomX.max);
    if (movement.randomY.enabled)
        direction.y += platform::Random::Range(movement.randomY.min, movement.randomY.max);
    // Joystick casts drop the configured movement and the draws above and go along the facing
    // axis, (1, 0) or (-1, 0). Their angle travels separately in the launch record.
    if (useJoystickAngle) return {static_cast<float>(userDirection), 0};
    if (movement.usePlayerDirection) direction.x *= static_cast<float>(userDirection);
    return direction;
}

// Callers copy propertyReference, propertyIndex and alternativeColor into their records after this
// call. With randomize on, the multiple and wave requests therefore call it again for each shot,
// and otherwise once for the whole cast.
void ControllerTechnique::ChooseLooks() {
    GetTechniqueProperty();
    alternativeColor = GetTechniqueAlternativeColor();
    techniqueColor = GetTechniqueColor();
}

// The order matters: facing is settled first, then position, then rotation, and only then is the
// record built from all of them. The early returns leave before any animation or timer has
// started.
void ControllerTechnique::RequestSingleTechnique() {
    const TechniqueSettings& settings = Settings();
    const TechniqueInstantiateSettings& instantiate = settings.instantiateSettings;
    const TechniqueRenderer& renderer = settings.techniqueRenderer;
    ::ControllerTransform* body = _instance->ControllerTransform();

    techniqueAnimationIndex = 0;
    ChooseLooks();
    colorObject = ControllerAttributes::GetColorObject(techniqueColor);
    // The turn happens before targetDirection and facing are read, so both use what Facing()
    // reports after it.
    if ((technique.FlipPlayer || instantiate.flipPlayer) && body) body->Flip(-Facing());
    targetDirection = instantiate.usePlayerDirection ? Facing() : instantiate.targetDirection;

    Vector2 point =
        GetWorldPosition(instantiate.instantiateOffset, FighterPosition(), targetDirection);
    if (settings.communSettings.targetFloor) {
        Vector2 hit;
        bool deadly = false;
        // A single cast needs a floor that is not deadly; either failure ends the whole cast,
        // since there is no other shot to fall back on.
        if (!ProbeFloor(point, hit, deadly) || deadly) {
            if (deadly) platform::Log::Info("Hit death");
            RequestFinishTechnique(false);
            return;
        }
        // The hit point lies on the surface, so the collider's floor offset is added to place the
        // shot relative to it.
        point = hit + Vector2{0, propertyReference->collider.FloorOffset()};
    }
    if (specialPivot) specialPivot->SetPosition({point.x, point.y, 0});
    if (settings.colliderSettings.destroyOnHitWall &&
        !CheckUserPosition(point, targetDirection, *propertyReference)) {
        FinishSpecial();
        platform::Log::Info("Cant execut on wall");
        return;
    }
    // Points into the settings rather than at a copy. It has to be set, with the index back at 0,
    // before CheckForNextAnimation runs below.
    techniqueAnimationData = &renderer.animationSettings.IntroAnimation;

    float angle = 0;
    int facing = Facing();
    Vector2 offset = instantiate.instantiateOffset;
    if (renderer.rotateBeforeExecute) {
        // The pivot sits at the launch offset in the fighter's local space, mirrored by facing.
        // With angle 30 and facing -1 the pivot turns by -30, while the network message and the
        // record keep 30 and carry the direction beside it.
        Vector2 local{offset.x * static_cast<float>(facing), offset.y};
        angle = renderer.rotateBeforeExecuteAngle;
        RequestPivot(local, angle * static_cast<float>(facing));
        // Sent after RequestPivot, which may release an older pivot and send ResetRotation. In the
        // reverse order that reset would follow the new rotation.
        if (RPCS* rpcs = Network()) rpcs->SyncRotation(local, angle, facing);
    } else if (renderer.rotateByJoystickAngle) {
        // Without a joystick in the scene the cast aims straight ahead.
        JoystickController* joystick = JoystickController::Instance();
        float aim = AimAngle(joystick ? joystick->GetAngle() : 0);
        Vector2 local;
        // On the ground the aim is ignored: local and angle stay zero, so the pivot is still taken
        // but leaves the fighter upright.
        if (!_instance->Grounded) {
            local = {offset.x * static_cast<float>(facing), offset.y};
            angle = aim;
        }
        ShowHelper();
        RequestPivot(local, angle * static_cast<float>(facing));
        if (RPCS* rpcs = Network()) rpcs->SyncRotation(local, angle, facing);
    } else {
        ShowHelper();
    }

    moveDirection = GetTechniqueMovement(settings.movementSettings, targetDirection,
                                         renderer.rotateByJoystickAngle);
    // Built last because it gathers the point, look, movement and angle chosen above, including an
    // angle of 0 when no rotation applies.
    userTechniqueData =
        UserTechniqueData(point, technique.Settings, propertyReference, propertyIndex,
                          alternativeColor, moveDirection, targetDirection, angle, colorObject);
    CheckForNextAnimation(nullptr);
    float windUp = renderer.GetExecuteTime();
    OnExecuteTechnique();
    // A plain cast fires once the wind-up has passed. A charged one waits the same time, then
    // enters the charge phase, and its launch is left to the event registered below.
    if (!settings.techniqueOptions.ChargeTechnique) {
        TechniqueDelay(windUp, false);
        return;
    }
    // Registered before charging begins, so the consumption reset is already in the finish list
    // however early the cast ends after this point.
    onFinishTechniqueAdditionalEvents.push_back([this] { ResetTechniqueConsumption(); });
    techniqueEvent.emplace_back(settings.id, [this] {
        // Settings are fetched again because this runs later and captures only the object. The
        // result must stay a reference: its address is kept in techniqueAnimationData, and a local
        // copy would be gone when the lambda returns.
        const auto& additional =
            Settings().techniqueRenderer.animationSettings.AdditionalIntroAnimation;
        techniqueAnimationData = &additional;
        techniqueAnimationIndex = 0;
        CheckForNextAnimation([this] { InitializeTechniqueConsumption(); });
        // The launch delay covers the whole additional chain, not just its first animation.
        TechniqueDelay(Sum(additional), false);
    });
    CastWait(windUp, [this] { InitializeChargeTechnique(); });
}

// Works in passes: place every entry, adjust or drop entries by floor, then turn the rest into
// records. All of them share one animation and one delay.
void ControllerTechnique::RequestMultipleTechnique() {
    const TechniqueSettings& settings = Settings();
    const TechniqueRenderer& renderer = settings.techniqueRenderer;
    localTechniqueData.clear();
    localPos.clear();
    if (!renderer.randomize) ChooseLooks();

    std::vector<MultipleTechniqueData> entries;
    Vector2 position = FighterPosition();
    for (const TechniqueInstantiateParam& param : settings.multipleSettings.data) {
        if (renderer.randomize) ChooseLooks();
        // Direction 1 is passed whatever the fighter's facing, so these offsets are not mirrored.
        // The entry keeps a pointer to param, which is why the loop must iterate by reference.
        entries.emplace_back(GetWorldPosition(param.offset, position, 1), &param, propertyReference,
                             propertyIndex, alternativeColor);
    }
    if (settings.communSettings.targetFloor) {
        // Walks backwards so that erasing does not skip entries: removing index 2 of 4 moves entry
        // 3 into its slot, and that one was already checked. The test before the decrement also
        // handles an empty list without wrapping the unsigned index.
        for (size_t i = entries.size(); i-- > 0;) {
            Vector2 hit;
            bool deadly = false;
            bool found = ProbeFloor(entries[i].Position, hit, deadly);
            // Only a deadly floor removes an entry. One with no floor beneath it keeps its
            // original position, unlike in the wave request, where it is dropped.
            if (found && deadly)
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            else if (found)
                entries[i].Position =
                    hit + Vector2{0, entries[i].TechniqueProperty->collider.FloorOffset()};
        }
    }
    for (const MultipleTechniqueData& entry : entries) {
        const TechniqueInstantiateParam& param = *entry.InstantiateParam;
        if (settings.colliderSettings.destroyOnHitWall &&
            !CheckUserPosition(entry.Position, param.overrideDirection, *propertyReference))
            continue;
        UserTechniqueData record(
            entry.Position, technique.Settings, entry.TechniqueProperty,
            entry.TechniquePropertyIndex, entry.ColorIndex,
            GetTechniqueMovement(param.movementSettings, param.overrideDirection, false),
            param.overrideDirection, 0, userTechniqueData.colorObject);
        KeepRecord(std::move(record));
    }
    if (EndWithoutRecords()) return;
    OnExecuteTechnique();
    UpdateAnimation(renderer.animationSettings.AnimationData);
    SyncAnimation(renderer.animationSettings.AnimationData);
    TechniqueDelay(settings.timeToExecute, true);
}

// The list receives a copy first, then the original is moved into userTechniqueData; swapping the
// two steps would store a moved-from record. Since new records read colorObject from
// userTechniqueData, that value carries on from one to the next.
void ControllerTechnique::KeepRecord(UserTechniqueData record) {
    localTechniqueData.push_back(record);
    userTechniqueData = std::move(record);
}

// True means the cast has already been finished and the caller must return at once. For waves this
// also keeps InitializeWave(0) from indexing an empty list.
bool ControllerTechnique::EndWithoutRecords() {
    if (!localTechniqueData.empty()) return false;
    platform::Log::Info("no data");
    RequestFinishTechnique(false);
    return true;
}

// Adds one run of wave.count positions to localPos in the given direction. The interlayer form
// expects the opposite run to be there already.
void ControllerTechnique::CalculeWavePosition(int direction, bool interLayer) {
    const TechniqueSettings& settings = Settings();
    const TechniqueWaveSettings& wave = settings.waveSettings;
    const RandomAxis& randomY = settings.instantiateSettings.randomY;
    Vector2 offset = settings.instantiateSettings.instantiateOffset;
    Vector2 position = FighterPosition();
    for (int i = 0; i < wave.count; ++i) {
        // The draw replaces the vertical offset instead of adding to it, so the heights do not
        // drift from shot to shot.
        if (randomY.enabled) offset.y = platform::Random::Range(randomY.min, randomY.max);
        Vector2 point = GetWorldPosition(
            offset + wave.offset + wave.distanceBetweenFrames * static_cast<float>(i), position,
            direction);
        if (settings.techniqueRenderer.randomize) ChooseLooks();
        BaseTechniqueData data(propertyReference, propertyIndex, point, direction,
                               alternativeColor);
        // Alternates the two runs. With F0 F1 F2 present, M0 goes in at 0, M1 at 2 and M2 at 4,
        // giving M0 F0 M1 F1 M2 F2; each insertion shifts the remaining F entries right by one.
        auto at = static_cast<size_t>(2 * i);
        if (interLayer && at < localPos.size())
            localPos.insert(localPos.begin() + static_cast<std::ptrdiff_t>(at), data);
        else
            localPos.push_back(data);
    }
}

// Prepares the full firing order up front; the timed steps afterwards just walk localTechniqueData
// by index, so the list must not change while the wave runs.
void ControllerTechnique::RequestWaveTechnique() {
    const TechniqueSettings& settings = Settings();
    const TechniqueWaveSettings& wave = settings.waveSettings;
    localTechniqueData.clear();
    localPos.clear();
    if (!settings.techniqueRenderer.randomize) ChooseLooks();

    int facing = Facing();
    CalculeWavePosition(facing, false);
    if (wave.internalSettings.ForceMirror)
        CalculeWavePosition(-facing, wave.internalSettings.InterLayer);
    if (settings.communSettings.targetFloor) {
        for (size_t i = localPos.size(); i-- > 0;) {
            Vector2 hit;
            bool deadly = false;
            if (!ProbeFloor(localPos[i].Position, hit, deadly) || deadly)
                localPos.erase(localPos.begin() + static_cast<std::ptrdiff_t>(i));
            else
                localPos[i].Position = hit + Vector2{0, propertyReference->collider.FloorOffset()};
        }
    }
    for (const BaseTechniqueData& position : localPos) {
        // Waves run the wall test whether or not destroyOnHitWall is set, and a blocked position
        // is skipped without ending the cast.
        if (!CheckUserPosition(position.Position, position.Direction, *propertyReference)) continue;
        UserTechniqueData record(position.Position, technique.Settings, position.Property,
                                 position.TechniquePropertyIndex, position.ColorIndex,
                                 GetTechniqueMovement(settings.movementSettings, facing, false),
                                 position.Direction, 0, userTechniqueData.colorObject);
        KeepRecord(std::move(record));
    }
    if (EndWithoutRecords()) return;
    // Shuffle takes precedence: when both options are on, the reversal is not applied.
    if (wave.internalSettings.Shuffle) {
        for (size_t n = localTechniqueData.size(); n >= 2; --n) {
            // Picks from the first n records and swaps the pick to the end of that range, which
            // then shrinks by one. It relies on the integer Range leaving out its upper bound,
            // since k equal to the list size would be out of bounds.
            auto k = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(n)));
            std::swap(localTechniqueData[k], localTechniqueData[n - 1]);
        }
    } else if (wave.internalSettings.ReverseDirection) {
        std::reverse(localTechniqueData.begin(), localTechniqueData.end());
    }
    if (wave.useIntroAnimation) {
        const TechniqueAnimation& intro =
            settings.techniqueRenderer.animationSettings.AnimationData;
        UpdateAnimation(intro);
        SyncAnimation(intro);
        // The fighter can die during the intro, so the check is made when the wait ends and not
        // when it is started.
        CastWait(intro.Time, [this] {
            if (!_instance->Dead) InitializeWave(0);
        });
    } else {
        InitializeWave(0);
    }
    OnExecuteTechnique();
}

// One step of the wave loop. CalculeWaveInteraction must come first because it sets the
// delayReference used for the wait; PreExecuteWaveTechnique then fires and calls back here with
// index + 1 until the last record.
void ControllerTechnique::InitializeWave(int index) {
    CalculeWaveInteraction(index);
    CastWait(delayReference, [this, index] {
        if (!_instance->Dead) PreExecuteWaveTechnique(index);
    });
}

void ControllerTechnique::CalculeWaveInteraction(int index) {
    const TechniqueSettings& settings = Settings();
    const TechniqueWaveSettings& wave = settings.waveSettings;
    // The size is converted to int before subtracting, so the comparison is signed. With three
    // records, index 2 is the last.
    onLastInteraction = index >= static_cast<int>(localTechniqueData.size()) - 1;
    userTechniqueData = localTechniqueData[static_cast<size_t>(index)];
    // A per-index animation wins if one exists for this shot; otherwise the step falls back to the
    // looping animation or to a plain delay.
    if (wave.overrideAnimation && wave.GetAnimationHash(index)) {
        const TechniqueAnimation& animation = *wave.GetAnimationHash(index);
        overrideTechniqueData = &animation;
        ::ControllerTransform* body = _instance->ControllerTransform();
        // Flips, and tells the network, only when the fighter is not already turned towards this
        // shot, as can happen with mirrored waves.
        if (wave.internalSettings.FlipToDirection && body &&
            body->Direction() != userTechniqueData.Direction) {
            body->Flip(userTechniqueData.Direction);
            if (RPCS* rpcs = Network()) rpcs->OnFlip(userTechniqueData.Direction);
        }
        UpdateAnimation(animation);
        SyncAnimation(animation);
        // An override sets the pace with its own duration instead of delayBetweenFrames.
        delayReference = animation.Time;
    } else if (wave.loopAnimation) {
        const TechniqueAnimation& animation =
            settings.techniqueRenderer.animationSettings.AnimationData;
        UpdateAnimation(animation);
        SyncAnimation(animation);
        delayReference = wave.delayBetweenFrames;
    } else {
        delayReference = wave.delayBetweenFrames;
    }
}

void ControllerTechnique::PreExecuteWaveTechnique(int index) {
    // The wave's shots are out: the fighter is no longer shielded by its cast.
    _instance->onTechniqueAnimation = false;
    // Fires before moving on, because InitializeWave(index + 1) overwrites userTechniqueData and
    // onLastInteraction, and the branch below still needs this shot's flag.
    InstantiateTechnique(localTechniqueData[static_cast<size_t>(index)]);
    if (onLastInteraction)
        RequestFinishTechnique(false);
    else
        InitializeWave(index + 1);
}

// ---- rotation pivot
// ------------------------------------------------------------------------------

void ControllerTechnique::RequestPivot(Vector2 localPosition, float rotation) {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    PivotPooling* pivots = arena ? arena->PivotPooling.Get() : nullptr;
    if (!pivots) {
        platform::Log::Warning("technique: the arena has no rotation points; the cast aims ahead");
        return;
    }
    // A pivot still held (a step that ended without its release) goes back first.
    DisablePivot();
    CustomPivot* pivot = pivots->RequestPivot(localPosition, _instance->transform);
    // The pivot is levelled before the renderer is attached with its world pose kept, and turned
    // only afterwards. Turning it first would leave the renderer visibly unrotated, as the
    // attachment would preserve its upright pose.
    pivot->Pivot()->SetLocalRotationZ(0);
    userPivot = pivot;
    if (::ControllerTransform* body = _instance->ControllerTransform())
        if (body->rendererObject) body->rendererObject->SetParent(pivot->Pivot(), true);
    pivot->Pivot()->SetLocalRotationZ(rotation);
}

// Does nothing when no pivot is held, so repeated calls send no extra ResetRotation.
void ControllerTechnique::DisablePivot() {
    CustomPivot* pivot = userPivot.Get();
    if (!pivot) return;
    pivot->Pivot()->SetLocalRotationZ(0);
    if (::ControllerTransform* body = _instance->ControllerTransform()) {
        if (platform::Transform* renderer = body->rendererObject) {
            // The renderer has to leave the pivot before that goes back to the pool. Its local
            // scale, rotation and position are then reset, removing what the pivot's turn left
            // behind.
            renderer->SetParent(body->animationObject, false);
            renderer->SetLocalScale({1, 1, 1});
            renderer->SetLocalRotationZ(0);
            renderer->SetLocalPosition({0, 0, 0});
        }
    }
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (PivotPooling* pivots = arena ? arena->PivotPooling.Get() : nullptr)
        pivots->DisablePivot(pivot);
    // The handle is cleared even if the arena or its pool is gone and the pivot could not be
    // handed back.
    userPivot = {};
    if (RPCS* rpcs = Network()) rpcs->ResetRotation();
}

void ControllerTechnique::DisposeHelper() {
    CharacterHelper* helper = characterHelper.Get();
    // The member is cleared before disposal, so anything reading it during Dispose finds no
    // helper. The local pointer is still needed for the destroy call.
    characterHelper = {};
    if (!helper) return;
    helper->Dispose();
    platform::GameObject::Destroy(helper->gameObject);
}

void ControllerTechnique::ShowHelper() {
    // An id of -1 means this technique has no helper. One already shown is kept, so a repeated
    // call does not pool a second.
    if (techniqueObject.helperId == -1 || characterHelper) return;
    CharacterHelperPooling* helpers = CharacterHelperPooling::instance();
    CharacterHelper* helper = helpers ? helpers->Pool({}, Facing()) : nullptr;
    if (!helper) return;
    ::ControllerTransform* body = _instance->ControllerTransform();
    // Placed under the renderer when there is one, so the helper turns with it when a pivot
    // rotates the fighter.
    helper->transform->SetParent(
        body && body->rendererObject ? body->rendererObject : _instance->transform, false);
    helper->SetPosition({}, Facing());
    characterHelper = helper;
}

// Effects are handed back to their manager, not destroyed like the helper. The reference is
// dropped even when there is no manager to take it.
void ControllerTechnique::DisposeEffect() {
    if (OutfitComponent* shown = effectComponent.Get())
        if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
            effects->Disable(shown);
    effectComponent = {};
}
