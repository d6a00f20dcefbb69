/*
 * Sorts each contact of the fighter's body by tag, layer or handler and turns it into a reaction.
 * Entering triggers fan out to shots, melee blows, hazards, pickups, zones and hotspots, and the
 * exit callback undoes what a matching enter switched on. A shot or a blow is reported to the room
 * before the local reaction plays. The hits share lastOpponentId, which a later contact with the
 * death layer reads to credit the kill. Boolean locks released by timed waits limit how often
 * shots, trails and hazards count, while melee blows are limited by counting overlaps.
 */
#include "fighters/ControllerCollider.h"

#include <string_view>
#include <utility>

#include "appearance/RaceObject.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/ComboDatabase.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerTransform.h"
#include "fighters/GlobalInput.h"
#include "fighters/OpponentAttributes.h"
#include "fighters/OpponentCollider.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "match/RPCS.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/GameNetwork.h"
#include "platform/physics/PhysicsLayers.h"
#include "records/HitEnums.h"
#include "records/PhysicsLayer.h"
#include "records/TechniqueSettings.h"
#include "techniques/ComplexSpecialArt.h"
#include "techniques/ControllerTechnique.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "ui/AlphaObject.h"
#include "world/AnimatedArenaObject.h"
#include "world/BaseInteractableHandler.h"
#include "world/Gadget.h"
#include "world/InteractableManager.h"
#include "world/ItemInteractableHandler.h"
#include "world/MapController.h"
#include "world/NPCHandler.h"
#include "world/WorldEnums.h"

namespace {

// The shield of a guarded or ignored hit.
constexpr int kShieldEffect = 4;
// Offsets from the fighter's position, resolved by At.
constexpr platform::Vector2 kChest{0.1f, 0.5f};
constexpr platform::Vector2 kHitPoint{0, 0.6f};
// The height a fighter gains when its own swing meets the opponent's.
constexpr platform::Vector2 kLift{0, 0.1f};

// The engine tag or one of the object's text tags.
bool Tagged(const platform::GameObject& object, std::string_view tag) {
    return object.CompareTag(tag) || object.HasTag(tag);
}

// Zero stays 0, so a shot without horizontal motion matches neither facing 1 nor -1 and leaves the
// fighter as it stands.
int SignOf(float value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// Null when there is no room, so callers test it and still play the local reaction.
Room* MatchRoom() {
    return Room::instance.Get();
}

// Null when either the arena or its UI is absent; zone changes are then skipped.
GameplayUI* MatchUI() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena ? arena->MatchUI.Get() : nullptr;
}

// Drops the depth, since hit positions are reported in two dimensions.
platform::Vector2 Flat(platform::Vector3 p) {
    return {p.x, p.y};
}

}  // namespace

// ---- helpers ------------------------------------------------------------------------------------

int ControllerCollider::Facing() const {
    // Falls back to 1 when there is no instance or no transform controller, so effects always have
    // a direction.
    const ::ControllerTransform* facing = _instance ? _instance->ControllerTransform() : nullptr;
    return facing ? facing->Direction() : 1;
}

platform::Vector2 ControllerCollider::At(platform::Vector2 offset) const {
    // The transform controller places the offset. Without it the raw offset is added and facing is
    // ignored: a fighter at (3, 1) with kHitPoint gives (3, 1.6).
    const ::ControllerTransform* facing = _instance ? _instance->ControllerTransform() : nullptr;
    if (facing) return Flat(facing->GetCorrectPosition(offset));
    platform::Vector3 p = transform->Position();
    return {p.x + offset.x, p.y + offset.y};
}

void ControllerCollider::Sound(int slot) const {
    StaticComponents* hub = StaticComponents::instance.Get();
    // The sound is skipped silently when the hub or its sound manager is absent.
    if (hub && hub->soundManager) hub->soundManager->PlaySound(slot);
}

void ControllerCollider::ShieldEffect(platform::Vector2 offset) const {
    // The effect gets the fighter's facing as its direction, so it is tied to the fighter and not
    // to the attacker.
    if (EffectPooling* pool = EffectPooling::instance())
        pool->RequestEffect(EffectType::Other, kShieldEffect, At(offset),
                            static_cast<float>(Facing()), 0);
}

