/*
 * Registers the templates from which the network and the arena spawn a room, the local fighter,
 * another player's copy and a stand companion. Both kinds of fighter first get a shared set of
 * parts, wired to one instance, and then their own: the local one gets input, movement and combat,
 * the copy gets a driver that replays what is relayed to it. The shared step must run first,
 * because the later ones reach its parts through the instance's fields. Remote calls arrive at the
 * RPCS component, whose reactions are pointed here at the parts that carry them out.
 */
#include "match/MatchTemplates.h"

#include <string>

#include "appearance/CharacterOutfit.h"
#include "core/GameContent.h"
#include "core/WebRecords.h"
#include "fighters/AuraController.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerObjects.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerST.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTeleport.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/FighterMovement.h"
#include "fighters/FightersContent.h"
#include "fighters/OpponentAttributes.h"
#include "fighters/OpponentCollider.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerCommand.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/PlayerItem.h"
#include "fighters/StandAnimationController.h"
#include "fighters/StandController.h"
#include "fighters/StandManager.h"
#include "match/ArenaAssembly.h"
#include "match/CameraEffects.h"
#include "match/GameplayChat.h"
#include "match/GameplayComponents.h"
#include "match/GameplayInventory.h"
#include "match/NetworkSync.h"
#include "match/OnInstantiate.h"
#include "match/PlayerCamera.h"
#include "match/RPCS.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "records/InventoryElement.h"
#include "records/PhysicsLayer.h"
#include "records/UserTechnique.h"
#include "techniques/ControllerTechnique.h"
#include "techniques/OpponentTechnique.h"
#include "ui/BaseHUDBar.h"
#include "world/InteractableManager.h"

