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

bool ControllerTechnique::KeptShot::Current() const {
    return shot && shot->IsAlive() && shot->enable && shot->launchSerial == launch;
}

ControllerTechnique::ControllerTechnique() = default;
ControllerTechnique::~ControllerTechnique() = default;

// ---- helpers
// -------------------------------------------------------------------------------------

int ControllerTechnique::Facing() const {
    ::ControllerTransform* body = _instance ? _instance->ControllerTransform() : nullptr;
    return body ? body->Direction() : 1;
}

Vector2 ControllerTechnique::FighterPosition() const {
    ::ControllerTransform* body = _instance ? _instance->ControllerTransform() : nullptr;
    platform::Vector3 p = body ? body->Pos() : _instance->transform->Position();
    return {p.x, p.y};
}

RPCS* ControllerTechnique::Network() const {
    return _instance ? _instance->NetworkPlayer() : nullptr;
}

std::string ControllerTechnique::ColorText(const std::vector<int>& colors) {
    std::string text = "[";
    for (size_t i = 0; i < colors.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(colors[i]);
    }
    return text + "]";
}

int ControllerTechnique::BarPosition(int count, float value) {
    switch (count) {
        case 1:
            return 0;
        case 2:
            return value <= kFirstThreshold ? 0 : 1;
        case 3:
            return value <= kFirstThreshold ? 0 : value <= kSecondThreshold ? 1 : 2;
        default:
            return -1;
    }
}

float ControllerTechnique::AimAngle(float a) {
    if (a >= -15 && a <= 15) return 0;
    if ((a > 15 && a <= 20) || (a >= -20 && a < -15)) return a;
    if (a == 90) return 90;
    if (a == -90) return -90;
    if ((a > 20 && a < 90) || (a > 90 && a < 175)) return 20;
    if ((a > -90 && a < -20) || (a > -175 && a < -90)) return -20;
    return 0;
}

void ControllerTechnique::Run(std::vector<Action>& actions) {
    // A copy: an action may end the step and rebuild the list under this walk.
    std::vector<Action> copy = actions;
    for (Action& action : copy) action();
}

platform::WaitHandle ControllerTechnique::CastWait(double seconds, Action callback) {
    uint64_t serial = castSerial_;
    return StartWait(seconds, [this, serial, callback = std::move(callback)] {
        if (serial == castSerial_) callback();
    });
}

void ControllerTechnique::InsertFighterUpdate(IEasyUpdate* entry, bool& registered) {
    if (registered) return;
    ::ControllerUpdate* scheduler = _instance ? _instance->ControllerUpdate() : nullptr;
    if (!scheduler) {
        platform::Log::Warning("technique: the fighter has no update scheduler");
        return;
    }
    scheduler->InsertUpdate(entry);
    registered = true;
}

void ControllerTechnique::RemoveFighterUpdate(IEasyUpdate* entry, bool& registered) {
    if (!registered) return;
    registered = false;
    if (::ControllerUpdate* scheduler = _instance ? _instance->ControllerUpdate() : nullptr)
        scheduler->RemoveUpdate(entry);
}

// ---- hold-to-cast
// --------------------------------------------------------------------------------

void ControllerTechnique::ExecuteTime() {
    maxValue = 1;
    InsertFighterUpdate(this, onBar_);
    _instance->onTechniqueTime = true;
}

void ControllerTechnique::EasyUpdate() {
    if (executeTime > maxValue) return;
    executeTime += platform::Time::DeltaTime() * factor;
    if (chargeBar) chargeBar->SetLocalScale({1, executeTime, 1});
}

void ControllerTechnique::OnFinishInput() {
    _instance->onTechniqueTime = false;
    ::ControllerAttributes* attributes = _instance->Attributes();
    int count = attributes ? static_cast<int>(attributes->techniqueData.size()) : 0;
    int position = BarPosition(count, executeTime);
    if (position >= 0 && position < count)
        RequestTechnique(attributes->techniqueData[static_cast<size_t>(position)].techniqueId);
    RemoveFighterUpdate(this, onBar_);
    executeTime = 0;
    if (chargeBar) chargeBar->SetLocalScale({1, 0, 1});
}

// ---- request, steps and checks
// -------------------------------------------------------------------

void ControllerTechnique::RequestTechnique(int techniqueId) {
    _instance->OnTechnique = true;
    settingsIndex = 0;
    ::ControllerAttributes* attributes = _instance->Attributes();
    const TechniqueCustomObject* equipped =
        attributes ? attributes->GetTechnique(techniqueId) : nullptr;
    if (!equipped) {
        _instance->OnTechnique = false;
        return;
    }
    techniqueObject = *equipped;
    RequestExecuteTechnique();
}

void ControllerTechnique::ConfigureTechniqueSettings() {
    technique = techniqueObject.techniqueSettings[static_cast<size_t>(settingsIndex)];
    settingsIndex += 1;
}

