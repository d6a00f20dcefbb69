/*
 * Turns one trigger contact of a flying shot into its outcome. OnTriggerEnter2D filters the
 * contact, then picks a branch from the tags of the object met: a mob, another shot, a fighter, or
 * ground and walls. GetHitPos works out HitPosition by a cast, and OnCollider ends the shot there,
 * so the position must be set before OnCollider runs. Ending goes through TechniqueConfiguration
 * to the pool, which may reuse the same object at once; values needed afterwards are therefore
 * copied first. isEnable drops further contacts until Configure sets it again for the next launch.
 */
#include "techniques/TechniqueCollider.h"

#include <string_view>

#include "fighters/RaycastHandler.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "records/HitEnums.h"
#include "records/TechniqueEnums.h"
#include "records/TechniqueSettings.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueMovement.h"
#include "world/InteractableCollider.h"
#include "world/MapController.h"
#include "world/MobController.h"

using platform::Vector2;

namespace {

constexpr const char* kOverrideLayer = "Override";

bool IsTag(const std::string& tag, std::string_view a, std::string_view b) {
    return tag == a || tag == b;
}

// The offset is local to the collider, so it goes through the transform's position, rotation and
// scale. With the transform at (5, 2), no rotation and scale (-1, 1), an offset of (1, 0) gives
// (4, 2): the centre follows a mirrored shot.
Vector2 CentreOf(const platform::Collider2D* collider) {
    if (!collider) return {};
    Vector2 offset = collider->Offset();
    platform::Vector3 at = collider->transform->TransformPoint({offset.x, offset.y, 0});
    return {at.x, at.y};
}

}  // namespace

// Runs on each launch, from TechniqueConfiguration::Configure. It must set isEnable again, because
// OnCollider cleared it when the pooled shot last ended; otherwise the relaunched shot would
// ignore its contacts.
void TechniqueCollider::Configure(TechniqueConfiguration* configuration, float angle) {
    techniqueConfiguration = configuration;
    rotateAngle = angle;
    isEnable = true;
}

void TechniqueCollider::OnTriggerEnter2D(platform::Collider2D* hit) {
    if (!hit || !hit->gameObject || !techniqueConfiguration) return;
    // Stored before the filters below, so it also holds contacts that are then ignored, unlike
    // hitObjectTag.
    LastCollider = hit;
    TechniqueComponent* shot = techniqueConfiguration->Components();
    // An idle shot handles nothing (a contact found before its release may still arrive).
    if (!shot || !shot->enable) return;
    if (hit->transform->GetInstanceID() == techniqueConfiguration->OwnerInstanceId() || !isEnable)
        return;
    const TechniqueSettings* settings = techniqueConfiguration->Settings();
    if (!settings) return;
    const TechniqueColliderSettings& colliderSettings = settings->colliderSettings;
    platform::GameObject& other = *hit->gameObject;
    const std::string& tag = other.Tag();
    // A hotspot is an area the fighters walk into, not a wall: shots fly through it.
    if (colliderSettings.ignoreCollider || tag == "Interactable" ||
        (colliderSettings.ignoreGround && IsTag(tag, "Ground", "Death")))
        return;
    // Reached by contacts that passed the filters; HittedColliderTag() in the configuration hands
    // this text out.
    hitObjectTag = tag;

    if (tag == "Mob") {
        HitPosition = GetHitPos();
        if (auto* mob = other.GetComponent<MobController>()) mob->DoDamage(kMobDamage);
        OnCollider();
        return;
    }
    // Shots are recognised with HasTag because TechniqueConfiguration adds these tags to the head
    // beside its engine tag.
    if (other.HasTag("PlayerTechnique") || other.HasTag("OpponentTechnique")) {
        Clash(other);
        return;
    }

    hitPlayer = IsTag(tag, "Proxy", "Player");
    HitPosition = GetHitPos();
    if (hitPlayer) {
        // Without destroyOnHitPlayer the shot flies on with isEnable still true, so it can meet
        // further fighters or walls.
        if (colliderSettings.destroyOnHitPlayer) OnCollider();
        return;
    }
    const bool local = techniqueConfiguration->IsNetworkClient;
    if (tag == "GroundDestroy" && local && settings->blockSettings.Enabled) {
        // Cleared before the map is called, so that a contact arriving while the ground changes is
        // dropped. A remote shot, or one without block settings, skips this branch and meets the
        // ground as a plain wall.
        isEnable = false;
        if (MapController* map = MapController::instance.Get())
            map->OnDamage(settings->blockSettings, HitPosition);
        else
            // Without a map the shot still ends: left flying, it would handle nothing more.
            platform::Log::Warning("Null");
        OnCollider();
        return;
    }
    const bool smallBall = settings->attributes.damageType == TechniqueDamageType::SmallBall;
    // Kept for the hotspot: ending the shot at a wall may hand it to another launch.
    const float recordedX = techniqueConfiguration->MoveDirection().x;
    // A small ball does no damage here but still goes on to the wall handling below.
    if (tag == "DestroyObject" && !smallBall) {
        if (auto* object = other.GetComponent<InteractableCollider>()) object->OnDamage(1);
        if (MapController* map = MapController::instance.Get())
            map->OnDamageObject(other.GetInstanceID(), 1);
    }
    if (colliderSettings.destroyOnHitWall) {
        OnCollider();
    } else if (settings->communSettings.showFloorEffect) {
        // The shot stays in play but stops moving, and the effect marks the place. The registered
        // action gives the effect back when the shot is released; it holds a handle, so an effect
        // that is gone by then is skipped.
        EffectPooling* effects = EffectPooling::instance();
        EffectConfiguration* effect =
            effects ? effects->GetEffect(EffectType::Other, kFloorEffect, HitPosition, 1, nullptr)
                    : nullptr;
        if (effect) {
            effect->ChangeSortingLayer(kOverrideLayer);
            platform::Handle<EffectConfiguration> held(effect);
            techniqueConfiguration->RegisterEvent([held] {
                if (EffectConfiguration* e = held.Get()) {
                    e->ResetSortingLayer();
                    e->Disable();
                }
            });
        }
        if (movement) movement->DisableMovement();
    }
    // The comparison is exact: a recorded direction of (1, 0) triggers the hotspot, while (-1, 0)
    // or a slanted (0.7, 0.7) does not.
    if (other.HasTag("InteractableCollider") && local && recordedX == 1.0f)
        if (auto* hotspot = other.GetComponent<InteractableCollider>())
            hotspot->OnCollider(HitPosition);
}

