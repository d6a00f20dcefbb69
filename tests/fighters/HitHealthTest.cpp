#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "appearance/RaceObject.h"
#include "core/StaticComponents.h"
#include "core/WebRecords.h"
#include "fighters/ComboDatabase.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerBlock.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerInstance.h"
#include "match/NetworkClient.h"
#include "match/NetworkSync.h"
#include "match/Room.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Waits.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "records/ColorObject.h"
#include "records/PhysicsLayer.h"
#include "records/TechniqueSettings.h"
#include "records/UserTechnique.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/ShippedFighter.h"
#include "ui/AlphaObject.h"
#include "world/BaseInteractableHandler.h"
#include "world/Gadget.h"
#include "world/InteractableManager.h"
#include "world/ItemInteractableHandler.h"
#include "world/MapController.h"
#include "world/NPCHandler.h"
#include "world/SpawnPoint.h"
#include "world/TileRenderer.h"

namespace platform {
// Readable failures: values as the wire carries them.
void PrintTo(const NetValue& value, std::ostream* os) {
    std::visit(
        [os](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Vector2>)
                *os << "(" << v.x << ", " << v.y << ")";
            else if constexpr (std::is_same_v<T, std::string>)
                *os << '"' << v << '"';
            else if constexpr (std::is_arithmetic_v<T>)
                *os << v;
            else
                *os << "value";
        },
        value.Raw());
}
}  // namespace platform

using platform::BoxCollider2D;
using platform::GameObject;
using platform::NetArgs;
using platform::PhysicsWorld2D;
using platform::Rigidbody2D;
using platform::Vector2;
using testing_support::GameTest;
using testing_support::LoopbackGameServer;

namespace {

constexpr double kStep = 0.02;
constexpr int kOwnId = 3;
constexpr int kAttackerId = 7;
constexpr uint32_t kRoomView = 41;
constexpr Vector2 kAt{2, 1};

// A knock-back away from the attacker, for the melee step and the shot.
DamageProperty KnockBack(float force = 5, ForceMode mode = ForceMode::Impulse) {
    DamageProperty p;
    p.AnimationHash = "DM1";
    p.DamageSettings.active = true;
    p.DamageSettings.offset = {1, 1};
    p.DamageSettings.forceMode = mode;
    p.DamageSettings.force = force;
    p.DamageSettings.cooldown = 0.5f;
    return p;
}

// The local fighter as its template builds it, standing (kinematic) at kAt facing right, in an
// arena with a match room, connected to a loopback game server.
class HitHealthTest : public GameTest {
public:
    HitHealthTest() {
        server = AddGameServer();
        server->WelcomeWithPlayerId(kOwnId);
        LoadScene("Main");
        PhysicsWorld2D::Require().SetGravity({0, 0});

        EXPECT_TRUE(ConnectHub(server->Port()));

        GameObject* roomObject = GameObject::Create("room");
        roomObject->AddComponent<platform::NetworkView>()->SetStaticViewId(kRoomView);
        roomObject->AddComponent<Room>();
        ComboProperty step;
        step.animationHash = "CO1";
        step.damageProperty = KnockBack();
        race.meleeDatabase = std::make_shared<ComboDatabase>(ComboDatabase{{step}});
        MakeFighter(40);
        engine().Tick(kStep);
    }

    void MakeFighter(uint32_t viewId) {
        fighter = testing_support::MakeOwnFighter("fighter");
        GameObject* root = fighter->gameObject;
        root->transform.SetPosition(kAt);
        fighter->Grounded = true;
        body = fighter->ControllerRigidbody()->RB();
        body->SetIsKinematic(true);
        view = root->GetComponent<platform::NetworkView>();
        view->SetStaticViewId(viewId);
        fighter->_animation->idleAnimation = "I1";
        health = fighter->_health;
        death = fighter->_controllerDeath;
        damage = fighter->_controllerDamage;
        collider = fighter->_collider;
        collider->damageProperty.AnimationHash = "DM2";
        collider->damageProperty.DamageSettings.cooldown = 0.3f;
        block = fighter->_controllerBlock;
    }

