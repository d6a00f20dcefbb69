/*
 * Builds, lends and takes back reusable technique shots. RequestTechnique takes an idle shot of
 * the asked kind or makes one from its template, fills in the launch data, places and activates
 * it, then starts its flight and its lifetime timer. A shot ends through the DisableTechnique that
 * takes a position, which adds the end callback and an explosion, through the plain release, or
 * through the timer, which combines these steps in its own order. The `enable` flag and the idle
 * marks have to agree, since they decide which shot is lent next.
 */
#include "techniques/TechniquePooling.h"

#include <algorithm>

#include "appearance/OutfitComponent.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "records/TechniqueSettings.h"
#include "techniques/BaseSpecialArt.h"
#include "techniques/BasicSpecialArt.h"
#include "techniques/ComplexSpecialArt.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniqueCollider.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniqueMovement.h"
#include "techniques/UserTechniqueData.h"

using platform::GameObject;
using platform::Vector2;

namespace {

// Where the beam's line is drawn among the sorting layers: with the technique pieces.
constexpr const char* kArtLayer = "Technique";

SoundManager* Sounds() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->soundManager : nullptr;
}

// Where the arena's camera looks (its rig follows the local fighter); the origin without one.
Vector2 CameraPosition() {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return {};
    platform::Vector3 at = camera->transform->Position();
    return {at.x, at.y};
}

}  // namespace

platform::EngineHandle<TechniquePooling> TechniquePooling::cached_;

// An empty handle is searched for again on the next call, so a pool that appears later is still
// found.
TechniquePooling* TechniquePooling::instance() {
    if (!cached_) cached_ = GameObject::FindObjectOfType<TechniquePooling>(true);
    return cached_.Get();
}

// GetTechnique uses the kind's number as an index into this list, so the order here has to follow
// the enum's.
std::vector<SpecialObjectData> TechniquePooling::DefaultTemplates() {
    return {{TechniqueType::EnergyBall, kEnergyBallTemplate},
            {TechniqueType::Blast, kBlastTemplate},
            {TechniqueType::SmallBlast, kSmallBlastTemplate}};
}

// Mirrors only the horizontal offset: offset (2, 1) from (10, 0) with direction -1 gives (8, 1).
Vector2 TechniquePooling::TechniquePosition(Vector2 offset, Vector2 atPosition, float direction) {
    return {atPosition.x + offset.x * direction, atPosition.y + offset.y};
}