namespace MatchTemplates {
namespace {

// The fighter's body: a round foot under a box, its feet at the object's origin.
constexpr float kFootRadius = 0.25f;
// As high as the radius, so the circle touches the origin: it covers y 0 to 0.5. A change of the
// radius needs the same change here, or the fighter floats or sinks.
constexpr platform::Vector2 kFootOffset{0, 0.25f};
constexpr platform::Vector2 kBoxSize{0.5f, 0.75f};
constexpr platform::Vector2 kBoxOffset{0, 0.625f};
// The middle of the body: where the fighter's drawn figure turns and flips, and what its
// technique launch offsets (data/technique_settings.json) are measured from. The figure's
// pieces hang from its feet, as their images are drawn.
constexpr platform::Vector2 kBodyCentre{0, 0.5f};
// Applied to the local fighter; a copy is kinematic and has no use for it.
constexpr float kGravityScale = 2;
// The melee probe's origin, at chest height.
constexpr platform::Vector2 kMeleeProbe{0, 0.65f};
// A copy's melee hit box, ahead of its body's middle (0.6 above its feet); off until a melee
// move is replayed.
constexpr platform::Vector2 kDamageColliderOffset{0.45f, 0.1f};
constexpr platform::Vector2 kDamageColliderSize{0.5f, 0.5f};
// Owner and copy sit on different layers, so a layer mask can pick out the copies without meeting
// the fighter that strikes.
constexpr int kOwnerLayer = LayerNumber(Layer::Fighter);
constexpr int kCopyLayer = LayerNumber(Layer::Copy);

// The position is relative to the parent; without one the child sits on the parent's own origin,
// which for a fighter's root is its feet.
platform::Transform& Child(platform::Transform& parent, const char* name,
                           platform::Vector2 at = {}) {
    platform::GameObject* child = platform::GameObject::Create(name, &parent);
    child->transform.SetLocalPosition(at);
    return child->transform;
}

// The body's colliders; a copy's are triggers, so it never pushes the fighter that meets it.
std::vector<platform::Handle<platform::Collider2D>> AddBody(platform::GameObject& root,
                                                            bool trigger) {
    auto* foot = root.AddComponent<platform::CircleCollider2D>();
    foot->SetRadius(kFootRadius);
    foot->SetOffset(kFootOffset);
    auto* box = root.AddComponent<platform::BoxCollider2D>();
    box->SetSize(kBoxSize);
    box->SetOffset(kBoxOffset);
    foot->SetIsTrigger(trigger);
    box->SetIsTrigger(trigger);
    // Both are returned so that the owner's contact part can hold them; a copy has no such part
    // and ignores the result.
    return {platform::Handle<platform::Collider2D>(foot),
            platform::Handle<platform::Collider2D>(box)};
}

// The bars over the head: health, energy and soul points, each an object at the bar's left end
// that the over-head bar scales along x, holding the drawn strip.
constexpr platform::Vector2 kOverHead{0, 1.3f};
// Also the distance that centres the bars: half of it is taken off for the left end and added back
// for the strip.
constexpr float kBarWidth = 0.8f;
constexpr float kBarHeight = 0.06f;

void AddOverHeadBars(platform::GameObject& root, BaseHUDBar& bar) {
    platform::Transform& bars = Child(root.transform, "Bars", kOverHead);
    // Scaling the fill about its left end shrinks the bar from the right. At scale 1 the strip
    // covers x -0.4 to 0.4; at 0.5 its centre moves to -0.2 and its width is 0.4, so it covers
    // -0.4 to 0.
    auto strip = [&](const char* name, float y, platform::Color color) {
        platform::Transform& fill = Child(bars, name, {-kBarWidth / 2, y});
        platform::Transform& drawn = Child(fill, "Strip", {kBarWidth / 2, 0});
        // The drawn size goes on the strip, not on the fill, which leaves the fill's own scale
        // free to be the plain ratio of the gauge.
        drawn.SetLocalScale({kBarWidth, kBarHeight, 1});
        auto* sprite = drawn.gameObject->AddComponent<platform::SpriteRenderer>();
        sprite->sprite = "hud/over-head-bar";
        sprite->color = color;
        sprite->SetSortingLayerName("Override");
        return &fill;
    };
    // Rows are 0.08 apart and 0.06 high, which leaves a gap of 0.02. Added to the 1.3 of
    // `kOverHead`, health sits at 1.46, energy at 1.38 and soul at 1.3, clear of the body's top at
    // 1.
    bar.HealthTransform = strip("Health", 0.16f, {0.35f, 0.85f, 0.35f, 1});
    bar.MPTransform = strip("Energy", 0.08f, {0.3f, 0.55f, 1, 1});
    bar.STTransform = strip("Soul", 0, {1, 0.85f, 0.25f, 1});
    // Energy and soul points start empty; health full.
    bar.OnChangeMP(0);
    bar.OnChangeST(0);
}

// The server's transformation answers and the stand's calls, on both kinds of fighter: the
// owner plays its sequence, a copy replays the owner's look and stand.
void ConnectTransformationAndStand(RPCSReactions& r, PlayerConfiguration& configuration,
                                   ControllerTransformation& stage) {
    // Handles let a call that arrives after the part is gone fall through without effect.
    platform::Handle<PlayerConfiguration> setUp(&configuration);
    platform::Handle<ControllerTransformation> levels(&stage);
    r.configureOnTransformation = [setUp](int value, const std::string& attributes) {
        if (PlayerConfiguration* c = setUp.Get()) c->ConfigureOnTransformation(value, attributes);
    };
    r.directProxyTransformation = [levels](bool on, int id) {
        if (ControllerTransformation* t = levels.Get()) t->DirectProxyTransformation(on, id);
    };
    r.resetTransformation = [levels] {
        if (ControllerTransformation* t = levels.Get()) t->ResetTransformation();
    };
    r.requestStand = [setUp](int standId) {
        if (PlayerConfiguration* c = setUp.Get()) c->RequestStand(standId);
    };
    r.disposeStand = [setUp] {
        if (PlayerConfiguration* c = setUp.Get()) c->DisposeStand();
    };
    // A position is used while a stand is enabled and present; one that arrives before the stand
    // is requested, or after it is disposed of, is dropped and not kept for later.
    r.setStandPos = [setUp](platform::Vector2 position) {
        PlayerConfiguration* c = setUp.Get();
        StandController* stand = c && c->standEnabled ? c->StandController.Get() : nullptr;
        if (!stand) return;
        stand->SetPos(position);
        stand->SetAnimation("I1");
    };
}

// The parts both kinds of fighter carry, wired to their root.
void BuildFighter(platform::GameObject& root, BasePlayerInstance& instance) {
    auto* body = root.AddComponent<platform::Rigidbody2D>();
    // Contacts would otherwise tip the body over. Turning is done on the "Animation" child, so the
    // colliders and the bars on the root stay upright.
    body->SetFreezeRotation(true);
    auto* rigidbody = root.AddComponent<ControllerRigidbody>();
    rigidbody->_instance = &instance;
    rigidbody->rb = body;
    // What turns with the fighter: its drawn pieces and its melee hit box.
    platform::Transform& animation = Child(root.transform, "Animation", kBodyCentre);
    platform::Transform& renderer = Child(animation, "Renderer");
    // Takes the middle's offset back, so the pieces rest at the feet (0.5 - 0.5 = 0) while the
    // parents turn about the middle. Turned by half a circle, the pieces' origin goes from y 0 to
    // y 1 and the figure stays inside the body's height.
    platform::Transform& pieces = Child(renderer, "Pieces", -kBodyCentre);
    auto* facing = root.AddComponent<ControllerTransform>();
    facing->_instance = &instance;
    facing->animationObject = &animation;
    facing->rendererObject = &renderer;
    facing->raycastTransform = &root.transform;
    auto* sync = root.AddComponent<NetworkSync>();
    sync->_instance = &instance;
    sync->myTransform = &root.transform;
    auto* calls = root.AddComponent<RPCS>();
    calls->_instance = &instance;
    auto* configuration = root.AddComponent<PlayerConfiguration>();
    configuration->_instance = &instance;
    ArenaAssembly::ConnectConfiguration(*configuration);
    auto* bar = root.AddComponent<BaseHUDBar>();
    bar->username_text =
        platform::GameObject::Create("Name", &root.transform)->AddComponent<platform::Text>();
    AddOverHeadBars(root, *bar);
    auto* outfit = root.AddComponent<CharacterOutfit>();
    outfit->_instance = &instance;
    // The outfit hangs from the innermost node, so it follows both the turning of "Animation" and
    // that of "Renderer".
    outfit->parent = &pieces;
    ArenaAssembly::ConnectOutfit(*outfit);
    auto* attributes = root.AddComponent<ControllerAttributes>();
    attributes->_intance = &instance;
    auto* animator = root.AddComponent<ControllerAnimation>();
    animator->_instance = &instance;
    auto* health = root.AddComponent<ControllerHealth>();
    health->_instance = &instance;
    instance._health = health;
    auto* emblem = root.AddComponent<ControllerRenderer>();
    emblem->_instance = &instance;
    root.AddComponent<ControllerObjects>()->_instance = &instance;
    // Its `_controller` is left unset here; BuildOwner fills it with the command layer, which a
    // copy does not have.
    auto* created = root.AddComponent<OnInstantiate>();
    created->_instance = &instance;
    instance._userBar = bar;
    instance._characterOutfit = outfit;
    // Both kinds set `_baseInstance`; the local fighter also gets `_instance`, in BuildOwner. Code
    // in this part that runs for a copy must therefore keep to the base instance.
    auto* stage = root.AddComponent<ControllerTransformation>();
    stage->_configuration = configuration;
    stage->_animation = animator;
    stage->_baseInstance = &instance;
    instance._transformationController = stage;
    // BuildOwner and BuildCopy find the shared parts through these fields and use them without a
    // null check. A part that either of them needs must be linked before this function ends.
    instance.attributes = attributes;
    instance._animation = animator;
    instance._renderer = emblem;
    instance._controllerRigidbody = rigidbody;
    instance._controllerTransform = facing;
    instance._networkSync = sync;
    instance._networkPlayer = calls;
    instance.configuration = configuration;
    ArenaAssembly::ConnectFighterCalls(*calls, root.transform);
    // Reactions are plain assignments, so the last one wins. This comes after the general fighter
    // calls, and anything assigned later to the same reaction replaces what is set here.
    ConnectTransformationAndStand(calls->reactions, *configuration, *stage);
}

// The local fighter's own parts: its command layer, scheduler, movement, jumps, flight, gauges,
// guard, melee, casting, hurt reaction, contacts and death.
void BuildOwner(platform::GameObject& root, PlayerInstance& p,
                const FighterMovementTemplate& movementTemplate) {
    root.SetLayer(kOwnerLayer);
    // Without a team the melee probe meets the copies.
    p.combatLayer = 1u << kCopyLayer;
    auto* body = p.ControllerRigidbody()->RB();
    body->SetGravityScale(kGravityScale);
    body->SetMass(1);
    // Solid, unlike a copy's, so the ground holds the fighter up. They are kept until the contact
    // part exists further down.
    std::vector<platform::Handle<platform::Collider2D>> colliders = AddBody(root, false);

    // The fighter's own scheduler, separate from the one the arena's registry holds.
    p._controllerUpgrade = root.AddComponent<ControllerUpdate>();
    auto* command = root.AddComponent<PlayerCommand>();
    command->_instance = &p;
    p._controller = command;
    // The component is there because BuildFighter added it to this root, so the lookup needs no
    // check.
    root.GetComponent<OnInstantiate>()->_controller = command;
    // The same component under a second field: `configuration` is the one both kinds share,
    // `_configuration` the local fighter's. They must keep pointing at one object.
    p._configuration = p.configuration;
    // Gives the remote calls the full local fighter, where `_instance` gives them just the shared
    // base.
    p._networkPlayer->_playerInstance = &p;

    p._controllerMovement = root.AddComponent<ControllerMovement>();
    p._controllerMovement->_instance = &p;
    p._controllerJump = root.AddComponent<ControllerJump>();
    p._controllerJump->_instance = &p;
    p._controllerFly = root.AddComponent<ControllerFly>();
    p._controllerFly->_instance = &p;
    p._controllerCharging = root.AddComponent<ControllerCharging>();
    p._controllerCharging->_instance = &p;
    p._controllerBlock = root.AddComponent<ControllerBlock>();
    p._controllerBlock->_instance = &p;
    p._stamina = root.AddComponent<ControllerStamina>();
    p._stamina->_instance = &p;
    p._ST = root.AddComponent<ControllerST>();
    p._ST->_instance = &p;
    p._controllerDash = root.AddComponent<ControllerDash>();
    p._controllerDash->_instance = &p;
    p._controllerTeleport = root.AddComponent<ControllerTeleport>();
    p._controllerTeleport->_instance = &p;
    // Gets nothing but the fighter and the template, so it can reach the movement parts just
    // through the fields set above. A part the template configures has to be added before this
    // line.
    ApplyMovementTemplate(p, movementTemplate);

    auto* combat = root.AddComponent<ControllerCombat>();
    combat->_instance = &p;
    // Hangs from the root and not from "Animation", so it does not swing with the figure. It lies
    // on the body's axis, so the side of a strike has to come from elsewhere.
    combat->raycastObject = &Child(root.transform, "Melee Probe", kMeleeProbe);
    p._controllerCombat = combat;
    auto* casting = root.AddComponent<ControllerTechnique>();
    casting->_instance = &p;
    // This and the pivot below start at the root's origin, the feet, until the casting part moves
    // them.
    casting->chargeBar = &Child(root.transform, "Technique Bar");
    casting->specialPivot = &Child(root.transform, "Technique Pivot");
    p._controllerTechniques = casting;

    auto* damage = root.AddComponent<ControllerDamage>();
    damage->_instance = &p;
    p._controllerDamage = damage;
    auto* collider = root.AddComponent<ControllerCollider>();
    collider->_instance = &p;
    // The list is moved out, so `colliders` must not be used after this line.
    collider->colliders = std::move(colliders);
    collider->damageProperty = movementTemplate.controllerCollider.damageProperty;
    p._collider = collider;
    auto* death = root.AddComponent<ControllerDeath>();
    death->_instance = &p;
    p._controllerDeath = death;
    root.AddComponent<PlayerItem>();
    root.AddComponent<AuraController>();

    // The links whose parts are in the build: dash and teleport, transformations and the stand,
    // the aura's remote calls, the arena's camera shake, aura sound, hotspot dispatcher and bag
    // of recovery items. The others wait for their parts (docs/unconnected-seams.txt).
    ControllerDash* dash = p._controllerDash;
    // These links capture plain pointers, which holds because the parts sit on the same object as
    // the fighter that keeps the links. Something that lives on another object should be looked up
    // at the call, as the arena's links below do.
    p.partLinks.Dash = [dash](int direction) { dash->Dash(direction); };
    p.partLinks.StopDashInstantly = [dash](bool next) { dash->StopDashInstantly(next); };
    p.partLinks.StopDashOnly = [dash] { dash->StopDashOnly(); };
    p.partLinks.DashInputMovement = [dash](int direction) { dash->OnInputMovement(direction); };
    // Reduces the direction to a sign and has no neutral value: -0.5 gives -1, and 0 gives 1.
    p.partLinks.DashMoveDirection = [dash] { return dash->Direction() < 0 ? -1 : 1; };
    ControllerTeleport* teleport = p._controllerTeleport;
    p.partLinks.Teleport = [teleport](int direction) {
        return teleport->Teleport(static_cast<float>(direction));
    };
    ControllerTransformation* stage = p._transformationController;
    // Set before the transformation links below, since they lead into code that may need the local
    // fighter and not just the shared base.
    stage->_instance = &p;
    // Reads the flag at each call, so the link follows later changes; capturing its value here
    // would freeze it at its state on spawning.
    p.partLinks.OnOverrideTransformation = [stage] { return stage->OnOverrideTransformation; };
    p.partLinks.NextTransformation = [stage] { return stage->NextTransformation(); };
    p.partLinks.InputTransformation = [stage] { stage->InputTransformation(); };
    p.partLinks.OnSoulPointComplete = [stage] { stage->OnSoulPointComplete(); };
    PlayerConfiguration* setUp = p.configuration;
    p.partLinks.ActiveStand = [setUp] { setUp->ActiveStand(); };
    RPCS* calls = p._networkPlayer;
    p.partLinks.SendEnableAura = [calls](bool on) { calls->OnEnableAura(on); };
    p.partLinks.SendEnableAuraOnly = [calls](bool on) { calls->EnableAuraOnly(on); };
    // The bag is looked up on each press, so a fighter may be built before the bag exists; without
    // one the input does nothing.
    p.partLinks.SwitchBean = [] {
        if (GameplayInventory* bag = GameplayInventory::Instance()) bag->Change();
    };
    p.partLinks.UseBean = [] {
        if (GameplayInventory* bag = GameplayInventory::Instance()) bag->Use();
    };
    // Two steps can fail: there may be no arena, or an arena whose camera effects are not set yet,
    // since the scene builder fills the registry bit by bit. Either way the shake is skipped.
    p.partLinks.EnableCameraMovement = [](bool on) {
        GameplayComponents* arena = GameplayComponents::instance.Get();
        if (CameraEffects* effects = arena ? arena->CameraFX.Get() : nullptr)
            effects->EnableCameraMovement(on);
    };
    p.partLinks.EnableAuraSound = [](bool on) {
        if (GameplayComponents* arena = GameplayComponents::instance.Get())
            arena->EnableAuraSound(on);
    };
    // The hotspot passes itself and the fighter; the dispatcher is found at the call, so a touch
    // with no interactable manager around has no effect.
    p.partLinks.OnTriggerInteractable = [](BaseInteractableHandler* handler,
                                           PlayerInstance* fighter) {
        if (InteractableManager* hotspots = InteractableManager::instance.Get())
            hotspots->OnTrigger(handler, fighter);
    };
    // The arena's chat panel keeps the fighter's event lines.
    p.partLinks.UpdateLog = [](const char* line) {
        GameplayComponents* arena = GameplayComponents::instance.Get();
        if (GameplayChat* chat = arena ? arena->Chat.Get() : nullptr) chat->UpdateLog(line);
    };
    ArenaAssembly::ConnectOwnerCalls(*calls);
    PlayerConfiguration* configuration = p.configuration;
    // The local fighter's alone: a copy's RPCS gets no such reaction from its own build step. The
    // plain pointer is fine here, as both parts sit on the same root.
    calls->reactions.onPipeTeleportComplete = [configuration] {
        configuration->OnPipeTeleportComplete();
    };
}

// The owner's casting calls, relayed to the copy, go to its technique replay.
void ConnectTechniqueReplay(RPCSReactions& r, OpponentTechnique* replay) {
    // Each reaction below passes its arguments on unchanged and does nothing once the replay part
    // is gone. A new casting call needs its own entry here, or the copy will not show it.
    platform::Handle<OpponentTechnique> me(replay);
    // The order of the arguments matters: the two vectors, and the integers for property, colour
    // and direction, have the same types side by side, so a swap would still compile and replay
    // the wrong move.
    r.requestTechnique = [me](int techniqueId, int index, platform::Vector2 target,
                              platform::Vector2 move, int property, int color, int direction,
                              float angle, const std::string& colors, int helper) {
        if (OpponentTechnique* t = me.Get())
            t->RequestTechnique(techniqueId, index, target, move, property, color, direction, angle,
                                colors, helper);
    };
    r.syncAnimation = [me](const std::string& hash, int effectId, bool aura,
                           const std::string& colors, int helper) {
        if (OpponentTechnique* t = me.Get()) t->SyncAnimation(hash, effectId, aura, colors, helper);
    };
    r.rotate = [me](platform::Vector2 point, float angle, int direction) {
        if (OpponentTechnique* t = me.Get()) t->Rotate(point, angle, direction);
    };
    r.disablePivot = [me] {
        if (OpponentTechnique* t = me.Get()) t->DisablePivot();
    };
    r.finishTechniqueImmediatly = [me](bool compensation, int index) {
        if (OpponentTechnique* t = me.Get()) t->FinishTechniqueImmediatly(compensation, index);
    };
    r.requestCancelTechnique = [me] {
        if (OpponentTechnique* t = me.Get()) t->RequestCancelTechnique();
    };
    r.disposeHelper = [me] {
        if (OpponentTechnique* t = me.Get()) t->DisposeHelper();
    };
    r.overrideTechniqueDirection = [me](int shot, int direction) {
        if (OpponentTechnique* t = me.Get()) t->OverrideTechniqueDirection(shot, direction);
    };
    r.disableTechniques = [me] {
        if (OpponentTechnique* t = me.Get()) t->DisableTechniques();
    };
}

// A copy's own parts: its driver, the attributes the local fighter's hit detection reads, and
// the melee hit box the driver switches.
void BuildCopy(platform::GameObject& root, OpponentInstance& copy) {
    // The layer that the owner's melee mask names. BuildFighter has already run, so the rigid
    // body, the attributes and the remote calls read below are in place.
    root.SetLayer(kCopyLayer);
    root.SetTag("Proxy");
    // A copy goes where its stream puts it: no gravity, no pushes.
    copy.ControllerRigidbody()->RB()->SetBodyType(platform::RigidbodyType2D::Kinematic);
    // Triggers report an overlap without pushing. The returned handles are not needed, since a
    // copy has no ControllerCollider to hold them.
    AddBody(root, true);
    auto* controller = root.AddComponent<OpponentController>();
    controller->_instance = &copy;
    auto* attributes = root.AddComponent<OpponentAttributes>();
    // Refers to the attributes both kinds carry, so hits read the same values that the rest of the
    // copy uses.
    attributes->_attributes = copy.attributes;
    controller->_attributes = attributes;
    // Placed under the turning node so that the box stays ahead of the figure: when the node is
    // mirrored, its offset of 0.45 to one side becomes 0.45 to the other. On the root it would
    // stay on one side.
    platform::Transform& hitBox =
        Child(*copy.ControllerTransform()->animationObject, "Damage Collider");
    hitBox.gameObject->SetTag("OpponentCollider");
    // On the copy's layer, not the default one the ground probes look for: a fighter must not
    // stand on another's hit box.
    hitBox.gameObject->SetLayer(kCopyLayer);
    // Leads from the box that was touched back to the copy's driver, as the box is on a child and
    // not on the root.
    hitBox.gameObject->AddComponent<OpponentCollider>()->_controller = controller;
    auto* box = hitBox.gameObject->AddComponent<platform::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetOffset(kDamageColliderOffset);
    box->SetSize(kDamageColliderSize);
    // Off from the start, so a copy that has just spawned hurts nobody by standing close; the
    // driver gets the box on the next line and switches it for a melee move.
    box->SetEnabled(false);
    controller->damageCollider = box;
    copy._controller = controller;
    copy._networkPlayer->_opponentController = controller;
    auto* technique = root.AddComponent<OpponentTechnique>();
    technique->_controller = controller;
    technique->_instance = &copy;
    controller->_technique = technique;
    // Comes last because the replay part must exist and know its controller before a relayed call
    // can reach it.
    ConnectTechniqueReplay(copy._networkPlayer->reactions, technique);
}

}  // namespace

void Register(const std::shared_ptr<const GameContent>& content) {
    platform::Resources::Register(kRoom, [](platform::GameObject& root) {
        root.AddComponent<platform::NetworkView>();
        ArenaAssembly::ConnectRoom(*root.AddComponent<Room>());
        root.AddComponent<OnInstantiateRoom>();
    });
    // Keeps a share of `content`, as the movement template is read when a fighter spawns, long
    // after registration. The copy's template needs no such data.
    platform::Resources::Register(kPlayerOwner, [content](platform::GameObject& root) {
        root.AddComponent<platform::NetworkView>();
        auto* instance = root.AddComponent<PlayerInstance>();
        // Set on the local fighter's instance before any part is attached, so code that runs while
        // the parts are being added already sees it.
        instance->isNetworkClient = true;
        // Each spawn is a new fighter that cannot be hurt until the server completes the spawn.
        instance->ignoreDamage = true;
        BuildFighter(root, *instance);
        BuildOwner(root, *instance, content->Get<FightersContent>().fighterMovement.localTemplate);
    });
    platform::Resources::Register(kPlayerCopy, [](platform::GameObject& root) {
        root.AddComponent<platform::NetworkView>();
        auto* instance = root.AddComponent<OpponentInstance>();
        BuildFighter(root, *instance);
        BuildCopy(root, *instance);
    });
    // A stand companion: its animation part; the pieces come from the one-sprite pool.
    platform::Resources::Register(StandManager::kTemplateName, [](platform::GameObject& root) {
        auto* stand = root.AddComponent<StandController>();
        stand->_animation = root.AddComponent<StandAnimationController>();
    });
    // Ties one spawn name to two templates: the player who owns the fighter gets the full one, the
    // others get the copy. The names must match those registered above, or a spawn finds no
    // template.
    platform::GameNetwork::Instance().RegisterPrefab(kPlayer, kPlayerOwner, kPlayerCopy);
}

}  // namespace MatchTemplates
