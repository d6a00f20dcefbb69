/*
 * Replays a remote player's technique calls on the local copy of that fighter. A launch is parsed
 * and checked, packed into UserTechniqueData and passed to TechniquePooling; shots whose settings
 * ask for it are kept in instantiateData, where later finish and direction calls find them by
 * network index. The effect sprite and the helper figure have one slot each, emptied before a new
 * one goes in. Shots, effects and pivots go back to their pools, whereas the helper is destroyed.
 * OnDeath gathers the cleanup of shots, helper and effect, and OnDestroy runs it again.
 */
#include "techniques/OpponentTechnique.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "appearance/OutfitComponent.h"
#include "appearance/RaceObject.h"
#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentController.h"
#include "match/GameplayComponents.h"
#include "platform/content/ShownText.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "techniques/CharacterHelper.h"
#include "techniques/EffectDatabase.h"
#include "techniques/PivotPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniquePooling.h"
#include "techniques/TechniqueSettingsDatabase.h"

using platform::Vector2;

namespace {

// Null without an arena or without its pivot pool, so callers test the result.
PivotPooling* Pivots() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena ? arena->PivotPooling.Get() : nullptr;
}

}  // namespace

// A live, enabled object is not enough: the pool may have launched it again, and then its serial
// differs from the one kept here.
bool OpponentTechnique::KeptShot::Current() const {
    TechniqueComponent* s = shot.Get();
    return s && s->enable && s->launchSerial == launch;
}

// ---- what the peer sends ------------------------------------------------------------------------

bool OpponentTechnique::ParseColors(const std::string& text, std::vector<int>& colors) {
    colors.clear();
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    skipSpace();
    if (i >= text.size() || text[i] != '[') return false;
    ++i;
    skipSpace();
    // The empty list is settled here, because the loop below demands a number after each bracket
    // or comma.
    if (i < text.size() && text[i] == ']') {
        ++i;
        skipSpace();
        return i == text.size();
    }
    while (true) {
        skipSpace();
        size_t start = i;
        if (i < text.size() && text[i] == '-') ++i;
        size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // Refuses a missing number, such as a lone minus, and anything beyond ten digits, the
        // length of INT_MAX.
        if (i == digits || i - digits > 10) return false;
        errno = 0;
        long value = std::strtol(text.c_str() + start, nullptr, 10);
        // Ten digits can still be too large: 9999999999 fails as ERANGE where long has 32 bits,
        // and by the comparison where it has 64.
        if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
        colors.push_back(static_cast<int>(value));
        skipSpace();
        if (i >= text.size()) return false;
        if (text[i] == ']') {
            ++i;
            break;
        }
        if (text[i] != ',') return false;
        ++i;
    }
    skipSpace();
    return i == text.size();
}

// Rewrites `colors` as well as returning the entries, so both lists stay the same length and in
// the same order. If 99 is unknown, {3, 99, 0} becomes {3, 0} with two entries. Without a
// StaticComponents hub every id counts as missing and both lists end empty.
std::vector<ColorObject> OpponentTechnique::PaletteEntries(std::vector<int>& colors) const {
    std::vector<ColorObject> entries;
    StaticComponents* hub = StaticComponents::instance.Get();
    std::vector<int> kept;
    kept.reserve(colors.size());
    size_t missing = 0;
    int first = 0;
    for (int id : colors) {
        const ColorObject* entry = hub ? hub->GetColor(id) : nullptr;
        if (!entry) {
            // Keeps the first missing id for the log line while counting them all.
            if (missing++ == 0) first = id;
            continue;
        }
        kept.push_back(id);
        entries.push_back(*entry);
    }
    // One line for the call, however many it sent.
    if (missing > 0)
        platform::Log::Warning("technique replay: colour ", first, " is not in the palette; ",
                               missing, " colour(s) left out");
    colors = std::move(kept);
    return entries;
}

// ---- parts of the copy --------------------------------------------------------------------------