// Wires the parts to each other by plain pointers, so later code reaches them without searching
// the tree. The root carries configuration and movement; the head carries the hub, the colliders
// and the contacts, and is what actually flies.
void TechniquePooling::BuildShot(GameObject& root, TechniqueType type) {
    auto* configuration = root.AddComponent<TechniqueConfiguration>();
    auto* movement = root.AddComponent<TechniqueMovement>();
    GameObject* head = GameObject::Create("Head", &root.transform);
    auto* shot = head->AddComponent<TechniqueComponent>();
    auto* circle = head->AddComponent<platform::CircleCollider2D>();
    auto* box = head->AddComponent<platform::BoxCollider2D>();
    circle->SetIsTrigger(true);
    box->SetIsTrigger(true);
    // The circle is the main collider to begin with, so the box starts switched off.
    box->SetEnabled(false);
    // A body of its own, moved by its transform, so that the shot meets the ground and other
    // shots as well as fighters.
    head->AddComponent<platform::Rigidbody2D>()->SetBodyType(platform::RigidbodyType2D::Kinematic);
    auto* contacts = head->AddComponent<TechniqueCollider>();
    contacts->objectTransform = &head->transform;
    contacts->movement = movement;
    contacts->techniqueConfiguration = configuration;
    contacts->whatsCollider = kHitPointLayers;

    shot->movement = movement;
    movement->components = shot;
    configuration->techniqueCollider = contacts;
    shot->configuration = configuration;
    configuration->components = shot;
    configuration->specialObject = &root;
    configuration->specialHeadTransform = &head->transform;
    // Aimed shots turn their head, so that it flies along the aim and its colliders turn too.
    configuration->rotateTransform = &head->transform;
    configuration->circleCollider = circle;
    configuration->boxCollider = box;
    configuration->mainCollider = circle;
    movement->objectTransform = &head->transform;

    // Every kind but the beam is drawn by a piece on the head itself and needs nothing more from
    // here on.
    if (type != TechniqueType::Blast) {
        auto* ball = head->AddComponent<BasicSpecialArt>();
        ball->targetObject = &head->transform;
        shot->art = ball;
        return;
    }
    // The beam's origin stays at the launch point with the root; its head flies with the head.
    auto* beam = root.AddComponent<ComplexSpecialArt>();
    beam->components = shot;
    beam->mask = kBeamLayers;
    GameObject* origin = GameObject::Create("Base Renderer", &root.transform);
    beam->baseRenderer = origin->AddComponent<platform::SpriteRenderer>();
    beam->baseAnimator = origin->AddComponent<platform::Animator>();
    GameObject* tip = GameObject::Create("Head Renderer", &head->transform);
    beam->headTransform = &tip->transform;
    beam->headSpriteRenderer = tip->AddComponent<platform::SpriteRenderer>();
    beam->headAnimator = tip->AddComponent<platform::Animator>();
    auto* line = root.AddComponent<platform::LineRenderer>();
    line->SetSortingLayerName(kArtLayer);
    line->sortingOrder = ComplexSpecialArt::kLineOrder;
    // Two points, as the line is a single straight segment.
    line->SetPositionCount(2);
    beam->lineRenderer = line;
    shot->art = beam;
}

// The kind is captured by value, so the builder can be kept and run after this call has returned.
std::function<void(GameObject&)> TechniquePooling::ShotBuilder(TechniqueType type) {
    return [type](GameObject& root) { BuildShot(root, type); };
}

size_t TechniquePooling::CreatedCount() const {
    size_t count = 0;
    for (const auto& kind : instantiatedList) count += kind.data.size();
    return count;
}

// Returns a shot that is not yet marked as taken; RequestTechnique does that once the launch data
// is in. Null means that the kind has no template or that its template has no shot hub.
TechniqueComponent* TechniquePooling::GetTechnique(TechniqueType type) {
    auto index = static_cast<size_t>(type);
    // Gives every template a list before one is indexed. Growing keeps the shots already held, and
    // a kind beyond the templates is refused just below.
    if (instantiatedList.size() < specialObjectData.size())
        instantiatedList.resize(specialObjectData.size());
    if (index >= specialObjectData.size()) {
        platform::Log::Error("technique pool: no template for shot kind ", static_cast<int>(type));
        return nullptr;
    }
    SpecialinstantiatedConfig& kind = instantiatedList[index];
    std::vector<TechniqueComponent*>& shots = kind.data;
    // The marks point to a candidate and the test on `enable` checks the shot's real state.
    if (size_t idle = kind.idle.FirstIdle(
            shots, [](const TechniqueComponent* shot) { return !shot->enable; });
        idle != IdleSlots::kNone)
        return shots[idle];

    const platform::Template* source =
        platform::Resources::Load(specialObjectData[index].specialObject);
    if (!source) {
        platform::Log::Error("technique pool: no template \"",
                             specialObjectData[index].specialObject, "\"");
        return nullptr;
    }
    // The origin is only a temporary place; RequestTechnique moves the shot before switching it
    // on.
    GameObject* object = GameObject::Instantiate(*source, {0, 0, 0}, 0);
    auto* configuration = object->GetComponent<TechniqueConfiguration>();
    // The hub sits on the head, not on the root, so it is reached through the root's
    // configuration.
    TechniqueComponent* shot = configuration ? configuration->components : nullptr;
    if (!shot) {
        platform::Log::Error("technique pool: template \"", specialObjectData[index].specialObject,
                             "\" has no shot hub");
        GameObject::Destroy(object);
        return nullptr;
    }
    // Makes the update entries now, so that the shot's first flight does not have to.
    if (shot->movement) shot->movement->OnCreate();
    // Taken before the push, so it equals the index the shot is about to get: 0 for the first of
    // its kind.
    shot->poolSlot_ = shots.size();
    shots.push_back(shot);
    kind.idle.Cover(shots.size());
    return shot;
}