void ControllerCollider::TurnAround() {
    ::ControllerTransform* facing = _instance->ControllerTransform();
    // Dereferences _instance unchecked: callers must have tested it, as the trigger callbacks do.
    if (!facing) return;
    facing->Flip(-facing->Direction());
    // Direction is read again after the flip, so the copies are sent the direction now in effect.
    if (_instance->NetworkPlayer()) _instance->NetworkPlayer()->OnFlip(facing->Direction());
}

// ---- trigger enter ------------------------------------------------------------------------------

void ControllerCollider::OnTriggerEnter2D(platform::Collider2D* col) {
    // This check also covers the private handlers called below, which use _instance without
    // testing it.
    if (!_instance || !col || !col->gameObject) return;
    platform::GameObject& other = *col->gameObject;
    // Counted before any other test, even for a dead fighter, so that enters and exits stay
    // paired. With two body colliders the first enter returns 1 and goes on; the second returns 2
    // and stops here.
    if (Tagged(other, "OpponentCollider") && MeleeOverlap(other, +1) > 1) return;
    if (Tagged(other, "TrainingArea")) {
        if (GameplayUI* ui = MatchUI()) ui->EnableTechniques(true);
    }
    if (Tagged(other, "CombatZone")) {
        if (GameplayUI* ui = MatchUI()) ui->EnableCombat(true);
    }
    if (Tagged(other, "Gadget")) {
        if (auto* gadget = other.GetComponent<Gadget>()) gadget->GetGadget();
        // A gadget needs no further handling, so the remaining tags are not tested.
        return;
    }
    if (Tagged(other, "AnimatedObject")) {
        if (auto* hazard = other.GetComponent<AnimatedArenaObject>()) hazard->OnTrigger();
        // Set even while the lock holds, because the running tick reads it to decide whether to
        // hurt again.
        onAnimatedObjectCollider = true;
        // A raised lock means that a tick is already pending, and that tick will deal the next
        // damage.
        if (!ignoreMobDamage) ApplyAnimatedObjectDamage();
        return;
    }
    if (Tagged(other, "CollectableItem")) {
        MapController* map = MapController::instance.Get();
        auto* item = other.GetComponent<ItemInteractableHandler>();
        // The map removes the item; without a map or a handler nothing is removed, but the event
        // below is still raised.
        if (map && item) map->UneSpawn(item);
        OnCollectItem.Invoke(1);
    }
    // Scenery is recognised by layer, not by tag; the exit callback restores its look.
    if (other.Layer() == kTranslucentLayer) {
        if (auto* scenery = other.GetComponent<AlphaObject>()) scenery->SetAlpha();
    }
    // The branches above run whatever the fighter's state. Shots, blows and hotspots below need a
    // living fighter that is not ignoring damage.
    if (_instance->Dead || _instance->IgnoreDamage()) return;
    // While the lock from an earlier shot holds, another shot is passed over and the later tests
    // still run.
    if (isAbleToDamaged && Tagged(other, "OpponentTechnique")) {
        if (!TechniqueHit(other)) return;
    }
    if (Tagged(other, "OpponentCollider")) {
        // False ends the contact, for example after a guarded blow.
        if (!MeleeHit(other)) return;
    }
    if (Tagged(other, "Interactable")) Hotspot(other);
}

