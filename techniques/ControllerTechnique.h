#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fighters/IEasyUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/ColorObject.h"
#include "records/TechniqueCustomObject.h"
#include "records/TechniqueSettings.h"
#include "techniques/UserTechniqueData.h"

struct TechniqueEvent;

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class CharacterHelper;
class ControllerCharging;
class CustomPivot;
class OutfitComponent;
class PlayerInstance;
class RPCS;
class TechniqueComponent;

// The local fighter's casting of its equipped techniques: hold-to-cast, requests and checks,
// launches, wind-up, execution, the end of a cast and the remote calls that tell the other
// clients. Copies of other fighters never use it; they replay the calls.
class ControllerTechnique : public platform::Behaviour, public IEasyUpdate {
public:
    using Action = std::function<void()>;

    // Hold-to-cast thresholds of the bar.
    static constexpr float kFirstThreshold = 0.25f;
    static constexpr float kSecondThreshold = 0.75f;
    // The last part of a wind-up, after "SyncTechnique" went out.
    static constexpr float kSyncLead = 0.1f;
    // Automatic movement ends its step after this many seconds.
    static constexpr float kAutomaticMovementSeconds = 2;

    // A shot kept for the whole cast, with the launch it was kept for: once the pool has handed
    // the object to another launch the entry no longer refers to it.
    struct KeptShot {
        TechniqueComponent* shot = nullptr;
        uint32_t launch = 0;
        bool Current() const;
    };

    // The cast animation chain now playing (settings of the current step).
    const std::vector<TechniqueAnimation>* techniqueAnimationData = nullptr;
    std::vector<TechniqueEvent> techniqueEvent;
    PlayerInstance* _instance = nullptr;
    const TechniqueProperty* propertyReference = nullptr;
    int propertyIndex = 0;
    TechniqueCustomObject techniqueObject;
    std::vector<KeptShot> instantiateData;
    UserTechniqueData userTechniqueData;
    Technique technique;
    int settingsIndex = 0;
    // Moved to each single launch point.
    platform::Transform* specialPivot = nullptr;
    // The hold-to-cast bar: its vertical scale shows the value.
    platform::Transform* chargeBar = nullptr;
    float executeTime = 0;
    float factor = 1.4f;
    float maxValue = 1;
    int techniqueAnimationIndex = 0;
    float delayReference = 0;
    platform::Vector2 worldPos;
    const TechniqueAnimation* overrideTechniqueData = nullptr;
    int networkTechniqueIndex = 1;
    std::vector<Action> onTechniqueCallback;
    std::vector<Action> onCallback;
    // The rotation pivot held during the cast, or none.
    platform::Handle<CustomPivot> userPivot;
    bool onAutomaticFly = false;
    platform::Vector2 moveDirection;
    std::vector<UserTechniqueData> localTechniqueData;
    int alternativeColor = 0;
    std::vector<int> techniqueColor;
    std::vector<::ColorObject> colorObject;
    int targetDirection = 1;
    std::vector<Action> onFinishTechniqueAdditionalEvents;
    bool OnTechniqueColliderEvent = false;
    std::vector<Action> onFinishTechniqueCallback;
    bool onLastInteraction = false;
    std::vector<BaseTechniqueData> localPos;
    bool finishTechniqueByRPC = false;
    // The automatic-movement timer.
    platform::WaitHandle rounetine;
    // The helper figure shown with the cast, or none.
    platform::Handle<CharacterHelper> characterHelper;
    // The cast effect sprite now shown, or none.
    platform::Handle<OutfitComponent> effectComponent;
    platform::Vector2 moveDirectionReference;

    ControllerTechnique();
    ~ControllerTechnique() override;

    // Hold-to-cast button.
    void ExecuteTime();
    void EasyUpdate() override;
    void OnFinishInput();
    // Technique slot buttons.
    void RequestTechnique(int techniqueId);
    void OnOutputTechnique(int techniqueId);
    void StopTechniqueImmediately();
    void OnDeath();
    // The walking direction changed while a technique walks the fighter.
    void OnChangeMovementDirection(int direction);