    // A trigger box of a map or a copy, centred on the fighter unless told otherwise.
    GameObject* Trigger(const char* name, const char* tag, Vector2 at = kAt) {
        GameObject* object = Made(name);
        object->SetTag(tag);
        object->transform.SetPosition(at);
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetSize({0.6f, 0.6f});
        return object;
    }

    // A copy of player `id` from its shipped template, replaying step "CO1" facing left at the
    // fighter, its melee hit box switched on; gives the hit box.
    GameObject* MeleeHitBox(int id) {
        OpponentInstance* copy = testing_support::MakeCopyFighter("copy");
        made.emplace_back(copy->gameObject);
        copy->networkId = id;
        copy->transform->SetPosition({kAt.x + 1, kAt.y, 0});
        copy->ControllerTransform()->Flip(-1);
        copy->attributes->raceObject = &race;
        OpponentController* controller = copy->_controller;
        controller->Animation = "CO1";
        BoxCollider2D* box = controller->damageCollider.Get();
        // The box over the fighter's body middle; the copy's facing mirrors its offset.
        const Vector2 offset = box->Offset();
        const platform::Vector3 middle = fighter->ControllerTransform()->Pos();
        box->transform->SetPosition({middle.x + offset.x, middle.y - offset.y, 0});
        box->SetEnabled(true);
        return box->gameObject;
    }

    // A shot of player `id` flying left, with a knock-back and an explosion for the others.
    GameObject* Shot(int id) {
        auto settings = std::make_shared<TechniqueSettings>();
        settings->attributes.damageType = TechniqueDamageType::Blast;
        settings->networkSettings.clientSyncOnHitPlayer = true;
        settings->colliderSettings.onCollider.damageProperty =
            std::make_shared<DamageProperty>(KnockBack());
        GameObject* shot = Trigger("shot", "Untagged");
        shot->AddTag("OpponentTechnique");
        auto* configuration = shot->AddComponent<TechniqueConfiguration>();
        configuration->playerNetworkId = id;
        configuration->techniqueSettings = settings;
        configuration->moveDirection = {-1, 0};
        shot->AddComponent<TechniqueComponent>()->configuration = configuration;
        return shot;
    }

    // Objects a case makes, gone before the next.
    GameObject* Made(const char* name) {
        GameObject* object = GameObject::Create(name);
        made.emplace_back(object);
        return object;
    }
    void DeathZone() {
        GameObject* zone = Made("death zone");
        zone->SetLayer(LayerNumber(Layer::Death));
        zone->transform.SetPosition({kAt.x, kAt.y - 1.5f});
        zone->AddComponent<BoxCollider2D>()->SetSize({4, 1});
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine().Tick(kStep);
    }
    // Game time stands still while the loopback sockets catch up: everything sent so far has
    // arrived once a probe sent after it has (channel 0 is ordered).
    void Flush() {
        size_t probes = server->CountCalls("OnUserDestroyed");
        Room::instance->OnUserDestroyed();
        ASSERT_TRUE(engine().RunUntil(
            [&] { return server->CountCalls("OnUserDestroyed") > probes; }, 5.0, 0.0));
    }
    std::vector<NetArgs> Sent(const char* method) {
        std::vector<NetArgs> out;
        for (const auto& call : server->CallsNamed(method)) out.push_back(call.args);
        return out;
    }