bool ControllerCollider::TechniqueHit(platform::GameObject& shotObject) {
    // Locked before anything is examined, so a shielded shot or one without settings also uses up
    // the 0.1 seconds.
    isAbleToDamaged = false;
    StartWait(kTechniqueLock, [this] { isAbleToDamaged = true; });
    if (_instance->onTechniqueAnimation) {
        // The fighter's own cast shields it.
        ShieldEffect(kChest);
        // A shielded shot returns before the report, so the room hears nothing and lastOpponentId
        // keeps its value.
        return false;
    }
    // Each link may be missing. One test of settings at the end covers them all, and configuration
    // is known to be set after it.
    auto* shot = shotObject.GetComponent<TechniqueComponent>();
    const TechniqueConfiguration* configuration = shot ? shot->Configuration() : nullptr;
    const TechniqueSettings* settings = configuration ? configuration->Settings() : nullptr;
    if (!settings) {
        platform::Log::Warning("a shot without its launch settings touched the fighter");
        return true;
    }
    // Recorded once the settings are known to exist, so a shot without them does not replace the
    // previous one.
    techniqueAcess = shot;
    platform::Vector2 position = At(kHitPoint);
    int ownerId = configuration->PlayerNetworkId();
    if (Room* room = MatchRoom()) {
        // The guard state travels with the report. A guarded shot still gets the reaction below,
        // since OnBlock is not tested here.
        room->NetworkTechniqueDamage(ownerId, _instance->OnBlock, position,
                                     settings->attributes.damageType);
        // Techniques with this setting also explode at the very point reported as the hit.
        if (settings->networkSettings.clientSyncOnHitPlayer)
            room->RequestExplosionAtPosition(position);
    }
    const auto& reaction = settings->colliderSettings.onCollider.damageProperty;
    // Without a damage property the shot is reported but causes no turn and no hurt reaction, and
    // earns no credit for a later fall.
    if (!reaction) return true;
    // Same direction means a shot from behind: facing 1 and hit by a shot moving at x = 4, SignOf
    // gives 1, so the fighter flips to -1.
    lastOpponentId = ownerId;
    // Face the shot: one flying the way the fighter faces came from behind.
    if (SignOf(configuration->MoveDirection().x) == Facing()) TurnAround();
    // A fighter struck in mid swing withdraws the melee collider that its own combo step switched
    // on for the copies.
    if (_instance->OnCombat && _instance->NetworkPlayer())
        _instance->NetworkPlayer()->DisableCollider();
    // The cast ends before the hurt reaction starts, so stopping it cannot cut into the reaction.
    StopCast();
    if (_instance->ControllerDamage()) _instance->ControllerDamage()->Damage(*reaction);
    return true;
}

// Returns the count after the change. For enter, enter, exit, exit it gives 1, 2, 1, 0, and the
// entry is gone after the last.
int ControllerCollider::MeleeOverlap(platform::GameObject& hitBox, int change) {
    // Hit boxes that are gone have no exit to come.
    std::erase_if(meleeOverlaps_, [](const auto& entry) { return !entry.first; });
    for (auto it = meleeOverlaps_.begin(); it != meleeOverlaps_.end(); ++it) {
        if (it->first.Get() != &hitBox) continue;
        it->second += change;
        // Copied out first, because erasing the entry invalidates the iterator.
        int count = it->second;
        if (count <= 0) meleeOverlaps_.erase(it);
        return count;
    }
    // An exit with no recorded enter changes nothing, which keeps negative counts out of the list.
    if (change <= 0) return 0;
    meleeOverlaps_.emplace_back(platform::Handle<platform::GameObject>(&hitBox), change);
    return change;
}