void ControllerTechnique::RequestExecuteTechnique() {
    if (settingsIndex >= static_cast<int>(techniqueObject.techniqueSettings.size())) {
        _instance->OnTechnique = false;
        return;
    }
    ConfigureTechniqueSettings();
    // A new step: the shots of earlier ones no longer end anything. What an earlier step kept for
    // its shot's end (a released charge's reset) is done now, before this step can charge.
    ++stepSerial_;
    if (!onFinishTechniqueAdditionalEvents.empty()) {
        std::vector<Action> earlier;
        earlier.swap(onFinishTechniqueAdditionalEvents);
        Run(earlier);
    }
    if (!technique.Settings || !CanExecuteTechnique()) {
        _instance->OnTechnique = false;
        return;
    }
    if (_instance->OnDash()) CallLink(_instance->partLinks.StopDashInstantly, true);
    ExecuteTechnique();
}

bool ControllerTechnique::CanExecuteTechnique() {
    const TechniqueSettings& settings = Settings();
    ::ControllerJump* jump = _instance->ControllerJump();
    bool grounded = jump ? jump->Grounded() : _instance->Grounded;
    if (settings.communSettings.onGround && !grounded) return false;
    if (_instance->ChargeEnergy < settings.mp) {
        platform::Log::Info("Error: Need Energy");
        CallLink(_instance->partLinks.UpdateLog, "Error: Need Energy");
        return false;
    }
    return true;
}

void ControllerTechnique::ExecuteTechnique() {
    const TechniqueSettings& settings = Settings();
    if (settings.multipleSettings.enabled)
        RequestMultipleTechnique();
    else if (settings.waveSettings.enabled)
        RequestWaveTechnique();
    else
        RequestSingleTechnique();
}

void ControllerTechnique::OnExecuteTechnique() {
    if (::ControllerRigidbody* body = _instance->ControllerRigidbody()) body->ForceKinemactic();
    if (::ControllerMovement* movement = _instance->ControllerMovement()) movement->ExternalStop();
    if (::ControllerCharging* charging = Charging()) charging->IncreaseEnergy(-Settings().mp);
    _instance->onTechniqueAnimation = true;
}

void ControllerTechnique::TechniqueDelay(float executeDelay, bool multipleTechnique) {
    CastWait(std::max(0.f, executeDelay - kSyncLead), [this, multipleTechnique] {
        const TechniqueSettings& settings = Settings();
        for (InputType input : settings.communSettings.requiredInputToExecuteTechnique) {
            if (_instance->ContainsInput(input)) continue;
            DisposeEffect();
            _instance->onTechniqueAnimation = false;
            if (RPCS* rpcs = Network()) rpcs->CancelTechnique();
            RequestFinishTechnique(false);
            return;
        }
        // A fighter that died meanwhile launches nothing, so it announces nothing either.
        if (_instance->Dead) return;
        networkTechniqueIndex += 1;
        if (RPCS* rpcs = Network())
            rpcs->SyncTechnique(settings.id, networkTechniqueIndex,
                                userTechniqueData.InstantiatePos, userTechniqueData.MoveDirection,
                                userTechniqueData.PropertyIndex, userTechniqueData.ColorIndex,
                                userTechniqueData.Direction, userTechniqueData.rotateAngle,
                                ColorText(techniqueColor), HelperShown());
        const TechniqueRenderer::Animation& animations =
            settings.techniqueRenderer.animationSettings;
        if (animations.OverrideAnimation) SyncAnimation(animations.OverrideAnimationData);
        CastWait(kSyncLead, [this, multipleTechnique] {
            if (_instance->Dead) return;
            const TechniqueRenderer::Animation& animations =
                Settings().techniqueRenderer.animationSettings;
            if (!animations.OverrideAnimation) {
                PreExecuteTechnique(multipleTechnique);
                return;
            }
            UpdateAnimation(animations.OverrideAnimationData);
            CastWait(animations.OverrideAnimationData.Time,
                     [this, multipleTechnique] { PreExecuteTechnique(multipleTechnique); });
        });
    });
}

// ---- launches
// ------------------------------------------------------------------------------------

Vector2 ControllerTechnique::GetWorldPosition(Vector2 offset, Vector2 userPosition,
                                              int direction) const {
    return TechniquePooling::TechniquePosition(offset, userPosition, static_cast<float>(direction));
}

bool ControllerTechnique::ProbeFloor(Vector2 from, Vector2& hit, bool& deadly) const {
    const TechniqueCommunSettings& commun = Settings().communSettings;
    deadly = false;
    // Mask 0 names no layer, so there is no floor to find.
    if (commun.layerMask == 0) return false;
    platform::RaycastHit2D found = platform::Physics2D::Raycast(
        from, {0, -1}, commun.raycastDistance, commun.layerMask, _instance->gameObject);
    if (!found) return false;
    deadly = found.layer == platform::PhysicsLayers2D::kDeath;
    hit = found.point;
    return true;
}

