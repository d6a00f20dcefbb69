/*
 * Keeps the launch data of a pooled shot and applies it to the shot's objects. Configure copies
 * the launch record, passes direction and angle on to the movement and the contact handler, and
 * sets scale, rotation, trigger and tags; ConfigureCollider and ConfigureLayer add shape and
 * layer. Since the object is reused, whatever an earlier launch changed has to be overwritten or
 * undone. Disable and RequestEffect do no work of their own but pass the shot to the pool. The
 * floor dust is a single wait that renews itself until Dispose stops it.
 */
#include "techniques/TechniqueConfiguration.h"

#include <utility>

#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "match/NetworkClient.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "records/TechniqueSettings.h"
#include "records/UserTechnique.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniqueCollider.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueMovement.h"
#include "techniques/TechniquePooling.h"
#include "techniques/UserTechniqueData.h"

using platform::Vector2;

namespace {

constexpr const char* kLobbyTag = "LobbyTechnique";
constexpr const char* kPlayerTag = "PlayerTechnique";
constexpr const char* kOpponentTag = "OpponentTechnique";
// The floor dust of a flying shot: effect 3 of the kind Other.
constexpr int kFloorDustEffect = 3;

// A missing hub or network client counts as not being in the lobby.
bool OnLobby() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->networkClient && hub->networkClient->OnLobby;
}

}  // namespace

TechniqueConfiguration::TechniqueConfiguration() = default;
TechniqueConfiguration::~TechniqueConfiguration() = default;

const std::string& TechniqueConfiguration::HittedColliderTag() const {
    // The method returns a reference, so the empty text needs static storage. A caller that wants
    // to keep the tag should copy it, as the next handled contact changes the handler's string.
    static const std::string kNone;
    return techniqueCollider ? techniqueCollider->hitObjectTag : kNone;
}

// The record must carry settings, which are dereferenced at once. The owner may be null as far as
// this method goes: it is stored in a handle and not read.
void TechniqueConfiguration::Configure(BasePlayerInstance* owner, const UserTechniqueData& record,
                                       bool isNetworkClient, float ownerPower, int networkId,
                                       int instanceId, FinishCallback onFinish) {
    const TechniqueSettings& settings = *record.TechniqueSettings;
    IsNetworkClient = isNetworkClient;
    ColorIndex = record.ColorIndex;
    // Borrowed, not copied: the property has to outlive this launch, as GetHitPos still reads it
    // during the flight.
    localProperty = record.Property;
    onFinishTechnique = std::move(onFinish);
    ownerInstanceId = instanceId;
    // Shares ownership, so the settings stay alive for the flight even if the record is dropped.
    techniqueSettings = record.TechniqueSettings;

    // A launch without a property uses the circle. This choice must come before EnableTrigger
    // below, which switches whatever mainCollider points to.
    bool box = localProperty && localProperty->collider.type == ColliderType::Box;
    mainCollider = box ? static_cast<platform::Collider2D*>(boxCollider)
                       : static_cast<platform::Collider2D*>(circleCollider);

    playerNetworkId = networkId;
    moveDirection = record.MoveDirection;
    if (components && components->movement)
        components->movement->Configure(record.MoveDirection, settings.attributes);
    if (techniqueCollider) techniqueCollider->Configure(this, record.rotateAngle);
    if (components) components->UserInstance = owner;

    // A fixed scale other than 0 wins over the direction. With fixedScale 0 and Direction -1 the
    // shot is scaled (-1, 1) and so mirrored; with fixedScale 1 it keeps (1, 1) whichever way it
    // flies.
    int fixedScale = settings.instantiateSettings.fixedScale;
    SetScale({static_cast<float>(fixedScale != 0 ? fixedScale : record.Direction), 1});

    const TechniqueRenderer& renderer = settings.techniqueRenderer;
    if (renderer.rotateTechnique || renderer.rotateByJoystickAngle) {
        float angle = record.rotateAngle;
        // The angle changes sign with the direction, except for a Blast: 30 with Direction -1
        // becomes -30, while a Blast keeps 30.
        if (settings.instantiateSettings.prefabType != TechniqueType::Blast)
            angle *= static_cast<float>(record.Direction);
        SetRotation(angle);
        // Remembers that this launch turned the object, so that a later launch without rotation
        // sets it back to 0. An object that was not turned is left as it was built.
        rotated = true;
    } else if (rotated) {
        SetRotation(0);
        rotated = false;
    }

    EnableTrigger(settings.initializeSettings.enableColliderOnAwake);
    specialPower = ownerPower;

    if (platform::GameObject* head =
            specialHeadTransform ? specialHeadTransform->gameObject : nullptr) {
        if (OnLobby()) {
            head->AddTag(kLobbyTag);
        } else if (isNetworkClient) {
            // The opposite tag may remain from an earlier launch of this object, so it is taken
            // off; a shot must not count as both sides' own.
            head->AddTag(kPlayerTag);
            head->RemoveTag(kOpponentTag);
        } else {
            head->AddTag(kOpponentTag);
            head->RemoveTag(kPlayerTag);
        }
    }
}