platform::Transform* OpponentTechnique::RendererObject() const {
    ::ControllerTransform* body = _instance ? _instance->ControllerTransform() : nullptr;
    return body ? body->rendererObject : nullptr;
}

// The handle is emptied even when the piece is already gone or there is no manager, so the slot is
// free afterwards in every case.
void OpponentTechnique::GiveBackEffect() {
    if (OutfitComponent* shown = effectComponent.Get())
        if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
            effects->Disable(shown);
    effectComponent = {};
}

void OpponentTechnique::ReleaseShot(TechniqueComponent* shot) {
    if (TechniquePooling* pool = TechniquePooling::instance()) pool->DisableTechnique(shot);
    const TechniqueSettings* settings =
        shot->configuration ? shot->configuration->Settings() : nullptr;
    // Undoes the SetChild made at launch, so that a shot given back to the pool does not stay
    // attached to this fighter.
    if (settings && settings->communSettings.forceUserChild) shot->SetChild(nullptr);
}

// ---- the calls ----------------------------------------------------------------------------------

void OpponentTechnique::RequestTechnique(int techniqueId, int networkTechniqueIndex,
                                         Vector2 targetPosition, Vector2 move, int propertyIndex,
                                         int colorIndex, int direction, float rotateAngle,
                                         const std::string& techniqueColorData,
                                         int /*characterHelperId*/) {
    // Colours and settings are checked before any member changes, so a refused launch leaves the
    // current effect, helper and stored launch data as they were.
    std::vector<int> colors;
    if (!ParseColors(techniqueColorData, colors)) {
        platform::Log::Warning("technique replay: launch ", techniqueId,
                               " refused: its colours are not a list of whole numbers");
        return;
    }
    const ControllerAttributes* attributes = _instance ? _instance->Attributes() : nullptr;
    const RaceObject* race = attributes ? attributes->RaceObject() : nullptr;
    std::shared_ptr<const TechniqueSettings> settings =
        race && race->techniqueData ? race->techniqueData->GetTechnique(techniqueId) : nullptr;
    if (!settings) {
        platform::Log::Warning("technique replay: launch ", techniqueId,
                               " refused: the copy's race has no such technique");
        return;
    }
    const TechniqueRenderer& renderer = settings->techniqueRenderer;
    // A bad look index only warns; the launch goes on with whatever GetProperty returns for it.
    if (propertyIndex < 0 || propertyIndex >= static_cast<int>(renderer.propertyData.size()))
        platform::Log::Warning("technique replay: launch ", techniqueId, " has no look ",
                               propertyIndex, "; it shows its first");
    techniqueColor = std::move(colors);
    // Must follow the move above, since the call also strips unknown ids from techniqueColor, and
    // must precede UserTechniqueData, which takes the resulting entries.
    colorReference = PaletteEntries(techniqueColor);
    // The member shares ownership of the settings, while propertyReference is a plain pointer
    // obtained from their renderer.
    techniqueSettings = settings;
    propertyReference = renderer.GetProperty(propertyIndex);
    if (!propertyReference) return;
    targetDirection = direction;
    moveDirection = move;
    userTechniqueData =
        UserTechniqueData(targetPosition, techniqueSettings, propertyReference, propertyIndex,
                          colorIndex, moveDirection, direction, rotateAngle, colorReference);
    // The previous cast's effect and helper end once the launch data is complete, even if no pool
    // is there to supply a shot.
    GiveBackEffect();
    DisposeHelper();

    TechniquePooling* pool = TechniquePooling::instance();
    if (!pool || !_instance) return;
    TechniqueComponent* shot = pool->RequestTechnique(
        _instance, userTechniqueData, networkTechniqueIndex, false, _instance->gameObject->Layer(),
        attributes ? attributes->AttributePower() : 0, _instance->NetworkID(),
        _instance->transform->GetInstanceID(), [](TechniqueComponent*, Vector2) {});
    if (!shot) return;
    const TechniqueCommunSettings& commun = techniqueSettings->communSettings;
    // The serial is stored with the shot so that Current can recognise a later reuse. A shot
    // without saveInstance is not listed, so the finish, direction and stop calls here do not
    // reach it.
    if (commun.saveInstance) instantiateData.push_back({shot, shot->launchSerial});
    if (commun.forceUserChild) {
        ::ControllerTransform* body = _instance->ControllerTransform();
        // The shot follows the animated body only if the settings choose Animation and the copy
        // has a body; otherwise it follows the fighter's root transform.
        shot->SetChild(commun.childType == TransformChild::Animation && body
                           ? body->animationObject
                           : _instance->transform);
    }
}

