/*
 * Turns held buttons into casts and ties a cast to the fighter's charge. ExecuteTime puts the bar
 * on the fighter's update list, EasyUpdate fills it, and OnFinishInput turns the value into a
 * technique request and empties it. For a chargeable technique, OnOutputTechnique takes the stored
 * event out of techniqueEvent and either runs it or, below the least charge, ends the cast. Delays
 * made with CastWait are tied to castSerial_, so raising that number makes the older ones void.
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

// The null test has to come first. The serial tells launches of one pooled object apart: an entry
// kept at launch 7 is no longer current once the object reads 8, though it is alive and enabled.
bool ControllerTechnique::KeptShot::Current() const {
    return shot && shot->IsAlive() && shot->enable && shot->launchSerial == launch;
}

// Defined here because the header only forward-declares TechniqueEvent, and building or destroying
// the vector of them needs the full type.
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

// A value on a threshold belongs to the lower slot. With two techniques 0.25 gives 0 and 0.3 gives
// 1; with three, 0.5 gives 1 and 0.8 gives 2. A count of zero or above three gives -1, which
// OnFinishInput takes as no request.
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

// Small tilts count as level, 15 to 20 degrees pass through, and steeper ones are held at 20
// except for exactly 90 and -90. So 10 gives 0, 18 gives 18, 45 and 135 give 20, 90 gives 90, -45
// gives -20 and 178 gives 0.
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
        // A wait made under serial 4 does nothing if it comes due after the serial has moved to 5.
        if (serial == castSerial_) callback();
    });
}

// The caller's flag keeps one entry from being inserted twice. It stays false when there is no
// scheduler, so a later call tries again.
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
    // The test comes before the addition, so the last step may end a little over the limit: 0.99
    // plus 0.016 s times 1.4 gives about 1.012. After that the bar stands still until release. An
    // empty bar at this factor fills in about 0.7 s.
    if (executeTime > maxValue) return;
    executeTime += platform::Time::DeltaTime() * factor;
    if (chargeBar) chargeBar->SetLocalScale({1, executeTime, 1});
}

void ControllerTechnique::OnFinishInput() {
    _instance->onTechniqueTime = false;
    ::ControllerAttributes* attributes = _instance->Attributes();
    int count = attributes ? static_cast<int>(attributes->techniqueData.size()) : 0;
    // Picked before the value is reset below. A fighter without attributes counts as having no
    // techniques, so the position is -1 and nothing is requested.
    int position = BarPosition(count, executeTime);
    if (position >= 0 && position < count)
        RequestTechnique(attributes->techniqueData[static_cast<size_t>(position)].techniqueId);
    RemoveFighterUpdate(this, onBar_);
    executeTime = 0;
    if (chargeBar) chargeBar->SetLocalScale({1, 0, 1});
}

// ---- chargeable techniques
// -----------------------------------------------------------------------

void ControllerTechnique::OnOutputTechnique(int techniqueId) {
    auto event = std::find_if(
        techniqueEvent.begin(), techniqueEvent.end(),
        [techniqueId](const TechniqueEvent& e) { return e.techniqueId == techniqueId; });
    // With no waiting event for this technique there is nothing to launch or cancel, so the
    // release is ignored.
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
    // The action is moved out and its entry erased before it runs, so that it survives the erase
    // and a second release finds nothing to launch.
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
    // BuildCallbacks makes this list equal to onCallback, so running dry ends the step in the same
    // way as the input does.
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
    // Stopped ahead of the callbacks, because they can start the next step, which may want a
    // charge of its own.
    StopAutomaticCharge();
    Run(onCallback);
}