// Switches one collider on and the other off, since the previous launch may have used the other
// shape.
void TechniqueConfiguration::ConfigureCollider(const TechniqueProperty& property,
                                               const TechniqueColliderSettings& /*data*/) {
    const ColliderProperties& c = property.collider;
    dynamic = c.dynamic;
    if (c.dynamic) {
        // A dynamic collider is a box whatever its type says. With BaseSpecial set, offset and
        // size are left for the art to provide.
        if (circleCollider) circleCollider->SetEnabled(false);
        if (boxCollider) boxCollider->SetEnabled(true);
        // Without an art to follow, the box is the authored one (not the previous launch's, nor
        // a bare unit box).
        if (!BaseSpecial) {
            if (boxCollider) {
                boxCollider->SetOffset(c.boxCollider.offset);
                boxCollider->SetSize(c.boxCollider.size);
            }
            ColliderSize = c.boxCollider.size;
        }
        return;
    }
    switch (c.type) {
        // ColliderSize is left alone here, because GetHitPos casts a circle with the property's
        // radius and uses ColliderSize for the box cast.
        case ColliderType::Circle:
            if (boxCollider) boxCollider->SetEnabled(false);
            if (circleCollider) {
                circleCollider->SetEnabled(true);
                circleCollider->SetOffset(c.circleCollider.offset);
                circleCollider->SetRadius(c.circleCollider.radius);
            }
            break;
        case ColliderType::Box:
            if (circleCollider) circleCollider->SetEnabled(false);
            if (boxCollider) {
                boxCollider->SetEnabled(true);
                boxCollider->SetOffset(c.boxCollider.offset);
                boxCollider->SetSize(c.boxCollider.size);
            }
            ColliderSize = c.boxCollider.size;
            break;
    }
}

// The first match wins: lobby, then the owner's team, then local or remote. A local shot of a team
// two fighter therefore gets kTeamTwoLayer, not kLocalLayer.
void TechniqueConfiguration::ConfigureLayer(bool isNetworkClient, int ownerLayer) {
    if (OnLobby())
        SetLayer(kLobbyLayer);
    else if (ownerLayer == kTeamOneFighterLayer)
        SetLayer(kTeamOneLayer);
    else if (ownerLayer == kTeamTwoFighterLayer)
        SetLayer(kTeamTwoLayer);
    else
        SetLayer(isNetworkClient ? kLocalLayer : kRemoteLayer);
}

void TechniqueConfiguration::SetLayer(int layer) {
    if (specialHeadTransform) specialHeadTransform->gameObject->SetLayer(layer);
}

void TechniqueConfiguration::SetScale(Vector2 scale) {
    // Stored even without a root object, because FloorDust uses its x to mirror the dust.
    objectScale = scale;
    if (specialObject) specialObject->transform.SetLocalScale({scale.x, scale.y, 1});
}