    LoopbackGameServer* server = nullptr;
    std::vector<platform::Handle<GameObject>> made;
    RaceObject race;
    PlayerInstance* fighter = nullptr;
    Rigidbody2D* body = nullptr;
    platform::NetworkView* view = nullptr;
    ControllerHealth* health = nullptr;
    ControllerDeath* death = nullptr;
    ControllerDamage* damage = nullptr;
    ControllerCollider* collider = nullptr;
    ControllerBlock* block = nullptr;
};

const Vector2 kHitPoint{kAt.x, kAt.y + 0.6f};

struct CountingNPC : NPCHandler {
    int talks = 0;
    int heals = 0;
    void Talk() override { ++talks; }
    void Heal() override { ++heals; }
};

TEST_F(HitHealthTest, EachHitReachesTheServerAsItsReport) {
    struct Case {
        const char* name;
        std::function<void(HitHealthTest&)> hit;
        double seconds;
        const char* method;
        std::vector<NetArgs> reports;
    };
    std::vector<Case> cases = {
        {"melee",
         [](HitHealthTest& t) { t.MeleeHitBox(kAttackerId); },
         0.1,
         "NetworkMeleeDamage",
         {{kAttackerId, false, kHitPoint}}},
        {"technique",
         [](HitHealthTest& t) { t.Shot(8); },
         0.1,
         "NetworkTechniqueDamage",
         {{8, false, kHitPoint, static_cast<int>(TechniqueDamageType::Blast)}}},
        // Shots are kinematic bodies: two non-dynamic bodies meet all the same.
        {"technique from a kinematic shot flying in",
         [](HitHealthTest& t) {
             GameObject* shot = t.Shot(8);
             shot->transform.SetPosition(kAt + Vector2{2, 0});
             auto* flight = shot->AddComponent<Rigidbody2D>();
             flight->SetIsKinematic(true);
             flight->SetVelocity({-10, 0});
         },
         0.3,
         "NetworkTechniqueDamage",
         {{8, false, kHitPoint, static_cast<int>(TechniqueDamageType::Blast)}}},
        {"explosion the shot asks for",
         [](HitHealthTest& t) { t.Shot(8); },
         0.1,
         "RequestExplosionAtPosition",
         {{kHitPoint}}},
        {"mob",
         [](HitHealthTest& t) { t.collider->OnMobDamage(12); },
         0,
         "OnMobDamage",
         {{12, false, kHitPoint}}},
        // The map's hazard costs a fifth of full life without the server, and says so.
        {"hazard",
         [](HitHealthTest& t) { t.Trigger("lava", "AnimatedObject"); },
         0.1,
         "SyncHealth",
         {{0.8f}}},
        {"death zone, unhurt: the player's own id",
         [](HitHealthTest& t) {
             PhysicsWorld2D::Require().SetGravity({0, -10});
             t.body->SetIsKinematic(false);
             t.DeathZone();
         },
         2.0,
         "Death",
         {{kOwnId}}},
        {"death zone after a knock-back: the attacker's id",
         [](HitHealthTest& t) {
             PhysicsWorld2D::Require().SetGravity({0, -10});
             t.collider->lastOpponentId = kAttackerId;
             t.damage->Damage(KnockBack(1));
             t.DeathZone();
         },
         2.0,
         "Death",
         {{kAttackerId}}},
    };
    uint32_t viewId = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject::Destroy(fighter->gameObject);
        for (auto& object : made)
            if (object) GameObject::Destroy(object.Get());
        made.clear();
        Step();
        PhysicsWorld2D::Require().SetGravity({0, 0});
        MakeFighter(viewId++);
        Step();
        Flush();
        server->ClearRecords();
        c.hit(*this);
        Step(static_cast<int>(c.seconds / kStep) + 1);
        Flush();
        EXPECT_EQ(Sent(c.method), c.reports);
    }
}