// Handles one blow in a fixed order: clash, guard, guard break, then the full reaction. Each
// branch reports to the room once, so a blow is never reported twice.
bool ControllerCollider::MeleeHit(platform::GameObject& hitBox) {
    // Overwritten on every blow, and left null when the hit box has no such component.
    opponentAcess = hitBox.GetComponent<OpponentCollider>();
    if (!opponentAcess) {
        platform::Log::Warning("Opponent acess cant be null");
        return false;
    }
    // Any blow ends charging, including one that the guard then absorbs.
    if (::ControllerCharging* charging = _instance->ControllerCharging();
        charging && _instance->Charging)
        charging->ExternalStopCharge();
    OpponentController* opponent = opponentAcess->Controller();
    lastOpponentId = opponent ? opponent->NetworkId() : 0;
    platform::Vector2 position = At(kHitPoint);
    Room* room = MatchRoom();
    if (_instance->OnCombat) {
        // A clash: both fighters swing. The victim is lifted a little and plays nothing.
        if (_instance->ControllerTransform())
            _instance->ControllerTransform()->InstantlyMove({kLift.x, kLift.y, 0});
        // A clash returns before the guard code, so it neither uses up the guard nor breaks it.
        if (room) room->NetworkMeleeDamage(lastOpponentId, _instance->OnBlock, position);
        return true;
    }
    ::ControllerBlock* guard = _instance->ControllerBlock();
    // With defenseMax 3 and block held, three blows are absorbed and raise the count to 3. The
    // fourth skips this branch, breaks the guard below and resets the count to 0.
    if (guard && _instance->OnBlock && guard->defenseCount < guard->defenseMax) {
        ShieldEffect(kChest);
        Sound(kHitSound);
        guard->defenseCount += 1;
        if (room) room->NetworkMeleeDamage(lastOpponentId, _instance->OnBlock, position);
        // An absorbed blow ends the contact: no turn and no hurt reaction.
        return false;
    }
    if (guard && guard->defenseCount >= guard->defenseMax) {
        ShieldEffect(kHitPoint);
        Sound(kGuardBreakSound);
        guard->defenseCount = 0;
        // Cleared before the report that follows, so the room is told that the guard-breaking blow
        // was not blocked.
        _instance->OnBlock = false;
    }
    if (room) room->NetworkMeleeDamage(lastOpponentId, _instance->OnBlock, position);
    // A fighter already out of health has the blow reported but plays no further reaction.
    if (_instance->Health() && _instance->Health()->HealthReference() <= 0) return false;
    Sound(kHitSound);
    const ComboProperty* step = nullptr;
    const OpponentAttributes* attributes = opponent ? opponent->Attributes() : nullptr;
    const RaceObject* race = attributes ? attributes->RaceObject() : nullptr;
    // The blow is identified by the attacker's current animation, looked up in the melee database
    // of the attacker's race. The step stays null if any link is missing.
    if (race && race->meleeDatabase) step = race->meleeDatabase->GetProperty(opponent->Animation);
    // Only a step with active damage settings interrupts a cast; other blows leave it running.
    if (step && step->damageProperty.DamageSettings.active) StopCast();
    // During a transformation the blow is reported and heard, but the fighter neither turns nor
    // plays the reaction.
    if (!_instance->OnTransformation) {
        const OpponentInstance* copy = opponent ? opponent->_instance : nullptr;
        const ::ControllerTransform* theirs = copy ? copy->ControllerTransform() : nullptr;
        // Two fighters facing the same way means that the blow came from behind. If both face 1,
        // the victim turns to -1 and so faces its attacker.
        if (theirs && theirs->Direction() == Facing()) TurnAround();
        if (_instance->ControllerDamage()) _instance->ControllerDamage()->Damage(step);
    }
    return true;
}

// Builds the list of actions the hotspot offers and hands it to the interaction panel.
void ControllerCollider::Hotspot(platform::GameObject& hotspot) {
    auto* handler = hotspot.GetComponent<BaseInteractableHandler>();
    // Stored before CanInteract is asked, so the exit callback reaches the handler even when
    // interaction was refused. A hotspot without a handler clears the previous one.
    _instance->InteractableHandler = handler;
    if (!handler) return;
    if (!handler->CanInteract(*_instance)) {
        platform::Log::Info("Cant interact at this moment");
        return;
    }
    handler->OnCollider();
    std::vector<InteractableAction> actions;
    InteractableManager* manager = InteractableManager::instance.Get();
    // An action without an icon is still offered, with default icon data.
    auto icon = [manager](InteractableType type) {
        const IconData* found = manager ? manager->GetIconData(type) : nullptr;
        return found ? *found : IconData{};
    };
    // The actions may run long after this call, so they hold handles and test them when pressed
    // instead of keeping raw pointers.
    platform::Handle<ControllerCollider> self(this);
    if (handler->hash == "npc") {
        auto* npc = hotspot.GetComponent<NPCHandler>();
        // Kept so that leaving the hotspot can switch the NPC off again.
        npcHandler = npc;
        if (!npc) return;
        // A copy, so that validation works on this visit's list and the handler's own list stays
        // as it is.
        std::vector<InteractableType> types = handler->actions;
        npc->ValidateInteractableData(types);
        platform::Handle<NPCHandler> target(npc);
        for (InteractableType type : types) {
            // Holds the NPC method for this type. Types not named in the switch leave it null and
            // are skipped, so no dead button appears.
            void (NPCHandler::*run)() = nullptr;
            switch (type) {
                case InteractableType::Talk:
                    run = &NPCHandler::Talk;
                    break;
                case InteractableType::Interactable:
                    run = &NPCHandler::Interact;
                    break;
                case InteractableType::Youtube:
                    run = &NPCHandler::Youtube;
                    break;
                case InteractableType::Heal:
                    run = &NPCHandler::Heal;
                    break;
            }
            if (!run) continue;
            actions.push_back({type, icon(type), [self, target, run] {
                                   // The fighter is brought to rest before the NPC's action runs.
                                   if (self) self->OnInteract();
                                   if (target) (target.Get()->*run)();
                               }});
        }
        // Validated a second time, now as finished actions, before the NPC and the panel receive
        // them.
        npc->ValidateInteractableAction(actions);
        npc->Enable(actions, _instance);
    } else if (handler->hash == "interactableObject") {
        // Held as a handle, so pressing the button after the object is gone does nothing.
        platform::Handle<BaseInteractableObject> object(
            hotspot.GetComponent<BaseInteractableObject>());
        actions.push_back(
            {InteractableType::Interactable, icon(InteractableType::Interactable), [self, object] {
                 if (self && object) object->Interact(self->_instance);
             }});
    } else {
        // The other hotspots are the HUD's Interact button's: the arena's dispatcher, with the
        // hotspot the fighter stands in when it is pressed, on the ground.
        actions.push_back(
            {InteractableType::Interactable, icon(InteractableType::Interactable), [] {
                 if (GlobalInput* bridge = GlobalInput::instance.Get())
                     bridge->OnTriggerInteractable();
             }});
    }
    // All three kinds of hotspot end here, except an NPC hotspot without its handler, which
    // returned earlier.
    if (manager) manager->RequestInteractablePanel(actions);
}