void TechniqueConfiguration::SetRotation(float angle) {
    if (rotateTransform) rotateTransform->SetLocalRotationZ(angle);
}

platform::Vector3 TechniqueConfiguration::GetRotation() const {
    return {0, 0, rotateTransform ? rotateTransform->LocalRotationZ() : 0};
}

void TechniqueConfiguration::EnableTrigger(bool on) {
    if (mainCollider) mainCollider->SetEnabled(on);
    // Records the requested state even when there is no collider to switch.
    colliderStatus = on;
}

void TechniqueConfiguration::OverrideDirection(int value) {
    // The hotspot check in TechniqueCollider reads this x: a value of 1 gives (1, 0) and passes
    // it.
    moveDirection = {static_cast<float>(value), 0};
}

void TechniqueConfiguration::RegisterEvent(std::function<void()> action) {
    // Empty actions are dropped here, since calling an empty std::function throws.
    if (action) OnFinishEvent.push_back(std::move(action));
}

void TechniqueConfiguration::SetPosition(Vector2 position) {
    if (specialObject) specialObject->transform.SetPosition({position.x, position.y, 0});
}

void TechniqueConfiguration::SetActive(bool on) {
    if (specialObject) specialObject->SetActive(on);
}

void TechniqueConfiguration::SetChild(platform::Transform* obj, platform::Transform* parent) {
    if (obj) obj->SetParent(parent, true);
}

void TechniqueConfiguration::RemoveChild(platform::Transform* target) {
    if (target) target->SetParent(nullptr, true);
}

// Without a pool nothing happens: the shot is not ended and the finish callback is not called from
// here.
void TechniqueConfiguration::Disable(Vector2 atPosition) {
    if (TechniquePooling* pool = TechniquePooling::instance())
        pool->DisableTechnique(atPosition, components);
}

void TechniqueConfiguration::RequestEffect(Vector2 atPosition) {
    if (TechniquePooling* pool = TechniquePooling::instance())
        pool->RequestExplosionEffect(atPosition, components);
}

void TechniqueConfiguration::Dispose() {
    if (fx.Valid() && components) components->StopWait(fx);
    // Clearing the handle makes a second Dispose do nothing.
    fx = {};
}

void TechniqueConfiguration::RequestFX(float frequency) {
    // Stops a running wait first, so that two dust cycles do not overlap on one shot.
    Dispose();
    // Bound to the hub, so that the release (which stops the hub's waits) ends it too.
    if (components)
        fx = components->StartWait(frequency, [this, frequency] {
            // This wait has just fired, so its handle is forgotten before RequestFX calls Dispose,
            // which would otherwise try to stop it. With a frequency of 0.2 the first dust comes
            // after about 0.2 seconds, not at once.
            fx = {};
            FloorDust();
            RequestFX(frequency);
        });
}

void TechniqueConfiguration::FloorDust() {
    if (!specialHeadTransform || !techniqueSettings) return;
    const TechniqueFX& floor = techniqueSettings->floorEffect;
    platform::Vector3 head = specialHeadTransform->Position();
    // The x offset is mirrored with the shot: head x 3, offset 0.5 and scale -1 start the ray at x
    // 2.5. The y offset is not scaled.
    Vector2 from{head.x + floor.offset.x * objectScale.x, head.y + floor.offset.y};
    platform::RaycastHit2D hit =
        platform::Physics2D::Raycast(from, {0, -1}, floor.rayDistance,
                                     static_cast<uint32_t>(floor.whatsCollider), specialObject);
    // No floor within rayDistance means no dust this time; the cycle still goes on.
    if (!hit) return;
    if (EffectPooling* effects = EffectPooling::instance())
        effects->RequestEffect(EffectType::Other, kFloorDustEffect, hit.point, objectScale.x, 0);
}
