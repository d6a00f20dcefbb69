/*
 * Runs a fighter's technique as a chain of steps. A request copies the equipped technique, and
 * each step then takes the next settings entry, passes the ground and energy checks and goes to
 * the multiple, wave or single form. Casting proceeds through waits, so each callback checks the
 * fighter again and fetches the current settings instead of keeping those from before the wait.
 * The rest picks the property and colours of a cast and plays its animations here and over the
 * network. OnTechnique is raised by the request and dropped wherever no further step can start.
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
#include "fighters/ControllerTransformation.h"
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
#include "records/TransformationProperty.h"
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

// ---- request, steps and checks
// -------------------------------------------------------------------

void ControllerTechnique::RequestTechnique(int techniqueId) {
    _instance->OnTechnique = true;
    // Names the next step, not the running one, because reading a step moves it on. With two
    // settings entries the steps see 0 and 1, and the next request finds 2 and ends the technique.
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

// The caller must have checked settingsIndex against the list's size, as the access here is
// unchecked.
void ControllerTechnique::ConfigureTechniqueSettings() {
    technique = techniqueObject.techniqueSettings[static_cast<size_t>(settingsIndex)];
    settingsIndex += 1;
}

// Starts one step, or ends the technique when the list is used up. An empty list ends at once,
// since 0 >= 0.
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
        // Swapped out before running, so an action that adds a new one fills the emptied member
        // list and does not disturb the loop over this one.
        std::vector<Action> earlier;
        earlier.swap(onFinishTechniqueAdditionalEvents);
        Run(earlier);
    }
    // The index has already moved on, so a refused step is not tried again; the whole technique
    // ends here.
    if (!technique.Settings || !CanExecuteTechnique()) {
        _instance->OnTechnique = false;
        return;
    }
    // Done only after the checks, so a refused technique leaves a running dash alone.
    if (_instance->OnDash()) CallLink(_instance->partLinks.StopDashInstantly, true);
    ExecuteTechnique();
}

// Only tests the energy; the cost is taken in OnExecuteTechnique. Having exactly the cost is
// enough: with mp 30, an energy of 30 passes and 29 is refused.
bool ControllerTechnique::CanExecuteTechnique() {
    const TechniqueSettings& settings = Settings();
    ::ControllerJump* jump = _instance->ControllerJump();
    // The jump part's answer wins; the instance's own flag serves only a fighter without that
    // part.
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
    // The order decides when both forms are enabled: multiple goes before wave.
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
    // The cost is paid as a negative increase, so mp 30 adds -30. A fighter without a charging
    // part pays nothing.
    if (::ControllerCharging* charging = Charging()) charging->IncreaseEnergy(-Settings().mp);
    _instance->onTechniqueAnimation = true;
}

// Splits the delay in two so that the network call goes out kSyncLead before the local launch. A
// delay shorter than kSyncLead makes the first wait zero, and the cast then still takes the full
// kSyncLead.
void ControllerTechnique::TechniqueDelay(float executeDelay, bool multipleTechnique) {
    CastWait(std::max(0.f, executeDelay - kSyncLead), [this, multipleTechnique] {
        const TechniqueSettings& settings = Settings();
        // Every required input must be present when the first wait ends; the first one missing
        // cancels the cast here and on the network. After this point the inputs are not tested
        // again.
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
        // Announced now but played locally only after the next wait, which gives the message the
        // same lead as the technique itself.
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
            // The launch waits for the whole override animation, so its Time comes on top of
            // executeDelay.
            CastWait(animations.OverrideAnimationData.Time,
                     [this, multipleTechnique] { PreExecuteTechnique(multipleTechnique); });
        });
    });
}

// ---- looks
// ---------------------------------------------------------------------------------------

void ControllerTechnique::GetTechniqueProperty() {
    const TechniqueRenderer& renderer = Settings().techniqueRenderer;
    int index = 0;
    // Random choice goes before the transformation level, and with neither the first property is
    // used. Index and reference are stored together so that they describe the same property.
    if (renderer.randomize)
        index = renderer.GetRandomProperty();
    else if (renderer.overridePropertyOnTransformation)
        index = CurrentTransformation();
    propertyIndex = index;
    propertyReference = renderer.GetProperty(index);
}

int ControllerTechnique::GetTechniqueAlternativeColor() {
    const TechniqueRenderer& renderer = Settings().techniqueRenderer;
    if (renderer.useAlternativeColor) {
        // One more than the list's size, to make room for the technique's own colour. With three
        // alternatives the draw is 0 to 3: 0 gives the technique's own, and 1 to 3 give entries 0
        // to 2.
        int pick =
            platform::Random::Range(0, static_cast<int>(renderer.alternativeColor.size()) + 1);
        return pick == 0 ? techniqueObject.alternative
                         : renderer.alternativeColor[static_cast<size_t>(pick - 1)];
    }
    // Reached only without the random list. A colour that follows the transformation yields 0 in
    // place of the technique's own alternative.
    if (!renderer.overrideColorOnTransformation) return techniqueObject.alternative;
    return 0;
}

// A fighter without a transformation part counts as level 0, the same as one that has not
// transformed.
int ControllerTechnique::CurrentTransformation() const {
    const ControllerTransformation* stage =
        _instance ? _instance->TransformationController() : nullptr;
    return stage ? stage->currentTransformation : 0;
}

std::vector<int> ControllerTechnique::GetTechniqueColor() {
    const TechniqueRenderer& renderer = Settings().techniqueRenderer;
    if (!renderer.useAlternativeColor) return techniqueObject.colorData;
    // The level's own colours join the candidates at the levels the renderer names.
    std::vector<const std::vector<int>*> candidates{&techniqueObject.colorData};
    const int level = CurrentTransformation();
    const ControllerTransformation* stage =
        _instance ? _instance->TransformationController() : nullptr;
    const auto& levels = renderer.overrideColorTransformationIndex;
    if (level > 0 && stage && stage->TransformationProperty() &&
        std::find(levels.begin(), levels.end(), level) != levels.end())
        candidates.push_back(&stage->TransformationProperty()->techniqueColor);
    // The technique's own colours are always in the list, so the draw never faces an empty range.
    // With the level's colours added it picks 0 or 1.
    return *candidates[static_cast<size_t>(
        platform::Random::Range(0, static_cast<int>(candidates.size())))];
}

// Plays the list from techniqueAnimationIndex on, calling itself after each wait. Two animations
// of 0.3 and 0.5 seconds run the callback after 0.8. A missing or finished list runs it at once,
// before this call returns. The index is not reset here, so the caller must set the starting
// point.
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
        // Moved on only after the wait, so during it the index still names the animation being
        // played.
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
    // The previous animation's effect goes first, even when this one has no configuration, so at
    // most one cast effect is held in effectComponent.
    DisposeEffect();
    if (const BasePropertyConfiguration* config = animation.Config())
        if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
            if (OutfitComponent* piece =
                    effects->RequestEffect(*config, userTechniqueData.colorObject)) {
                ::ControllerTransform* body = _instance->ControllerTransform();
                piece->SetParent(body ? body->rendererObject : _instance->transform);
                effectComponent = piece;
            }
    // The aura is switched only when its state differs from what the animation wants, so
    // consecutive animations that agree do not restart it.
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
    // An animation's own effect colours replace the technique's only when it has some. In the call
    // below, -1 stands for an animation without an effect configuration.
    const std::vector<int>& colors =
        animation.overrideFXColor.empty() ? techniqueColor : animation.overrideFXColor;
    rpcs->SyncAnimation(animation.Hash, animation.config ? animation.config->id : -1,
                        animation.EnableAura, ColorText(colors), HelperShown());
}