// Decides this shot's fate alone; the other shot reaches its own result from its own contact.
// Between two large shots with relevance 2 and 1, the first sees 1 < 2 and flies on, while the
// second sees 2 < 1 fail and ends. With 2 and 2 both tests fail and both end, as do two small
// balls.
void TechniqueCollider::Clash(platform::GameObject& other) {
    auto* opponent = other.GetComponent<TechniqueComponent>();
    opponentTechniqueReference = opponent;
    const TechniqueConfiguration* theirs = opponent ? opponent->Configuration() : nullptr;
    const TechniqueSettings* theirSettings = theirs ? theirs->Settings() : nullptr;
    const TechniqueSettings* mine = techniqueConfiguration->Settings();
    if (!theirSettings || !mine) return;
    const TechniqueAttributes& a = mine->attributes;
    const TechniqueAttributes& b = theirSettings->attributes;
    const bool smallA = a.damageType == TechniqueDamageType::SmallBall;
    const bool smallB = b.damageType == TechniqueDamageType::SmallBall;
    if (smallA && !smallB) {
        // A small ball meeting a large shot ends at objectTransform, provided its settings also
        // end it at walls; otherwise it flies on.
        if (mine->colliderSettings.destroyOnHitWall && objectTransform) {
            platform::Vector3 at = objectTransform->Position();
            techniqueConfiguration->Disable({at.x, at.y});
        }
        return;
    }
    if (!smallA && smallB) return;
    if (!smallA && !smallB && b.destroyRelevance < a.destroyRelevance) return;
    if (movement) movement->DisableMovement();
    platform::Vector3 at = other.transform.Position();
    techniqueConfiguration->Disable({at.x, at.y});
}

Vector2 TechniqueCollider::GetHitPos() {
    const TechniqueProperty* property = techniqueConfiguration->Property();
    Vector2 hit;
    if (property && property->collider.type != ColliderType::Circle) {
        origin = CentreOf(techniqueConfiguration->Collider());
        hit = RaycastHandler::BoxRaycast(origin, techniqueConfiguration->ColliderSize, rotateAngle,
                                         movement ? movement->MoveDirection() : Vector2{},
                                         whatsCollider);
    } else {
        // A missing property also lands here and casts with radius 0 from the circle's centre.
        origin = CentreOf(techniqueConfiguration->CircleCollider());
        hit = RaycastHandler::CircleCast(
            origin, property ? property->collider.circleCollider.radius : 0, whatsCollider);
    }
    // A cast that meets nothing (a stopped shot, a contact from behind) puts the hit at the
    // shot, not at the world's origin.
    if (hit == Vector2{}) return origin;
    return hit;
}

void TechniqueCollider::OnCollider() {
    isEnable = false;
    if (movement) movement->DisableMovement();
    const TechniqueSettings* settings = techniqueConfiguration->Settings();
    // Read before the end: the end callback may launch this pooled shot again.
    const bool share = settings && settings->networkSettings.syncOnHitObjects;
    // Copied because HitPosition is a member that a relaunch inside Disable could overwrite before
    // the room request is made.
    Vector2 at = HitPosition;
    techniqueConfiguration->Disable(at);
    if (share)
        if (Room* room = Room::instance.Get()) room->RequestExplosionAtPosition(at);
}

// Ends the shot at the given point without touching isEnable, the movement or the shared
// explosion, which OnCollider takes care of.
void TechniqueCollider::Disable(Vector2 hitPosition) {
    techniqueConfiguration->Disable(hitPosition);
}