// The order matters: the launch data goes in while the shot is still off, then it is marked taken,
// placed and activated, and only then do movement and timer start. A null result means that
// nothing was launched and `onFinish` will not be called.
TechniqueComponent* TechniquePooling::RequestTechnique(
    BasePlayerInstance* owner, const UserTechniqueData& record, int techniqueNetworkId,
    bool isNetworkClient, int ownerLayer, float attributePower, int playerNetworkId, int instanceId,
    TechniqueConfiguration::FinishCallback onFinish) {
    if (!record.TechniqueSettings || !record.Property) {
        platform::Log::Error("technique pool: a launch without settings or property");
        return nullptr;
    }
    const TechniqueSettings& settings = *record.TechniqueSettings;
    const TechniqueProperty& property = *record.Property;
    TechniqueComponent* shot = GetTechnique(property.type);
    if (!shot) return nullptr;
    TechniqueConfiguration* configuration = shot->configuration;

    shot->networkTechniqueId = techniqueNetworkId;
    shot->Type = property.type;
    shot->ColorObject = record.colorObject;
    // Shots are reused, so the pointer alone cannot tell one launch from the next; this number
    // can.
    ++shot->launchSerial;
    // The head flew away from the root on its last launch; a beam's art places it again.
    if (platform::Transform* head = configuration->specialHeadTransform)
        if (head->Parent() == &configuration->specialObject->transform)
            head->SetLocalPosition({0, 0, 0});
    if (shot->art) shot->art->Configure(settings, record, property.layer, record.ColorIndex);

    configuration->Configure(owner, record, isNetworkClient, attributePower, playerNetworkId,
                             instanceId, std::move(onFinish));
    configuration->ConfigureCollider(property, settings.colliderSettings);
    configuration->ConfigureLayer(isNetworkClient, ownerLayer);

    // The flag and the idle mark change together, here and on release; if they drifted apart, a
    // flying shot could be lent again or an idle one overlooked.
    shot->enable = true;
    MarkIdle(*shot, false);
    // Placed before it is activated, so the shot does not show up for a moment where its last
    // flight left it.
    configuration->SetPosition(record.InstantiatePos);
    configuration->SetActive(true);
    if (settings.floorEffect.enabled) configuration->RequestFX(settings.floorEffect.frequency);

    if (TechniqueMovement* movement = shot->movement) {
        const TechniqueMovementSettings& curve = settings.movementSettings;
        // An immediate start wins over a delayed one when both are set. With neither, the shot
        // stays where it was placed until something else starts it.
        if (settings.initializeSettings.moveOnAwake) {
            movement->StartMovement();
            if (curve.useFX)
                movement->InitializeReverseDirection(curve.type, curve.effectSpeed,
                                                     curve.maxPosition);
        } else if (settings.initializeSettings.moveAfterTime) {
            movement->ConfigureMovementAfterTime(movement, settings.initializeSettings, curve);
        }
    }
    // The timer is a wait on the shot itself, so an earlier release cancels it along with the
    // shot's other waits.
    if (settings.initializeSettings.initDestroySettings) DisableDelay(shot);
    if (!property.soundEffect.IsNone())
        if (SoundManager* sounds = Sounds()) sounds->PlaySound(property.soundEffect);
    // Detached last, after the root has carried the head to the launch point. From here the head
    // flies alone while the root keeps the beam's origin in place.
    if (property.type == TechniqueType::Blast)
        configuration->RemoveChild(configuration->specialHeadTransform);
    return shot;
}