TEST_F(HitHealthTest, AGuardAbsorbsSixMeleeHitsAndTheSeventhBreaksIt) {
    fighter->OnBlock = true;
    GameObject* hitBox = MeleeHitBox(kAttackerId);
    auto* box = hitBox->GetComponent<BoxCollider2D>();
    // Each new move switches the copy's hit box on again: a new contact.
    for (int hit = 0; hit < 7; ++hit) {
        box->SetEnabled(true);
        Step();
        box->SetEnabled(false);
        Step();
        if (hit < 6) {
            EXPECT_FALSE(fighter->OnDamage()) << "blocked hit " << hit;
        }
    }
    Flush();
    std::vector<NetArgs> expected(6, NetArgs{kAttackerId, true, kHitPoint});
    expected.push_back({kAttackerId, false, kHitPoint});
    EXPECT_EQ(Sent("NetworkMeleeDamage"), expected);
    EXPECT_FALSE(fighter->OnBlock);
    EXPECT_EQ(block->defenseCount, 0);
    EXPECT_TRUE(fighter->OnDamage()) << "the seventh hit lands";
    EXPECT_EQ(collider->lastOpponentId, kAttackerId);

    // The count survives the end of a guard: six blocked, then an unguarded hit breaks it.
    block->defenseCount = 6;
    fighter->OnBlock = false;
    Flush();
    server->ClearRecords();
    body->SetIsKinematic(true);
    body->SetVelocity({0, 0});
    Step();
    platform::Vector3 at = fighter->transform->Position();
    box->SetEnabled(true);
    Step();
    Flush();
    EXPECT_EQ(Sent("NetworkMeleeDamage"),
              (std::vector<NetArgs>{{kAttackerId, false, Vector2{at.x, at.y + 0.6f}}}));
    EXPECT_EQ(block->defenseCount, 0);
}

TEST_F(HitHealthTest, MeleeClashAndDeadFightersAndOwnCastsTakeNoReaction) {
    // Attacking itself: the hit is reported, the fighter lifted, no reaction.
    fighter->OnCombat = true;
    GameObject* hitBox = MeleeHitBox(kAttackerId);
    Step();
    EXPECT_FALSE(fighter->OnDamage());
    EXPECT_NEAR(fighter->transform->Position().y, kAt.y + 0.1f, 1e-5);
    GameObject::Destroy(hitBox);
    fighter->OnCombat = false;

    // Two shots of one technique within the lock report one hit; a shot met during the
    // fighter's own cast is not reported at all.
    Shot(8);
    Shot(8);
    Step();
    Step(10);
    fighter->onTechniqueAnimation = true;
    Shot(9);
    Step();
    Flush();
    EXPECT_EQ(Sent("NetworkMeleeDamage").size(), 1u);
    ASSERT_EQ(Sent("NetworkTechniqueDamage").size(), 1u);
    EXPECT_EQ(Sent("NetworkTechniqueDamage")[0][0], NetArgs{8}[0]);
}

// A knock-back by a melee step or a shot ends the fighter's charge and its cast at once.
TEST_F(HitHealthTest, AKnockBackHitEndsTheChargeAndTheCast) {
    ControllerCharging* charging = fighter->ControllerCharging();
    charging->Initialize();
    for (bool melee : {true, false}) {
        SCOPED_TRACE(melee ? "melee" : "shot");
        // Back where the hits land.
        body->SetIsKinematic(true);
        body->SetVelocity({0, 0});
        fighter->transform->SetPosition(kAt);
        Step(10);  // and past the charge's 0.1 s lock
        fighter->OnTechnique = true;
        charging->Charge();
        ASSERT_TRUE(fighter->Charging);
        GameObject* hit = melee ? MeleeHitBox(kAttackerId) : Shot(kAttackerId);
        Step();
        EXPECT_TRUE(fighter->OnDamage());
        EXPECT_FALSE(fighter->Charging);
        EXPECT_FALSE(charging->AuraEnabled());
        EXPECT_FALSE(fighter->OnTechnique);
        GameObject::Destroy(hit);
        damage->Dispose();
    }
}