bool ControllerTechnique::CheckUserPosition(Vector2 targetPosition, int direction,
                                            const TechniqueProperty& property) const {
    uint32_t mask = Settings().communSettings.layerMask;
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

Vector2 ControllerTechnique::GetTechniqueMovement(const TechniqueMovementSettings& movement,
                                                  int userDirection, bool useJoystickAngle) const {
    Vector2 direction = movement.moveDirection;
    if (movement.randomX.enabled)
        direction.x += platform::Random::Range(movement.randomX.min, movement.randomX.max);
    if (movement.randomY.enabled)
        direction.y += platform::Random::Range(movement.randomY.min, movement.randomY.max);
    if (useJoystickAngle) return {static_cast<float>(userDirection), 0};
    if (movement.usePlayerDirection) direction.x *= static_cast<float>(userDirection);
    return direction;
}

void ControllerTechnique::ChooseLooks() {
    GetTechniqueProperty();
    alternativeColor = GetTechniqueAlternativeColor();
    techniqueColor = GetTechniqueColor();
}

void ControllerTechnique::RequestSingleTechnique() {
    const TechniqueSettings& settings = Settings();
    const TechniqueInstantiateSettings& instantiate = settings.instantiateSettings;
    const TechniqueRenderer& renderer = settings.techniqueRenderer;
    ::ControllerTransform* body = _instance->ControllerTransform();

    techniqueAnimationIndex = 0;
    ChooseLooks();
    colorObject = ControllerAttributes::GetColorObject(techniqueColor);
    if ((technique.FlipPlayer || instantiate.flipPlayer) && body) body->Flip(-Facing());
    targetDirection = instantiate.usePlayerDirection ? Facing() : instantiate.targetDirection;

    Vector2 point =
        GetWorldPosition(instantiate.instantiateOffset, FighterPosition(), targetDirection);
    if (settings.communSettings.targetFloor) {
        Vector2 hit;
        bool deadly = false;
        if (!ProbeFloor(point, hit, deadly) || deadly) {
            if (deadly) platform::Log::Info("Hit death");
            RequestFinishTechnique(false);
            return;
        }
        point = hit + Vector2{0, propertyReference->collider.FloorOffset()};
    }
    if (specialPivot) specialPivot->SetPosition({point.x, point.y, 0});
    if (settings.colliderSettings.destroyOnHitWall &&
        !CheckUserPosition(point, targetDirection, *propertyReference)) {
        FinishSpecial();
        platform::Log::Info("Cant execut on wall");
        return;
    }
    techniqueAnimationData = &renderer.animationSettings.IntroAnimation;

    float angle = 0;
    int facing = Facing();
    Vector2 offset = instantiate.instantiateOffset;
    if (renderer.rotateBeforeExecute) {
        Vector2 local{offset.x * static_cast<float>(facing), offset.y};
        angle = renderer.rotateBeforeExecuteAngle;
        RequestPivot(local, angle * static_cast<float>(facing));
        if (RPCS* rpcs = Network()) rpcs->SyncRotation(local, angle, facing);
    } else if (renderer.rotateByJoystickAngle) {
        // Without a joystick in the scene the cast aims straight ahead.
        JoystickController* joystick = JoystickController::Instance();
        float aim = AimAngle(joystick ? joystick->GetAngle() : 0);
        Vector2 local;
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
    userTechniqueData =
        UserTechniqueData(point, technique.Settings, propertyReference, propertyIndex,
                          alternativeColor, moveDirection, targetDirection, angle, colorObject);
    CheckForNextAnimation(nullptr);
    float windUp = renderer.GetExecuteTime();
    OnExecuteTechnique();
    if (!settings.techniqueOptions.ChargeTechnique) {
        TechniqueDelay(windUp, false);
        return;
    }
    onFinishTechniqueAdditionalEvents.push_back([this] { ResetTechniqueConsumption(); });
    techniqueEvent.emplace_back(settings.id, [this] {
        const auto& additional =
            Settings().techniqueRenderer.animationSettings.AdditionalIntroAnimation;
        techniqueAnimationData = &additional;
        techniqueAnimationIndex = 0;
        CheckForNextAnimation([this] { InitializeTechniqueConsumption(); });
        TechniqueDelay(Sum(additional), false);
    });
    CastWait(windUp, [this] { InitializeChargeTechnique(); });
}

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
        entries.emplace_back(GetWorldPosition(param.offset, position, 1), &param, propertyReference,
                             propertyIndex, alternativeColor);
    }
    if (settings.communSettings.targetFloor) {
        for (size_t i = entries.size(); i-- > 0;) {
            Vector2 hit;
            bool deadly = false;
            bool found = ProbeFloor(entries[i].Position, hit, deadly);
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

void ControllerTechnique::KeepRecord(UserTechniqueData record) {
    localTechniqueData.push_back(record);
    userTechniqueData = std::move(record);
}

bool ControllerTechnique::EndWithoutRecords() {
    if (!localTechniqueData.empty()) return false;
    platform::Log::Info("no data");
    RequestFinishTechnique(false);
    return true;
}

void ControllerTechnique::CalculeWavePosition(int direction, bool interLayer) {
    const TechniqueSettings& settings = Settings();
    const TechniqueWaveSettings& wave = settings.waveSettings;
    const RandomAxis& randomY = settings.instantiateSettings.randomY;
    Vector2 offset = settings.instantiateSettings.instantiateOffset;
    Vector2 position = FighterPosition();
    for (int i = 0; i < wave.count; ++i) {
        if (randomY.enabled) offset.y = platform::Random::Range(randomY.min, randomY.max);
        Vector2 point = GetWorldPosition(
            offset + wave.offset + wave.distanceBetweenFrames * static_cast<float>(i), position,
            direction);
        if (settings.techniqueRenderer.randomize) ChooseLooks();
        BaseTechniqueData data(propertyReference, propertyIndex, point, direction,
                               alternativeColor);
        auto at = static_cast<size_t>(2 * i);
        if (interLayer && at < localPos.size())
            localPos.insert(localPos.begin() + static_cast<std::ptrdiff_t>(at), data);
        else
            localPos.push_back(data);
    }
}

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
        if (!CheckUserPosition(position.Position, position.Direction, *propertyReference)) continue;
        UserTechniqueData record(position.Position, technique.Settings, position.Property,
                                 position.TechniquePropertyIndex, position.ColorIndex,
                                 GetTechniqueMovement(settings.movementSettings, facing, false),
                                 position.Direction, 0, userTechniqueData.colorObject);
        KeepRecord(std::move(record));
    }
    if (EndWithoutRecords()) return;
    if (wave.internalSettings.Shuffle) {
        for (size_t n = localTechniqueData.size(); n >= 2; --n) {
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
        CastWait(intro.Time, [this] {
            if (!_instance->Dead) InitializeWave(0);
        });
    } else {
        InitializeWave(0);
    }
    OnExecuteTechnique();
}

void ControllerTechnique::InitializeWave(int index) {
    CalculeWaveInteraction(index);
    CastWait(delayReference, [this, index] {
        if (!_instance->Dead) PreExecuteWaveTechnique(index);
    });
}

void ControllerTechnique::CalculeWaveInteraction(int index) {
    const TechniqueSettings& settings = Settings();
    const TechniqueWaveSettings& wave = settings.waveSettings;
    onLastInteraction = index >= static_cast<int>(localTechniqueData.size()) - 1;
    userTechniqueData = localTechniqueData[static_cast<size_t>(index)];
    if (wave.overrideAnimation && wave.GetAnimationHash(index)) {
        const TechniqueAnimation& animation = *wave.GetAnimationHash(index);
        overrideTechniqueData = &animation;
        ::ControllerTransform* body = _instance->ControllerTransform();
        if (wave.internalSettings.FlipToDirection && body &&
            body->Direction() != userTechniqueData.Direction) {
            body->Flip(userTechniqueData.Direction);
            if (RPCS* rpcs = Network()) rpcs->OnFlip(userTechniqueData.Direction);
        }
        UpdateAnimation(animation);
        SyncAnimation(animation);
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
    InstantiateTechnique(localTechniqueData[static_cast<size_t>(index)]);
    if (onLastInteraction)
        RequestFinishTechnique(false);
    else
        InitializeWave(index + 1);
}

// ---- looks
// ---------------------------------------------------------------------------------------

void ControllerTechnique::GetTechniqueProperty() {
    const TechniqueRenderer& renderer = Settings().techniqueRenderer;
    int index = 0;
    if (renderer.randomize) index = renderer.GetRandomProperty();
    // Transformations join with their controller; until then the fighter is untransformed.
    propertyIndex = index;
    propertyReference = renderer.GetProperty(index);
}

int ControllerTechnique::GetTechniqueAlternativeColor() {
    const TechniqueRenderer& renderer = Settings().techniqueRenderer;
    if (renderer.useAlternativeColor) {
        int pick =
            platform::Random::Range(0, static_cast<int>(renderer.alternativeColor.size()) + 1);
        return pick == 0 ? techniqueObject.alternative
                         : renderer.alternativeColor[static_cast<size_t>(pick - 1)];
    }
    if (!renderer.overrideColorOnTransformation) return techniqueObject.alternative;
    return 0;
}

std::vector<int> ControllerTechnique::GetTechniqueColor() {
    // The transformation's colours join the candidates with the transformations.
    return techniqueObject.colorData;
}

void ControllerTechnique::CheckForNextAnimation(Action onFinishAnimation) {
    if (!techniqueAnimationData ||
        techniqueAnimationIndex >= static_cast<int>(techniqueAnimationData->size())) {
        if (onFinishAnimation) onFinishAnimation();
        return;
    }
    const TechniqueAnimation& animation =
        (*techniqueAnimationData)[static_cast<size_t>(techniqueAnimationIndex)];
    UpdateAnimation(animation);
    SyncAnimation(animation);
    CastWait(animation.Time, [this, onFinishAnimation = std::move(onFinishAnimation)] {
        techniqueAnimationIndex += 1;
        CheckForNextAnimation(onFinishAnimation);
    });
}

void ControllerTechnique::UpdateAnimation(const TechniqueAnimation& animation) {
    if (CharacterHelper* helper = characterHelper.Get()) {
        helper->Configure(animation.Config(), userTechniqueData.colorObject);
        helper->Configure(animation.Hash, animation.Config() != nullptr);
    }
    if (::ControllerAnimation* fighter = _instance->Animation())
        fighter->UpdateAnimation(animation.Hash);
    DisposeEffect();
    if (const BasePropertyConfiguration* config = animation.Config())
        if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
            if (OutfitComponent* piece =
                    effects->RequestEffect(*config, userTechniqueData.colorObject)) {
                ::ControllerTransform* body = _instance->ControllerTransform();
                piece->SetParent(body ? body->rendererObject : _instance->transform);
                effectComponent = piece;
            }
    if (::ControllerCharging* charging = Charging()) {
        if (charging->AuraEnabled() && !animation.EnableAura)
            charging->ActiveAura(false);
        else if (!charging->AuraEnabled() && animation.EnableAura)
            charging->ActiveAura(true);
    }
}

void ControllerTechnique::SyncAnimation(const TechniqueAnimation& animation) {
    RPCS* rpcs = Network();
    if (!rpcs) return;
    const std::vector<int>& colors =
        animation.overrideFXColor.empty() ? techniqueColor : animation.overrideFXColor;
    rpcs->SyncAnimation(animation.Hash, animation.config ? animation.config->id : -1,
                        animation.EnableAura, ColorText(colors), HelperShown());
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
    pivot->Pivot()->SetLocalRotationZ(0);
    userPivot = pivot;
    if (::ControllerTransform* body = _instance->ControllerTransform())
        if (body->rendererObject) body->rendererObject->SetParent(pivot->Pivot(), true);
    pivot->Pivot()->SetLocalRotationZ(rotation);
}

void ControllerTechnique::DisablePivot() {
    CustomPivot* pivot = userPivot.Get();
    if (!pivot) return;
    pivot->Pivot()->SetLocalRotationZ(0);
    if (::ControllerTransform* body = _instance->ControllerTransform()) {
        if (platform::Transform* renderer = body->rendererObject) {
            renderer->SetParent(body->animationObject, false);
            renderer->SetLocalScale({1, 1, 1});
            renderer->SetLocalRotationZ(0);
            renderer->SetLocalPosition({0, 0, 0});
        }
    }
    GameplayComponents* arena = GameplayComponents::instance.Get();
    if (PivotPooling* pivots = arena ? arena->PivotPooling.Get() : nullptr)
        pivots->DisablePivot(pivot);
    userPivot = {};
    if (RPCS* rpcs = Network()) rpcs->ResetRotation();
}

void ControllerTechnique::DisposeHelper() {
    CharacterHelper* helper = characterHelper.Get();
    characterHelper = {};
    if (!helper) return;
    helper->Dispose();
    platform::GameObject::Destroy(helper->gameObject);
}

void ControllerTechnique::ShowHelper() {
    if (techniqueObject.helperId == -1 || characterHelper) return;
    CharacterHelperPooling* helpers = CharacterHelperPooling::instance();
    CharacterHelper* helper = helpers ? helpers->Pool({}, Facing()) : nullptr;
    if (!helper) return;
    ::ControllerTransform* body = _instance->ControllerTransform();
    helper->transform->SetParent(
        body && body->rendererObject ? body->rendererObject : _instance->transform, false);
    helper->SetPosition({}, Facing());
    characterHelper = helper;
}

void ControllerTechnique::DisposeEffect() {
    if (OutfitComponent* shown = effectComponent.Get())
        if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
            effects->Disable(shown);
    effectComponent = {};
}

// ---- execution
// -----------------------------------------------------------------------------------

void ControllerTechnique::BuildCallbacks() {
    const TechniqueSettings& settings = Settings();
    const TechniqueCallbackSettings& callbacks = settings.callbackSettings;
    if (settings.chargeSettings.automaticCharge)
        onTechniqueCallback.push_back([this] { StopAutomaticCharge(); });
    if (callbacks.UseInputCallback)
        onTechniqueCallback.push_back(
            [this] { _instance->DeRegisterInputEvent(Settings().callbackSettings.InputCallback); });
    onCallback = onTechniqueCallback;
    if (settings.flySettings.forceUserFly) onCallback.push_back([this] { StopAutomaticFly(); });
    if (callbacks.OnTechniqueCollider != OnFinishTechniqueEvent::None)
        onCallback.push_back([this] { RequestFinishTechnique(true); });
    if (settings.techniqueOptions.ChargeTechnique)
        onCallback.push_back([this] { ResetTechniqueConsumption(); });
    onFinishTechniqueCallback = onCallback;
}

void ControllerTechnique::PreExecuteTechnique(bool multipleTechnique) {
    const TechniqueSettings& settings = Settings();
    _instance->onTechniqueAnimation = false;
    finishTechniqueByRPC = settings.finishSettings.finishTechniqueByRPC;
    if (settings.techniqueRenderer.rotateUser) {
        Vector2 local = userTechniqueData.InstantiatePos;
        RequestPivot(local, settings.techniqueRenderer.rotateAngle *
                                static_cast<float>(userTechniqueData.Direction));
        if (RPCS* rpcs = Network())
            rpcs->SyncRotation(local, settings.techniqueRenderer.rotateAngle, Facing());
    }
    onTechniqueCallback.clear();
    onCallback.clear();
    if (!settings.callbackSettings.Enabled) {
        ExecuteTechniqueInstances(multipleTechnique);
        RequestFinishTechnique(false);
        return;
    }
    BuildCallbacks();
    const TechniqueCallbackSettings& callbacks = settings.callbackSettings;
    if (callbacks.UseInputCallback && !callbacks.InputCallback.empty()) {
        _instance->Clear();
        const TechniqueInputCallbackSettings& first = callbacks.InputCallback.front();
        _instance->RegisterInputEvent(std::make_shared<TechniqueInputCallback>(
            first.InputType, first.Type, [this] { Run(onCallback); }));
    }
    ExecuteTechniqueInstances(multipleTechnique);
    AfterExecuteTechnique();
}

void ControllerTechnique::ExecuteTechniqueInstances(bool multipleTechnique) {
    DisposeEffect();
    if (!multipleTechnique) {
        InstantiateTechnique(userTechniqueData);
        return;
    }
    for (size_t i = 0; i < localTechniqueData.size(); ++i) {
        platform::Log::Debug("multiple launch direction ", localTechniqueData[i].Direction);
        InstantiateTechnique(localTechniqueData[i]);
    }
}

void ControllerTechnique::InstantiateTechnique(const UserTechniqueData& record) {
    TechniquePooling* pool = TechniquePooling::instance();
    if (!pool) {
        platform::Log::Error("technique: the arena has no technique pool");
        return;
    }
    ::ControllerAttributes* attributes = _instance->Attributes();
    platform::Handle<ControllerTechnique> self(this);
    TechniqueComponent* shot = pool->RequestTechnique(
        _instance, record, networkTechniqueIndex, true, _instance->gameObject->Layer(),
        attributes ? attributes->AttributePower() : 0, _instance->NetworkID(),
        _instance->transform->GetInstanceID(),
        [self, step = stepSerial_](TechniqueComponent* ended, Vector2 hitPosition) {
            if (ControllerTechnique* controller = self.Get())
                controller->OnFinishEvent(ended, hitPosition, step);
        });
    if (!shot) return;
    const TechniqueCommunSettings& commun = record.TechniqueSettings->communSettings;
    if (commun.saveInstance) instantiateData.push_back({shot, shot->launchSerial});
    if (commun.forceUserChild) {
        ::ControllerTransform* body = _instance->ControllerTransform();
        shot->SetChild(commun.childType == TransformChild::Animation && body
                           ? body->animationObject
                           : _instance->transform);
    }
    if (commun.forceUserMovement) SetAutomaticMovement(shot);
}

void ControllerTechnique::AfterExecuteTechnique() {
    const TechniqueSettings& settings = Settings();
    if (settings.chargeSettings.automaticCharge)
        StartAutomaticCharge(settings.chargeSettings.chargeRate);
    if (settings.flySettings.forceUserFly) SetAutomaticFly();
}

void ControllerTechnique::SetAutomaticMovement(TechniqueComponent* shot) {
    ::ControllerMovement* movement = _instance->ControllerMovement();
    if (movement) {
        ::ControllerRigidbody* body = _instance->ControllerRigidbody();
        bool kinematic = body && body->RB() && body->RB()->IsKinematic();
        movement->ForceMovement(Facing(), !kinematic);
    }
    _instance->OnTechniqueMovement = true;
    const TechniqueCommunSettings& commun = Settings().communSettings;
    if (commun.overrideUserSpeed)
        if (::ControllerAttributes* attributes = _instance->Attributes())
            attributes->IncreaseSpeed(commun.speedFactor);
    StopAutomaticMovementTimer();
    automaticMovement_ = true;
    automaticMovementShot_ = {shot, shot->launchSerial};
    rounetine = CastWait(kAutomaticMovementSeconds, [this] {
        rounetine = {};
        FinishAutomaticMovement();
    });
    if (movement)
        movement->OnChangeValue = [this, movement] {
            OnChangeMovementDirection(movement->Direction());
        };
}

void ControllerTechnique::FinishAutomaticMovement() {
    if (::ControllerMovement* movement = _instance->ControllerMovement()) movement->ExternalStop();
    StopAutomaticMovementTimer();
    RequestFinishTechnique(true);
}

void ControllerTechnique::StopAutomaticMovementTimer() {
    if (rounetine.Valid()) StopWait(rounetine);
    rounetine = {};
    if (automaticMovement_)
        if (::ControllerMovement* movement = _instance->ControllerMovement())
            movement->ClearEvents();
    automaticMovement_ = false;
    automaticMovementShot_ = {};
}

void ControllerTechnique::OnChangeMovementDirection(int direction) {
    if (!automaticMovement_ || !automaticMovementShot_.Current()) return;
    TechniqueComponent* shot = automaticMovementShot_.shot;
    shot->configuration->OverrideDirection(direction);
    if (RPCS* rpcs = Network())
        rpcs->OverrireTechniqueDirection(shot->networkTechniqueId, direction);
}

void ControllerTechnique::SetAutomaticFly() {
    onAutomaticFly = true;
    const TechniqueFlySettings& fly = Settings().flySettings;
    auto facing = static_cast<float>(Facing());
    Vector2 direction;
    if (fly.useAngle) {
        // The same sine for both axes, as the authored angles expect.
        float sine = std::sin(fly.angle * 3.14159265f / 180);
        direction = {sine * facing, std::fabs(sine)};
    } else if (fly.useDirection) {
        direction = {fly.direction.x * facing, fly.direction.y};
    } else {
        return;
    }
    if (::ControllerFly* flight = _instance->ControllerFly()) flight->ForceFly(direction);
}

void ControllerTechnique::StopAutomaticFly() {
    if (::ControllerFly* flight = _instance->ControllerFly()) flight->ExternalFlyStop();
    onAutomaticFly = false;
}

// ---- the end
// -------------------------------------------------------------------------------------

void ControllerTechnique::OnFinishEvent(TechniqueComponent* shot, Vector2 /*hitPosition*/,
                                        uint64_t step) {
    // The shot of a step that has ended (an earlier cast's, flying on): its end belongs to no
    // step now, and must not reset the charge of, or end, the one being cast.
    if (step != stepSerial_) return;
    if (!onFinishTechniqueAdditionalEvents.empty()) {
        std::vector<Action> once;
        once.swap(onFinishTechniqueAdditionalEvents);
        Run(once);
    }
    const TechniqueSettings* settings = shot->configuration->Settings();
    if (!settings || !settings->callbackSettings.Enabled) return;
    switch (settings->callbackSettings.OnTechniqueCollider) {
        case OnFinishTechniqueEvent::OnFinishLastInstance:
            DisableTechnique(shot);
            if (std::any_of(instantiateData.begin(), instantiateData.end(),
                            [](const KeptShot& kept) { return kept.Current(); }))
                return;
            Run(onTechniqueCallback);
            break;
        case OnFinishTechniqueEvent::FinishUserTechnique:
            Run(onTechniqueCallback);
            break;
        default:
            return;
    }
    if (settings->flySettings.forceUserFly) StopAutomaticFly();
    RequestFinishTechnique(settings->destroySettings.ignoreLatency);
}

void ControllerTechnique::DisableTechnique(TechniqueComponent* shot) {
    if (TechniquePooling* pool = TechniquePooling::instance()) pool->DisableTechnique(shot);
    const TechniqueSettings* settings = shot->configuration->Settings();
    if (settings && settings->communSettings.forceUserChild) shot->SetChild(nullptr);
    std::erase_if(instantiateData, [shot](const KeptShot& kept) { return kept.shot == shot; });
}

void ControllerTechnique::DisableTechniques() {
    for (size_t i = instantiateData.size(); i-- > 0;) {
        if (i >= instantiateData.size()) continue;
        KeptShot kept = instantiateData[i];
        // The pool took this one back and may have handed it to another launch: not ours now.
        if (!kept.Current()) {
            instantiateData.erase(instantiateData.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        DisableTechnique(kept.shot);
    }
}

void ControllerTechnique::RequestFinishTechnique(bool destroyImmediatly) {
    _instance->Clear();
    DelegateHandler::ExecuteMovementDelagate(Movement::Idle);
    // The automatic movement belongs to this step: it must not end a later one.
    StopAutomaticMovementTimer();
    if (finishTechniqueByRPC) {
        DisposeHelper();
        if (RPCS* rpcs = Network())
            rpcs->FinishTechniqueImmediatly(!destroyImmediatly, networkTechniqueIndex);
        finishTechniqueByRPC = false;
    } else if (characterHelper) {
        if (RPCS* rpcs = Network()) rpcs->ForceDisposeHelper();
        DisposeHelper();
    }
    DisableTechniques();
    DisablePivot();
    const TechniqueRenderer::Animation& animations = Settings().techniqueRenderer.animationSettings;
    if (!animations.EndAnimation) {
        TryFinishTechnique();
        return;
    }
    if (!_instance->Grounded)
        if (::ControllerRigidbody* body = _instance->ControllerRigidbody()) body->ForceKinemactic();
    UpdateAnimation(animations.EndAnimationData);
    SyncAnimation(animations.EndAnimationData);
    CastWait(animations.EndAnimationData.Time, [this] { TryFinishTechnique(); });
}

void ControllerTechnique::TryFinishTechnique() {
    if (settingsIndex < static_cast<int>(techniqueObject.techniqueSettings.size()))
        RequestExecuteTechnique();
    else
        OnFinishTechnique();
}

void ControllerTechnique::OnFinishTechnique() {
    if (_instance->Dead) return;
    const TechniqueCommunSettings& commun = Settings().communSettings;
    if (commun.forceUserMovement) {
        if (::ControllerMovement* movement = _instance->ControllerMovement())
            movement->ExternalStop();
        _instance->OnTechniqueMovement = false;
        if (commun.overrideUserSpeed)
            if (::ControllerAttributes* attributes = _instance->Attributes())
                attributes->ResetSpeed();
    }
    FinishSpecial();
}

void ControllerTechnique::FinishSpecial() {
    _instance->OnTechnique = false;
    // However the special ended, it no longer shields the fighter.
    _instance->onTechniqueAnimation = false;
    if (::ControllerRigidbody* body = _instance->ControllerRigidbody()) {
        if (_instance->Grounded)
            body->ForceKinemactic();
        else
            body->SetKinematic(false);
    }
    ::ControllerMovement* movement = _instance->ControllerMovement();
    if (movement && movement->ResumeFromHeldInput()) return;
    if (::ControllerAnimation* animation = _instance->Animation())
        animation->SyncedAnimation(_instance->Grounded ? animation->IdleAnimation() : "J2");
}

void ControllerTechnique::StopTechniqueImmediately() {
    // The wind-up, the animation chain, the wave frames and the charge of this cast end here, and
    // a shot of it that flies on ends nothing.
    ++castSerial_;
    ++stepSerial_;
    StopAllWaits();
    rounetine = {};
    _instance->Clear();
    if (finishTechniqueByRPC) {
        if (RPCS* rpcs = Network()) rpcs->FinishTechniqueImmediatly(false, networkTechniqueIndex);
        finishTechniqueByRPC = false;
    }
    StopAutomaticMovementTimer();
    DisposeHelper();
    DisableTechniques();
    DisablePivot();
    StopAutomaticCharge();
    StopChargeTechnique();
    techniqueEvent.clear();
    if (::ControllerCharging* charging = Charging(); charging && charging->AuraEnabled())
        charging->ActiveAura(false);
    if (technique.Settings && Settings().communSettings.forceUserMovement) {
        if (::ControllerMovement* movement = _instance->ControllerMovement())
            movement->ExternalStop();
        _instance->OnTechniqueMovement = false;
        if (Settings().communSettings.overrideUserSpeed)
            if (::ControllerAttributes* attributes = _instance->Attributes())
                attributes->ResetSpeed();
    }
    _instance->onTechniqueAnimation = false;
    _instance->OnTechnique = false;
}

void ControllerTechnique::OnDeath() {
    ++castSerial_;
    ++stepSerial_;
    StopAllWaits();
    rounetine = {};
    DisposeHelper();
    DisablePivot();
    if (onAutomaticFly) StopAutomaticFly();
    DisableTechniques();
    DisposeEffect();
    StopAutomaticMovementTimer();
    StopAutomaticCharge();
    StopChargeTechnique();
    StopTechniqueConsumption();
    techniqueEvent.clear();
}

// ---- chargeable techniques
// -----------------------------------------------------------------------

void ControllerTechnique::OnOutputTechnique(int techniqueId) {
    auto event = std::find_if(
        techniqueEvent.begin(), techniqueEvent.end(),
        [techniqueId](const TechniqueEvent& e) { return e.techniqueId == techniqueId; });
    if (event == techniqueEvent.end()) return;
    if (_instance->ChargeTechnique < Settings().techniqueOptions.MinMP) {
        ResetTechniqueConsumption();
        // The release is spent: a later press must not launch this cast after its end.
        techniqueEvent.erase(event);
        ++castSerial_;
        StopAllWaits();
        rounetine = {};
        FinishSpecial();
        return;
    }
    Action action = std::move(event->onEvent);
    techniqueEvent.erase(event);
    StopChargeTechnique();
    if (action) action();
}

// The charging part keeps these callbacks; each holds a handle, so that one outliving this part
// does nothing.
::ControllerCharging* ControllerTechnique::Charging() const {
    return _instance ? _instance->ControllerCharging() : nullptr;
}

void ControllerTechnique::InitializeChargeTechnique() {
    // The charge releases the technique itself the first frame it finds it full.
    if (::ControllerCharging* charging = Charging())
        charging->InitializeChargeTechnique([self = platform::Handle<ControllerTechnique>(this)] {
            if (self) self->OnOutputTechnique(self->Settings().id);
        });
}

void ControllerTechnique::StopChargeTechnique() {
    if (::ControllerCharging* charging = Charging()) charging->StopChargeTechnique();
}

void ControllerTechnique::InitializeTechniqueConsumption() {
    if (::ControllerCharging* charging = Charging())
        charging->InitializeTechniqueConsumption(
            [self = platform::Handle<ControllerTechnique>(this)] {
                if (self) self->OnTechniqueConsumptionIsOver();
            });
}

void ControllerTechnique::StopTechniqueConsumption() {
    if (::ControllerCharging* charging = Charging()) charging->StopTechniqueConsumption();
}

void ControllerTechnique::OnTechniqueConsumptionIsOver() {
    platform::Log::Info("OnTechniqueConsumptionIsOver");
    Run(onFinishTechniqueCallback);
}

void ControllerTechnique::ResetTechniqueConsumption() {
    _instance->ChargeTechnique = 0;
    StopChargeTechnique();
    StopTechniqueConsumption();
}

void ControllerTechnique::StartAutomaticCharge(float rate) {
    if (::ControllerCharging* charging = Charging())
        charging->StartAutomaticCharging(rate,
                                         [self = platform::Handle<ControllerTechnique>(this)] {
                                             if (self) self->OnAutomaticChargeEmpty();
                                         });
}

void ControllerTechnique::StopAutomaticCharge() {
    if (::ControllerCharging* charging = Charging()) charging->StopAutomaticCharging();
}

// The energy ran out: the step's input callbacks run once, not every frame it stays empty.
void ControllerTechnique::OnAutomaticChargeEmpty() {
    StopAutomaticCharge();
    Run(onCallback);
}