void TechniquePooling::DisableTechnique(Vector2 atPosition, TechniqueComponent* shot) {
    // A shot that has already been released is ignored, so two contacts reporting the same end
    // give one callback and one explosion.
    if (!shot || !shot->enable) return;
    // A copy: the callback may release the shot, and a later launch replaces it.
    if (shot->art) shot->art->Dispose();
    TechniqueConfiguration::FinishCallback callback = shot->configuration->onFinishTechnique;
    if (callback) callback(shot, atPosition);
    RequestExplosionEffect(atPosition, shot);
    // Does nothing if the callback has already released the shot, because `enable` is false by
    // then.
    DisableTechnique(shot);
}

void TechniquePooling::DisableTechnique(TechniqueComponent* shot) {
    if (!shot || !shot->enable) return;
    TechniqueConfiguration* configuration = shot->configuration;
    if (shot->art) shot->art->Dispose();
    if (!configuration->OnFinishEvent.empty()) {
        // Moved out first: an action may register another, which waits for the next release.
        std::vector<std::function<void()>> actions;
        actions.swap(configuration->OnFinishEvent);
        for (auto& action : actions) action();
        // Clearing keeps the vector's storage, which goes back to the configuration so the next
        // launch can register actions without allocating. If an action registered a new one, that
        // list stays and this storage is dropped.
        actions.clear();
        if (configuration->OnFinishEvent.empty()) configuration->OnFinishEvent.swap(actions);
    }
    // A trigger switched off during the flight is switched on again, so the next launch does not
    // inherit it.
    if (!configuration->colliderStatus) configuration->EnableTrigger(true);
    // Undoes the detaching done at launch. Without it the head would not be switched off with its
    // root, nor be set back to the root's position on the next launch.
    if (shot->Type == TechniqueType::Blast && configuration->specialObject)
        configuration->SetChild(configuration->specialHeadTransform,
                                &configuration->specialObject->transform);
    if (TechniqueMovement* movement = shot->movement) {
        // Step, curve and pending delayed start are three separate registrations. Leaving one
        // behind would move an idle shot, or bend the next launch's path.
        movement->StopMovement();
        movement->DisableReverseDirection();
        movement->OnDisable();
    }
    shot->enable = false;
    MarkIdle(*shot, true);
    // Also drops the lifetime timer, which would otherwise end a later launch of the same shot too
    // early.
    shot->StopAllWaits();
    configuration->SetActive(false);
    configuration->Dispose();
}

// Reads the settings from the configuration, so it may be called only after the launch has been
// configured.
void TechniquePooling::DisableDelay(TechniqueComponent* shot) {
    float seconds = shot->configuration->techniqueSettings->destroySettings.TimeToDestroy;
    shot->StartWait(seconds, [this, shot] {
        TechniqueConfiguration* configuration = shot->configuration;
        // Kept past the release, which a new launch may overwrite only later.
        std::shared_ptr<const TechniqueSettings> settings = configuration->techniqueSettings;
        // Copied before the release for the same reason as the settings, since it is called last.
        TechniqueConfiguration::FinishCallback callback = configuration->onFinishTechnique;
        // Where the shot is: its head, which flew away from the launch point its root keeps.
        platform::Transform* head = configuration->specialHeadTransform;
        // Read while the shot is still out, because the release puts a beam's head back under its
        // root.
        platform::Vector3 at = head ? head->Position() : platform::Vector3{};
        DisableTechnique(shot);
        // Goes straight to ShowExplosion, so a shot that runs out of time explodes without the
        // explosion sound and with a fixed direction of 1.
        if (settings->destroySettings.ShowExplosion && head) ShowExplosion({at.x, at.y}, shot, 1);
        if (callback) callback(shot, {0, 0});
    });
}

void TechniquePooling::RequestExplosionEffect(Vector2 atPosition, TechniqueComponent* shot) {
    if (!shot) return;
    // The direction is the current horizontal part of the movement, not a unit sign. It is 0 for a
    // shot without movement or one stopped by OverridePosition.
    ShowExplosion(atPosition, shot, shot->movement ? shot->movement->moveDirection.x : 0);
    // Louder near the camera; nothing from 8.2 units away.
    const TechniqueProperty* property = shot->configuration->localProperty;
    if (!property || property->explosionSound.IsNone()) return;
    // Falls off in a straight line: at a distance of 4.1 the volume is 0.5, and at 8.2 it is 0 and
    // no sound is asked for.
    float volume = 1 - Vector2::Distance(CameraPosition(), atPosition) / 8.2f;
    if (volume > 0)
        if (SoundManager* sounds = Sounds())
            sounds->PlaySound(property->explosionSound, std::min(volume, 1.f));
}