// Deals one hazard hit and schedules the check for the next. A fighter who enters and stays for
// five seconds is hurt at about 0, 2 and 4 seconds.
void ControllerCollider::ApplyAnimatedObjectDamage() {
    ignoreMobDamage = true;
    hazardTick_ = StartWait(kHazardInterval, [this] {
        // This wait has run out, so its handle is dropped first; a repeat below stores a new one.
        hazardTick_ = {};
        ignoreMobDamage = false;
        // The exit callback lowers this flag, which is what ends the repetition.
        if (onAnimatedObjectCollider) ApplyAnimatedObjectDamage();
    });
    Sound(kHitSound);
    platform::Handle<ControllerCollider> self(this);
    if (_instance->Health()) _instance->Health()->ExecuteDamage(kHazardDamage, kMobAttacker);
    // The damage may have ended the fighter.
    if (self && _instance->ControllerDamage())
        _instance->ControllerDamage()->Damage(damageProperty);
}

void ControllerCollider::StopHazardTick() {
    // Can be called with no tick pending; the handle is empty afterwards either way.
    if (hazardTick_.Valid()) StopWait(hazardTick_);
    hazardTick_ = {};
}

// ---- trigger exit -------------------------------------------------------------------------------

void ControllerCollider::OnTriggerExit2D(platform::Collider2D* hit) {
    if (!_instance || !hit || !hit->gameObject) return;
    platform::GameObject& other = *hit->gameObject;
    // The result is not needed here. The call keeps the count right, so that the next blow from
    // this hit box starts again at 1.
    if (Tagged(other, "OpponentCollider")) MeleeOverlap(other, -1);
    if (other.Layer() == kTranslucentLayer) {
        if (auto* scenery = other.GetComponent<AlphaObject>()) scenery->ResetaAlpha();
    }
    if (Tagged(other, "TrainingArea")) {
        if (GameplayUI* ui = MatchUI()) ui->EnableTechniques(false);
    }
    if (Tagged(other, "AnimatedObject")) {
        onAnimatedObjectCollider = false;
        // While the hurt state lasts, the lock and its tick stay. The tick then frees the lock
        // itself when its interval ends, and deals nothing if the fighter is still outside.
        if (ignoreMobDamage && !_instance->OnDamage()) {
            ignoreMobDamage = false;
            // Its tick would count a second hit on re-entering within the interval.
            StopHazardTick();
        }
    }
    if (Tagged(other, "CombatZone")) {
        if (GameplayUI* ui = MatchUI()) ui->EnableCombat(false);
    }
    if (Tagged(other, "Interactable")) {
        // An empty action list clears the panel. The handler is told before the reference to it is
        // dropped.
        if (BaseInteractableHandler* handler = _instance->InteractableHandler.Get()) {
            if (InteractableManager* manager = InteractableManager::instance.Get())
                manager->RequestInteractablePanel({});
            handler->OnColliderExit();
            _instance->InteractableHandler = nullptr;
        }
        // Handled apart from the generic handler, because only NPC hotspots set this reference.
        if (NPCHandler* npc = npcHandler.Get()) {
            npc->Enable(false);
            npcHandler = nullptr;
        }
    }
}

// ---- collision ----------------------------------------------------------------------------------