TEST_F(HitHealthTest, ZonesPickupsAndHotspotsAnswerTheFighterAndADeadOneTakesNoHits) {
    auto* map = Made("map")->AddComponent<MapController>();
    GameObject* coin = Trigger("coin", "CollectableItem");
    map->interactableHandler.emplace_back(coin->AddComponent<ItemInteractableHandler>());
    int collected = 0;
    collider->OnCollectItem.Add([&](int amount) { collected += amount; });
    GameObject* gadget = Trigger("gadget", "Gadget");
    gadget->AddComponent<Gadget>();
    platform::Handle<GameObject> coinLeft(coin), gadgetLeft(gadget);
    GameObject* wall = Trigger("wall", "Untagged");
    wall->SetLayer(LayerNumber(Layer::Translucent));
    auto* sprite = wall->AddComponent<platform::SpriteRenderer>();
    wall->AddComponent<AlphaObject>()->targetRenderer = sprite;
    auto* manager = Made("hotspots")->AddComponent<InteractableManager>();
    GameObject* npcObject = Trigger("npc", "Interactable");
    auto* hotspot = npcObject->AddComponent<BaseInteractableHandler>();
    hotspot->hash = "npc";
    // Without a store the store action is not offered.
    hotspot->actions = {InteractableType::Talk, InteractableType::Interactable,
                        InteractableType::Heal};
    auto* npc = npcObject->AddComponent<CountingNPC>();
    fighter->OnBlock = true;
    Step();

    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(map->interactableHandler.empty());
    EXPECT_FALSE(coinLeft);
    EXPECT_FALSE(gadgetLeft);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.15f);
    EXPECT_EQ(fighter->InteractableHandler.Get(), hotspot);
    ASSERT_EQ(npc->shownActions.size(), 2u);
    EXPECT_EQ(npc->shownActions[1].type, InteractableType::Heal);
    EXPECT_EQ(manager->panelActions.size(), 2u);
    npc->shownActions[1].onClick();
    EXPECT_EQ(npc->heals, 1);
    EXPECT_FALSE(fighter->OnBlock) << "an NPC action stops the fighter first";

    fighter->transform->SetPosition({kAt.x + 5, kAt.y});
    Step();
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    EXPECT_FALSE(fighter->InteractableHandler);
    EXPECT_FALSE(npc->balloonShown);
    EXPECT_TRUE(manager->panelActions.empty());
    EXPECT_FALSE(hotspot->onCollider);

    // A dead fighter still passes behind scenery, but takes no hit and opens no hotspot.
    fighter->Dead = true;
    MeleeHitBox(kAttackerId);
    fighter->transform->SetPosition(kAt);
    Step();
    Flush();
    EXPECT_FLOAT_EQ(sprite->color.a, 0.15f);
    EXPECT_TRUE(Sent("NetworkMeleeDamage").empty());
    EXPECT_FALSE(fighter->InteractableHandler);
}

TEST_F(HitHealthTest, StandingInAHazardCostsAFifthOfLifeEveryTwoSeconds) {
    GameObject* lava = Trigger("lava", "AnimatedObject");
    Step();
    EXPECT_FLOAT_EQ(health->Life(), 0.8f);
    ASSERT_TRUE(body->IsKinematic()) << "a fighter standing still still meets the hazard";
    // 6 s of fixed steps in all: ticks at 0, 2 and 4 s; the one at 6 s is next.
    Step(295);
    EXPECT_FLOAT_EQ(health->HealthReference(), 0.4f);
    Step(10);
    EXPECT_FLOAT_EQ(health->HealthReference(), 0.2f);
    // Leaving the hazard ends the ticks.
    lava->transform.SetPosition({kAt.x + 5, kAt.y});
    Step(150);
    EXPECT_FLOAT_EQ(health->HealthReference(), 0.2f);
    Flush();
    EXPECT_EQ(Sent("SyncHealth"), (std::vector<NetArgs>{{0.8f}, {0.6f}, {0.4f}, {0.2f}}));
}