// Picks one effect in a fixed order: the property's own coloured art, then its named effect, then
// a random explosion. Coloured art that cannot be shown does not fall back to the others.
void TechniquePooling::ShowExplosion(Vector2 atPosition, TechniqueComponent* shot,
                                     float direction) {
    TechniqueConfiguration* configuration = shot->configuration;
    const TechniqueProperty* property = configuration->localProperty;
    if (!property) return;
    if (const EffectPropertyConfiguration* art = property->alternativeExplosionFX.get()) {
        ShowColouredExplosion(atPosition, *shot, *art);
        return;
    }
    EffectPooling* effects = EffectPooling::instance();
    if (!effects) return;
    if (property->explosionFX)
        effects->RequestEffect(*property->explosionFX, atPosition.x, atPosition.y, direction,
                               configuration->ColorIndex);
    else
        effects->RequestRandomEffect(EffectType::Explosion, atPosition, direction);
}

void TechniquePooling::ShowColouredExplosion(Vector2 atPosition, TechniqueComponent& shot,
                                             const EffectPropertyConfiguration& art) {
    TechniqueEffectManager* effects = TechniqueEffectManager::instance();
    if (!effects) return;
    const TechniqueConfiguration& configuration = *shot.configuration;
    const TechniqueProperty& property = *configuration.localProperty;
    OutfitComponent* piece = nullptr;
    if (!property.usePlayerDirectionOnExplosion) {
        piece = effects->RequestEffect(art, shot.ColorObject);
    } else {
        // The facing comes from the object's horizontal scale, cut to a whole number: a scale of
        // -1 gives -1.
        int direction = static_cast<int>(configuration.ObjectScale().x);
        piece = property.useRotationOnExplosion
                    ? effects->RequestEffect(art, shot.ColorObject, direction,
                                             configuration.GetRotation())
                    : effects->RequestEffect(art, shot.ColorObject, direction);
    }
    if (!piece) return;
    // Overwritten by each new explosion, so the wait below captures a handle of its own; several
    // pieces can be showing at once.
    fx = piece;
    piece->transform->SetPosition({atPosition.x, atPosition.y, 0});
    platform::Handle<OutfitComponent> shown(piece);
    // The wait belongs to the pool, not to the shot: the release that follows an explosion stops
    // the shot's waits, and the piece would then never be given back.
    StartWait(art.destroyTime, [shown] {
        // The manager is looked up again when the time is over, as it may be gone by then.
        if (TechniqueEffectManager* manager = TechniqueEffectManager::instance())
            manager->Disable(shown.Get());
    });
}

// Erasing moves later shots down, so slots and marks are rebuilt for the whole list: with slot 1
// of three removed, the shot in slot 2 becomes slot 1. Without this, MarkIdle would no longer find
// the moved shots.
void TechniquePooling::RemoveTechnique(TechniqueComponent* shot) {
    for (auto& kind : instantiatedList) {
        if (std::erase(kind.data, shot) == 0) continue;
        kind.idle.Clear();
        for (size_t i = 0; i < kind.data.size(); ++i) {
            kind.data[i]->poolSlot_ = i;
            kind.idle.Mark(i, !kind.data[i]->enable);
        }
    }
}

void TechniquePooling::MarkIdle(const TechniqueComponent& shot, bool idle) {
    for (SpecialinstantiatedConfig& kind : instantiatedList)
        if (shot.poolSlot_ < kind.data.size() && kind.data[shot.poolSlot_] == &shot)
            kind.idle.Mark(shot.poolSlot_, idle);
}