void OpponentTechnique::SyncAnimation(const std::string& hash, int effectId, bool /*enableAura*/,
                                      const std::string& techniqueColorData,
                                      int characterHelperId) {
    // Kept local: the colours of an animation do not replace techniqueColor or colorReference,
    // which belong to the last launch.
    std::vector<int> colors;
    if (!ParseColors(techniqueColorData, colors)) {
        platform::Log::Warning("technique replay: animation \"", platform::ShownText(hash),
                               "\" refused: its colours are not a list of whole numbers");
        return;
    }
    const ControllerAttributes* attributes = _instance ? _instance->Attributes() : nullptr;
    const RaceObject* race = attributes ? attributes->RaceObject() : nullptr;
    // An unknown effect id is not a refusal: config stays null, no effect is requested, and the
    // helper and animation still go ahead.
    const BasePropertyConfiguration* config =
        race && race->effectDatabase ? race->effectDatabase->GetEffect(effectId) : nullptr;
    std::vector<ColorObject> entries = PaletteEntries(colors);
    platform::Transform* renderer = RendererObject();

    GiveBackEffect();
    if (config)
        if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
            if (OutfitComponent* piece = effects->RequestEffect(*config, entries)) {
                piece->SetParent(renderer);
                effectComponent = piece;
            }

    DisposeHelper();
    // The id serves only as a switch here: a negative one means no helper, and its value is not
    // passed to the pool.
    if (characterHelperId >= 0)
        if (CharacterHelperPooling* helpers = CharacterHelperPooling::instance()) {
            ::ControllerTransform* body = _instance ? _instance->ControllerTransform() : nullptr;
            if (CharacterHelper* helper = helpers->Pool({}, body ? body->Direction() : 1)) {
                helper->Configure(config, entries);
                helper->Configure(hash, config != nullptr);
                helper->transform->SetParent(renderer, false);
                // Position and rotation are zeroed after parenting, so that they are relative to
                // the figure the helper now hangs under.
                helper->SetPosition({}, 0);
                helper->transform->SetLocalRotationZ(0);
                characterHelper = helper;
            }
        }
    if (_instance && _instance->Animation()) _instance->Animation()->UpdateAnimation(hash);
}

void OpponentTechnique::Rotate(Vector2 rotatePointPosition, float angle, int direction) {
    // A second rotation would take another pivot and overwrite the handle to the first, which
    // could then no longer be given back from here.
    if (userPivot) {
        platform::Log::Info("Already on pivot");
        return;
    }
    PivotPooling* pivots = Pivots();
    if (!pivots || !_instance) return;
    isRotated = true;
    CustomPivot* pivot = pivots->RequestPivot(rotatePointPosition, _instance->transform);
    userPivot = pivot;
    // The figure is hung on the pivot before the pivot turns, so the turn swings it about the
    // requested point. With direction -1 and angle 30 the local rotation becomes -30.
    if (platform::Transform* renderer = RendererObject()) renderer->SetParent(pivot->Pivot(), true);
    pivot->Pivot()->SetLocalRotationZ(static_cast<float>(direction) * angle);
}