    // The hold-to-cast choice among `count` equipped techniques at bar value `value`; -1: none.
    static int BarPosition(int count, float value);
    // The aim angle of a joystick angle in degrees.
    static float AimAngle(float joystickAngle);
    // The JSON array text of palette indices.
    static std::string ColorText(const std::vector<int>& colors);

private:
    // Step sequence and checks.
    void RequestExecuteTechnique();
    void ConfigureTechniqueSettings();
    bool CanExecuteTechnique();
    void ExecuteTechnique();
    void OnExecuteTechnique();
    void TechniqueDelay(float executeDelay, bool multipleTechnique);
    // Launches.
    void RequestSingleTechnique();
    void RequestMultipleTechnique();
    void RequestWaveTechnique();
    platform::Vector2 GetWorldPosition(platform::Vector2 offset, platform::Vector2 userPosition,
                                       int direction) const;
    bool CheckUserPosition(platform::Vector2 targetPosition, int direction,
                           const TechniqueProperty& property) const;
    platform::Vector2 GetTechniqueMovement(const TechniqueMovementSettings& movement,
                                           int userDirection, bool useJoystickAngle) const;
    // The floor under a point: false with none or a deadly one; else the hit point.
    bool ProbeFloor(platform::Vector2 from, platform::Vector2& hit, bool& deadly) const;
    // Appends a launch record of a multiple or wave launch; it becomes the current one.
    void KeepRecord(UserTechniqueData record);
    // With no launch record, "no data" and the step ends.
    bool EndWithoutRecords();
    void CalculeWavePosition(int direction, bool interLayer);
    void InitializeWave(int index);
    void CalculeWaveInteraction(int index);
    void PreExecuteWaveTechnique(int index);
    // Looks.
    void ChooseLooks();
    void GetTechniqueProperty();
    int GetTechniqueAlternativeColor();
    // The level the fighter stands at (0: the base form).
    int CurrentTransformation() const;
    std::vector<int> GetTechniqueColor();
    void CheckForNextAnimation(Action onFinishAnimation);
    void UpdateAnimation(const TechniqueAnimation& animation);
    void SyncAnimation(const TechniqueAnimation& animation);
    // Rotation pivot.
    void RequestPivot(platform::Vector2 localPosition, float angle);
    void DisablePivot();
    // Removes the helper figure; nothing without one.
    void DisposeHelper();
    // Shows the technique's helper figure beside the fighter when it has one and none is shown.
    void ShowHelper();
    // Gives the cast effect sprite back; nothing without one.
    void DisposeEffect();
    // The helper argument of the cast's calls: 1 shown, -1 none.
    int HelperShown() const { return characterHelper ? 1 : -1; }
    // Execution and the end.
    void PreExecuteTechnique(bool multipleTechnique);
    void ExecuteTechniqueInstances(bool multipleTechnique);
    void InstantiateTechnique(const UserTechniqueData& record);
    void AfterExecuteTechnique();
    void SetAutomaticMovement(TechniqueComponent* shot);
    void FinishAutomaticMovement();
    void StopAutomaticMovementTimer();
    void SetAutomaticFly();
    void StopAutomaticFly();
    // `step`: the step that launched the shot.
    void OnFinishEvent(TechniqueComponent* shot, platform::Vector2 hitPosition, uint64_t step);
    void DisableTechnique(TechniqueComponent* shot);
    void DisableTechniques();
    void RequestFinishTechnique(bool destroyImmediatly);
    void TryFinishTechnique();
    void OnFinishTechnique();
    void FinishSpecial();
    void BuildCallbacks();
    static void Run(std::vector<Action>& actions);
    // The technique charge and the automatic energy change of a cast run on the fighter's
    // charging part; a fighter without one casts without them.
    ::ControllerCharging* Charging() const;
    void InitializeChargeTechnique();
    void StopChargeTechnique();
    void InitializeTechniqueConsumption();
    void StopTechniqueConsumption();
    void ResetTechniqueConsumption();
    void OnTechniqueConsumptionIsOver();
    void StartAutomaticCharge(float rate);
    void StopAutomaticCharge();
    void OnAutomaticChargeEmpty();
    // A wait of the current cast: dropped when the cast is stopped.
    platform::WaitHandle CastWait(double seconds, Action callback);
    void InsertFighterUpdate(IEasyUpdate* entry, bool& registered);
    void RemoveFighterUpdate(IEasyUpdate* entry, bool& registered);

    const TechniqueSettings& Settings() const { return *technique.Settings; }
    int Facing() const;
    platform::Vector2 FighterPosition() const;
    RPCS* Network() const;

    bool onBar_ = false;
    uint64_t castSerial_ = 0;
    // Counts the steps started, so that a shot's end is matched with the step that launched it.
    uint64_t stepSerial_ = 0;
    // The shot the automatic movement follows, with its launch.
    KeptShot automaticMovementShot_;
    bool automaticMovement_ = false;
};