TEST_F(HitHealthTest, AKnockBackPushesAwayFromTheFacingThroughTheBody) {
    struct Case {
        const char* name;
        int facing;
        ForceMode mode;
        Vector2 velocity;
    };
    // Impulse: Δv = J/m at once; Force: Δv = F·dt/m over the one step (mass 1).
    std::vector<Case> cases = {
        {"impulse facing right", 1, ForceMode::Impulse, {-5, 5}},
        {"impulse facing left", -1, ForceMode::Impulse, {5, 5}},
        {"force facing right", 1, ForceMode::Force, {-0.1f, 0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetIsKinematic(true);
        body->SetVelocity({3, 3});
        fighter->_controllerTransform->direction = c.facing;
        damage->Damage(KnockBack(5, c.mode));
        EXPECT_TRUE(fighter->OnDamage());
        EXPECT_TRUE(fighter->OnDamageEffect());
        EXPECT_FALSE(body->IsKinematic());
        Step();
        EXPECT_NEAR(body->Velocity().x, c.velocity.x, 1e-4);
        EXPECT_NEAR(body->Velocity().y, c.velocity.y, 1e-4);
    }
    // Landing ends the hurt state 0.3 s later, standing still, the attacker forgotten.
    collider->lastOpponentId = kAttackerId;
    collider->DisposeOnFloor();
    Step(14);
    EXPECT_TRUE(fighter->OnDamage());
    Step(2);
    EXPECT_FALSE(fighter->OnDamage());
    EXPECT_FALSE(fighter->OnDamageEffect());
    EXPECT_EQ(collider->lastOpponentId, -1);
    EXPECT_EQ(body->Velocity().x, 0);
}

TEST_F(HitHealthTest, AReactionWithoutKnockBackEndsAfterItsCooldown) {
    DamageProperty light;
    light.DamageSettings.cooldown = 0.5f;
    damage->Damage(light);
    EXPECT_FALSE(fighter->OnDamage()) << "an inactive reaction only runs its timer";
    collider->lastOpponentId = kAttackerId;
    Step(24);
    EXPECT_EQ(collider->lastOpponentId, kAttackerId);
    Step(2);
    EXPECT_EQ(collider->lastOpponentId, -1);
    damage->Damage(static_cast<const ComboProperty*>(nullptr));
    EXPECT_FALSE(fighter->OnDamage());
}

TEST(ControllerHealthRounding, TwoDecimalsHalvesToEvenOnTheWidenedFloat) {
    struct Case {
        float life;
        float shown;
    };
    // 0.125 and 0.375 are exact halves; 0.135f is a little above 0.135, 0.145f a little below.
    std::vector<Case> cases = {{0.125f, 0.12f}, {0.135f, 0.14f}, {0.145f, 0.14f},
                               {0.375f, 0.38f}, {0.625f, 0.62f}, {0.005f, 0.0f},
                               {1.0f, 1.0f},    {0.0f, 0.0f},    {0.999f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        EXPECT_EQ(ControllerHealth::RoundHealth(c.life), c.shown);
    }
}

TEST_F(HitHealthTest, ServerDamageHealingAndOverridesKeepLifeAFractionAndReportIt) {
    struct Case {
        const char* name;
        const char* call;
        NetArgs args;
        float life;
        float reported;
    };
    std::vector<Case> cases = {
        {"override", "OverrideLife", {0.125f}, 0.125f, 0.12f},
        {"override", "OverrideLife", {0.135f}, 0.135f, 0.14f},
        {"override", "OverrideLife", {0.8f}, 0.8f, 0.8f},
        {"healing stops at full", "ExternalLife", {0.5f}, 1.0f, 1.0f},
        {"damage", "OnDamage", {0.75f, kAttackerId}, 0.25f, 0.25f},
        {"mob damage", "OnMobDamage", {0.05f}, 0.2f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->ClearRecords();
        server->SendCall(view->ViewId(), c.call, c.args);
        ASSERT_TRUE(
            engine().RunUntil([&] { return server->CountCalls("SyncHealth") > 0; }, 5.0, 0.0));
        EXPECT_FLOAT_EQ(health->Life(), c.life);
        EXPECT_EQ(Sent("SyncHealth"), (std::vector<NetArgs>{{c.reported}}));
    }
    // While damage is ignored the server's damage does nothing; a hazard still shows and
    // reports the unchanged value.
    fighter->IgnoreDamage(true);
    server->ClearRecords();
    health->OnMeleeDamage(0.1f, kAttackerId, false);
    health->ExecuteDamage(0.2f, -5);
    Flush();
    EXPECT_FLOAT_EQ(health->Life(), 0.2f);
    EXPECT_EQ(Sent("SyncHealth"), (std::vector<NetArgs>{{0.2f}}));
    fighter->IgnoreDamage(false);
    // Legacy combat: damage per second of contact, scaled by the frame.
    engine().Tick(0.02);
    health->OnMeleeDamage(1.0f, kAttackerId, true);
    EXPECT_NEAR(health->Life(), 0.18f, 1e-6);
}

TEST_F(HitHealthTest, DeathFreezesAtOnceAndReportsTheKillerAfterOnePointTwoSeconds) {
    health->OverrideLife(0.25f);
    Flush();
    int deaths = 0;
    death->OnDeath = [&] { ++deaths; };
    server->ClearRecords();
    health->ExecuteDamage(0.3f, kAttackerId);
    EXPECT_EQ(health->Life(), 0);
    EXPECT_EQ(health->HealthReference(), 0);
    EXPECT_TRUE(fighter->Dead);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(death->OnDeath) << "fired once, then cleared";
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(fighter->gameObject->Layer(), LayerNumber(Layer::Dead));
    // A second death (the death zone after health reached 0) and later damage change nothing.
    death->ExternalDeath(kOwnId);
    health->ExecuteDamage(0.5f, 9);
    Flush();
    EXPECT_EQ(Sent("SyncHealth"), (std::vector<NetArgs>{{0.0f}}));
    EXPECT_EQ(Sent("OnDead"), (std::vector<NetArgs>{{0}}));
    EXPECT_EQ(Sent("SynchronizeAnimation"), (std::vector<NetArgs>{{"D"}}));

    Step(19);  // 0.38 s
    EXPECT_NE(fighter->NetworkSync(), nullptr);
    Step(2);  // 0.42 s: the position stream is gone
    EXPECT_EQ(fighter->NetworkSync(), nullptr);
    Step(38);  // 1.18 s
    Flush();
    EXPECT_TRUE(Sent("Death").empty());
    // Each wait ends in the first frame at or after its time: within a frame of 1.2 s.
    Step(4);  // 1.26 s
    Flush();
    EXPECT_EQ(Sent("Death"), (std::vector<NetArgs>{{kAttackerId}}));
}

TEST_F(HitHealthTest, AFighterDestroyedMidSequenceLeavesNoTimerRunning) {
    size_t before = engine().Waits().PendingCount();
    // A knock-back waiting for its landing timer (a shared-scheduler timer), then death.
    damage->Damage(KnockBack());
    collider->DisposeOnFloor();
    platform::WaitHandle landing = damage->disposeOnFloorCoroutine;
    ASSERT_TRUE(platform::Timing::IsPending(landing));
    health->ExecuteDamage(1.0f, kAttackerId);
    EXPECT_FALSE(platform::Timing::IsPending(landing)) << "death ends the hurt state's timers";
    Step(30);  // 0.6 s into the sequence
    GameObject::Destroy(fighter->gameObject);
    Step();
    EXPECT_EQ(engine().Waits().PendingCount(), before);
    Step(60);
    Flush();
    EXPECT_TRUE(Sent("Death").empty());
}

}  // namespace