void OpponentTechnique::DisablePivot() {
    CustomPivot* pivot = userPivot.Get();
    if (!pivot) return;
    pivot->Pivot()->SetLocalRotationZ(0);
    ::ControllerTransform* body = _instance ? _instance->ControllerTransform() : nullptr;
    // The figure leaves the pivot before the pool gets it back; otherwise it would be carried off
    // when the pool detaches the pivot. Scale, rotation and position are then reset under the
    // animation object, clearing what the turn left.
    if (platform::Transform* renderer = body ? body->rendererObject : nullptr) {
        renderer->SetParent(body->animationObject, false);
        renderer->SetLocalScale({1, 1, 1});
        renderer->SetLocalRotationZ(0);
        renderer->SetLocalPosition({0, 0, 0});
    }
    if (PivotPooling* pivots = Pivots()) pivots->DisablePivot(pivot);
    // Emptying the handle is what lets Rotate accept the next call.
    userPivot = {};
    isRotated = false;
}

void OpponentTechnique::FinishTechniqueImmediatly(bool useCompensation, int networkTechniqueIndex) {
    if (!useCompensation) {
        FinishTechnique(networkTechniqueIndex);
        return;
    }
    // Stays true until the wait below has run; the shots, effect and helper remain in place
    // meanwhile.
    RequestFinishTechnique = true;
    // Without a controller the class's default compensation time is used.
    float wait =
        _controller ? _controller->NetworkCompensation() : OpponentController::kNetworkCompensation;
    finishTechniqueRoutine = StartWait(wait, [this, networkTechniqueIndex] {
        RequestFinishTechnique = false;
        finishTechniqueRoutine = {};
        FinishTechnique(networkTechniqueIndex);
    });
}

void OpponentTechnique::FinishTechnique(int networkTechniqueIndex) {
    // Runs from the back so that an erase does not shift entries still to be visited. With
    // launches 4, a stale one and 5, finishing 4 keeps 5, drops the stale entry and releases 4.
    for (size_t i = instantiateData.size(); i-- > 0;) {
        KeptShot kept = instantiateData[i];
        // Taken back by the pool (it hit something) and perhaps another launch's now.
        if (!kept.Current()) {
            instantiateData.erase(instantiateData.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (kept.shot->networkTechniqueId != networkTechniqueIndex) continue;
        ReleaseShot(kept.shot.Get());
        instantiateData.erase(instantiateData.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // These go even when no kept shot matches the index.
    GiveBackEffect();
    DisposeHelper();
}

// Kept shots are left alone too; they end through the finish or stop calls.
void OpponentTechnique::RequestCancelTechnique() {
    GiveBackEffect();
}

void OpponentTechnique::DisposeHelper() {
    CharacterHelper* helper = characterHelper.Get();
    // Cleared before disposal, so a nested call would find no helper and return.
    characterHelper = {};
    if (!helper) return;
    helper->Dispose();
    platform::GameObject::Destroy(helper->gameObject);
}

void OpponentTechnique::OverrideTechniqueDirection(int networkTechniqueId, int direction) {
    // Stale entries are passed over, or the direction would land on a shot that now serves another
    // launch.
    for (const KeptShot& kept : instantiateData)
        if (kept.Current() && kept.shot->networkTechniqueId == networkTechniqueId)
            kept.shot->configuration->OverrideDirection(direction);
}

void OpponentTechnique::DisableTechniques() {
    std::vector<KeptShot> kept;
    // The member list is emptied before the first release, so anything that reads it during the
    // releases finds no half-processed entries.
    kept.swap(instantiateData);
    for (size_t i = kept.size(); i-- > 0;)
        if (kept[i].Current()) ReleaseShot(kept[i].shot.Get());
}

// Can run twice, on death and again on destruction: the second pass finds an empty list and empty
// handles.
void OpponentTechnique::OnDeath() {
    DisableTechniques();
    DisposeHelper();
    GiveBackEffect();
}

void OpponentTechnique::OnDestroy() {
    OnDeath();
}
