#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Seam.h"
#include "records/FighterEnums.h"

struct TransformationObject;
struct TransformationProperty;
class BasePlayerInstance;
class ControllerAnimation;
class PlayerConfiguration;
class PlayerInstance;

// The fighter's transformations: the owned levels of its line and the one it stands at, whose
// look its outfit wears and whose colours its techniques may take. The local fighter offers the
// HUD's transformation button (transform up with full soul points, or revert), asks the server
// for a change and plays the timed sequence (aura, shake, sound, look change) the answer starts;
// a copy changes its look a moment after the owner's.
class ControllerTransformation : public platform::Behaviour {
public:
    // The sequence's steps, seconds.
    static constexpr double kFirstStep = 0.2;
    static constexpr double kSecondStep = 0.4;
    // A copy's look changes this long after the server's answer.
    static constexpr double kProxyDelay = 0.66;
    // A request the server leaves unanswered this long gives the fighter back.
    static constexpr double kAnswerTimeout = 5;
    static constexpr float kSoulPointsToTransform = 10;

    // The fighter's configuration, animation, local root (none on a copy) and root.
    PlayerConfiguration* _configuration = nullptr;
    ControllerAnimation* _animation = nullptr;
    PlayerInstance* _instance = nullptr;
    BasePlayerInstance* _baseInstance = nullptr;

    // The current level (0: the base form).
    int currentTransformation = 0;
    Alternative nextTransformation = Alternative::Default;
    // The race's line the levels are of; none when the race has no line.
    const TransformationObject* transformationObject = nullptr;
    // The look of the current level, or none.
    const ::TransformationProperty* transformationProperty = nullptr;
    // The look the running sequence applies.
    const ::TransformationProperty* targetTransformationProperty = nullptr;
    bool trembleWhenTransformation = true;
    // The owned level ids, in order.
    std::vector<int> TransformationData;
    // The position of the current level in `TransformationData`.
    int transformationIndex = 0;
    // Runs once at the end of the next sequence, then is cleared.
    std::function<void()> onTransformationComplete;
    // A direct transformation is in force.
    bool OnOverrideTransformation = false;
    float transformationTime = 0.6667f;
    float transformationFrame = 0.411f;
    float transformationEndTime = 0;

    // The arena camera's short shake (its effects part).
    platform::Seam<void()> shakeCamera{"ControllerTransformation.shakeCamera"};

    int Transformation() const { return currentTransformation; }
    void Transformation(int value) { currentTransformation = value; }
    Alternative NextTransformation() const { return nextTransformation; }
    const ::TransformationProperty* TransformationProperty() const {
        return transformationProperty;
    }
    // A request has been sent and its answer not come.
    bool AwaitingAnswer() const { return awaitingAnswer_; }

    // The owned levels, the level the fighter starts at and its race's line.
    void Configure(const std::vector<int>& levels, int startLevel, int transformationId);
    // The local fighter's button and soul charging, at its set-up.
    void ConfigureTransformationOnAwake();
    // Full soul points: transform up when there is a level above.
    void OnSoulPointComplete();
    // The transformation button.
    void InputTransformation();
    // Sends the change; false when there is no level that way.
    bool RequestTransformation(bool increase);
    // The server's answer on the local fighter: the level at `position` of the owned ones.
    void ExecuteTransformation(int position);
    // The same answer on a copy.
    void OnProxyTransformation(int position);
    // A look that bypasses the levels (missions, gadgets), and its end.
    void DirectTransformation(const ::TransformationProperty& property);
    void ResetTransformation();
    void DirectProxyTransformation(bool on, int id);
    // Stops what would fight a direct transformation: flight, charging, guard, technique,
    // walking, dash.
    void DisposePlayerMovement();
    // Death during a sequence: the aura goes.
    void Dispose();
    bool IsTransformationAvaiable() const;

private:
    void ComputeButton();
    void SetButton(Alternative alternative);
    // The level at `position`, or none (logged) for a position the owned levels lack or a level
    // the line lacks.
    const ::TransformationProperty* LevelAt(int position, const char* what) const;
    // The sequence, from its first step.
    void StartSequence();
    void SecondStep();
    void ThirdStep();
    void LookChange();
    void FourthStep();
    void OnTransformationComplete();
    void ApplyLook(const ::TransformationProperty* property);
    // The pending request ends without a change: the fighter is free and its soul points back.
    void GiveUpRequest(const std::string& why);
    void Shake();
    void AuraSound(bool on);

    bool awaitingAnswer_ = false;
    float soulPointsBeforeRequest_ = 0;
    platform::WaitHandle answerWait_;
    platform::WaitHandle proxyWait_;
};