void ControllerCollider::OnCollisionEnter2D(const platform::Collision2D& collision) {
    if (!_instance || _instance->Dead || !collision.gameObject) return;
    // Solid contacts with other layers have no effect here.
    if (collision.gameObject->Layer() != LayerNumber(Layer::Death)) return;
    ::ControllerDeath* death = _instance->ControllerDeath();
    if (!death) return;
    // Credit needs both a running hurt effect and a recorded attacker; the test for zero or more
    // leaves out -1, which stands for none.
    if (_instance->OnDamageEffect() && lastOpponentId >= 0) {
        // Whoever knocked the fighter down here gets the kill.
        death->ExternalDeath(lastOpponentId);
        return;
    }
    platform::GameNetwork* network = platform::GameNetwork::Current();
    // A fall that nobody caused is credited to the local player itself, or to -1 without a
    // network.
    death->ExternalDeath(network ? network->LocalPlayerId() : -1);
}

// ---- calls --------------------------------------------------------------------------------------

void ControllerCollider::OnColliderTrailTechnique(TechniqueComponent* component,
                                                  platform::Vector2 hitPosition,
                                                  int /*networkPlayerId*/,
                                                  ComplexSpecialArt* trail) {
    // A trail can report the same pass many times; the flag lets one through per 0.3 seconds.
    if (onTrailDamage || !component || !_instance) return;
    if (!Tagged(*component->gameObject, "OpponentTechnique")) return;
    if (_instance->OnBlock) {
        // A guarding fighter moves the trail's art to the contact point. No lock is taken, so this
        // repeats on every call while the guard holds.
        if (trail) trail->OverridePosition(hitPosition);
        return;
    }
    const TechniqueConfiguration* configuration = component->Configuration();
    const TechniqueSettings* settings = configuration ? configuration->Settings() : nullptr;
    if (!settings) return;
    // Raised only after every check has passed, so a rejected call does not shut out a valid one.
    onTrailDamage = true;
    if (Room* room = MatchRoom())
        room->NetworkTechniqueDamage(configuration->PlayerNetworkId(), _instance->OnBlock,
                                     hitPosition, settings->attributes.damageType);
    // Trails use the landing reaction, where a direct shot uses the damage property. Without one
    // the hit is still reported.
    const auto& landing = settings->colliderSettings.onCollider.landingProperty;
    if (landing && _instance->ControllerDamage()) _instance->ControllerDamage()->Damage(*landing);
    StartWait(kTrailLock, [this] { onTrailDamage = false; });
}

// Only reports the hit, with the guard state and the hit point; no local reaction starts here.
void ControllerCollider::OnMobDamage(int networkId) {
    if (!_instance) return;
    if (Room* room = MatchRoom())
        room->NetworkMobDamage(networkId, _instance->OnBlock, At(kHitPoint));
}

void ControllerCollider::DisposeOnFloor() {
    if (_instance && _instance->ControllerDamage()) _instance->ControllerDamage()->DisposeOnFloor();
    // Lifts the hazard lock on landing, so the next hazard entered can hurt again.
    ignoreMobDamage = false;
}

void ControllerCollider::EnableColliders(bool enable) {
    // Colliders destroyed in the meantime are skipped.
    for (auto& collider : colliders)
        if (collider) collider->SetEnabled(enable);
}

void ControllerCollider::StopCast() {
    // Does nothing unless a technique is running, so callers need not check first.
    if (::ControllerTechnique* casting = _instance->ControllerTechnique();
        casting && _instance->OnTechnique)
        casting->StopTechniqueImmediately();
}

void ControllerCollider::OnInteract() {
    if (!_instance) return;
    PlayerInstance& p = *_instance;
    // Stops movement, flight and charging before the guard is lowered and the idle animation is
    // chosen.
    if (::ControllerMovement* movement = p.ControllerMovement()) movement->ExternalStop();
    if (::ControllerFly* flight = p.ControllerFly(); flight && p.Fly()) flight->ExternalStop();
    if (::ControllerCharging* charging = p.ControllerCharging(); charging && p.Charging)
        charging->ExternalStopCharge();
    _instance->OnBlock = false;
    // Sent as a synced animation, so the other clients also see the fighter standing idle.
    if (_instance->Animation())
        _instance->Animation()->SyncedAnimation(_instance->Animation()->IdleAnimation());
}
