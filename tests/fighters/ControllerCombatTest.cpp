#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/WebRecords.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/FightersContent.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Audio.h"
#include "records/PhysicsLayer.h"
#include "records/UserTechnique.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniquesContent.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/ShippedFighter.h"
#include "world/MapController.h"
#include "world/MobController.h"
#include "world/SpawnPoint.h"
#include "world/TileRenderer.h"

using platform::BoxCollider2D;
using platform::GameObject;
using platform::NetArgs;
using platform::Rigidbody2D;
using platform::Vector2;
using testing_support::GameTest;
using testing_support::LoopbackGameServer;

namespace {

constexpr float kFrame = 0.02f;
constexpr int kCopyLayer = LayerNumber(Layer::Copy);

// A small level: a floor, the local fighter standing on it and a dummy on the copies' layer, in
// the menu scene (which holds the hub and its game-server connection), connected to a loopback
// game server. The fighter fights with the sample melee database.
class ControllerCombatTest : public GameTest {
protected:
    ControllerCombatTest() {
        engine().SetFixedDeltaTime(kFrame);
        server = AddGameServer();
        LoadScene("Main");

        GameObject* floor = GameObject::Create("floor");
        floor->SetTag("Ground");
        floor->transform.SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});

        pool = GameObject::Create("effects")->AddComponent<EffectPooling>();
        pool->effectDatabase = content->Get<TechniquesContent>().effects.effectDatabase;

        // The shipped fighter, its feet at y 0.
        fighter = testing_support::MakeOwnFighter("fighter");
        root = fighter->gameObject;
        root->transform.SetPosition({0, 0.05f, 0});
        view = root->GetComponent<platform::NetworkView>();
        body = fighter->ControllerRigidbody()->RB();
        animation = fighter->_animation;
        animation->idleAnimation = "I";
        animation->runAnimation = "R";
        // A drawn piece whose animator shows the states the fighter plays.
        GameObject* piece =
            GameObject::Create("piece", fighter->ControllerTransform()->animationObject);
        piece->AddComponent<platform::SpriteRenderer>();
        auto* animator = piece->AddComponent<platform::Animator>();
        animator->SetController(platform::AnimatorController("animators/fighter-body"));
        animation->Register(animator);

        const AttributeData& data =
            content->Get<FightersContent>().fighterMovement.characters.at("HumanAttributes");
        fighter->attributes->ConfigureAttribute(data);
        fighter->attributes->OverrideAttribute(data.attributeData);
        fighter->attributes->ResetSpeed();
        combat = fighter->_controllerCombat;
        const auto& steps =
            content->Get<FightersContent>().comboDatabases.at("SampleCombos")->database;
        combat->MeleeData = steps;
        combat->currentMeleeProperty = steps.front();
        combat->Init(false);

        dummy = GameObject::Create("dummy");
        dummy->SetLayer(kCopyLayer);
        dummy->SetTag("Proxy");
        dummy->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1});
        Place(0.6f);
        Play(0.2, false);  // settles on the ground
        EXPECT_TRUE(fighter->Grounded);
        // The landing's sound and dust are not the melee's.
        engine().GetOrAddSystem<platform::AudioSystem>()->events.clear();
        for (const auto& effect : pool->objectData)
            if (effect && effect->Enable()) effect->Disable();
    }

    void Place(float x) {
        dummy->transform.SetPosition({x, 0.5f, 0});
        engine().Tick(kFrame);
    }

    void Connect() {
        ASSERT_TRUE(ConnectHub(server->Port()));
        ASSERT_TRUE(view->SetStaticViewId(40));
    }

    // Frames of `seconds`, pressing melee at the start of each frame while `press` holds.
    void Play(double seconds, bool press) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (press) combat->DoCombat();
            engine().Tick(kFrame);
        }
    }

    // The calls that went out, in order, once the server has had time to see them.
    std::vector<std::string> MeleeCalls() {
        engine().RunFor(0.2);
        std::vector<std::string> out;
        for (const auto& call : server->Calls()) {
            if (call.method == "EnableCollider")
                out.push_back(call.args.at(0).String());
            else if (call.method == "DisableCollider")
                out.push_back("off " + std::to_string(call.args.at(0).Int()));
        }
        return out;
    }

    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& e : engine().GetOrAddSystem<platform::AudioSystem>()->events)
            if (e.action == "oneshot") out.push_back(e.clip);
        return out;
    }

    // The clip of a sound effect slot.
    static std::string Slot(size_t slot) {
        return StaticComponents::instance->Orvane()
            ->SoundSettings()
            .SoundDatabase()
            .GenericFX()
            .at(slot)
            .name;
    }

    size_t EffectsShown() const {
        size_t n = 0;
        for (const auto& effect : pool->objectData) n += effect && effect->Enable();
        return n;
    }

    LoopbackGameServer* server = nullptr;
    EffectPooling* pool = nullptr;
    GameObject* root = nullptr;
    PlayerInstance* fighter = nullptr;
    Rigidbody2D* body = nullptr;
    platform::NetworkView* view = nullptr;
    ControllerAnimation* animation = nullptr;
    ControllerCombat* combat = nullptr;
    GameObject* dummy = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ControllerCombatTest, TheProbeFindsWhatIsInReachAheadOnTheCombatLayers) {
    EXPECT_FLOAT_EQ(combat->distanceToHitOpponent, 0.25f);
    auto* map = GameObject::Create("map")->AddComponent<MapController>();
    map->huntArea = true;
    combat->Init(false);
    EXPECT_FLOAT_EQ(combat->distanceToHitOpponent, 0.2f);  // narrower in a hunt area
    GameObject::Destroy(map->gameObject);
    engine().Tick(kFrame);
    combat->Init(false);
    EXPECT_FLOAT_EQ(combat->distanceToHitOpponent, 0.25f);
    auto hit = combat->GetHitInfo();
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->OnHit());
    EXPECT_EQ(hit->HitTag(), "Proxy");
    EXPECT_EQ(hit->HitObject(), dummy);
    EXPECT_NEAR(hit->AtPosition().x, 0.35f, 0.02f);  // the dummy's near face

    struct Case {
        const char* name;
        float dummyX;
        int facing;
        uint32_t mask;
        bool hit;
    };
    // The box reaches 0.125 + 0.3 ahead of the fighter's centre.
    for (const Case& c : {Case{"just in reach", 0.65f, 1, 1u << kCopyLayer, true},
                          Case{"out of reach", 0.7f, 1, 1u << kCopyLayer, false},
                          Case{"behind the fighter", -0.6f, 1, 1u << kCopyLayer, false},
                          Case{"turned towards it", -0.6f, -1, 1u << kCopyLayer, true},
                          Case{"another layer", 0.6f, 1, LayerBit(Layer::T1), false},
                          Case{"no combat layer at all", 0.6f, 1, 0, false}}) {
        SCOPED_TRACE(c.name);
        Place(c.dummyX);
        fighter->ControllerTransform()->direction = c.facing;
        fighter->combatLayer = c.mask;
        EXPECT_EQ(combat->GetHitInfo().has_value(), c.hit);
        EXPECT_EQ(combat->HitPlayer(), c.hit);  // nothing stored yet
    }
}

TEST_F(ControllerCombatTest, AComboHeldInReachPlaysTheStepsInTurnAndWrapsAround) {
    Connect();
    server->ClearRecords();
    // CO1 0.35 s, CO2 0.35 s, CO3 0.5 s: pressing all along runs into the second round.
    Play(1.65, true);
    EXPECT_TRUE(fighter->OnCombat);
    EXPECT_EQ(animation->LastAnimation(), "CO2");
    // The last presses queued one more step; without further presses the combo ends after it.
    Play(0.9, false);
    EXPECT_FALSE(fighter->OnCombat);
    EXPECT_EQ(combat->combatIndex, 1);
    EXPECT_EQ(MeleeCalls(), (Names{"CO1", "CO2", "CO3", "CO1", "CO2", "CO3", "off 0"}));
    // Every hit moment reached the dummy: its step's sound and a combat effect each.
    EXPECT_EQ(OneShots(), (Names{"fx/punch-1", "fx/punch-2", "fx/punch-3", "fx/punch-1",
                                 "fx/punch-2", "fx/punch-3"}));
    // And each gave the melee energy.
    EXPECT_NEAR(fighter->ChargeEnergy, 6 * fighter->ControllerCharging()->meleeEnergy, 1e-5);
    ASSERT_TRUE(combat->hitInfo);
    EXPECT_EQ(combat->hitInfo->HitObject(), dummy);
    // Standing on the ground, the fighter stayed where it was and ended idle.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(animation->LastAnimation(), "I");
}

TEST_F(ControllerCombatTest, PressesDuringAStepQueueOneNextStep) {
    Connect();
    server->ClearRecords();
    combat->DoCombat();
    for (int i = 0; i < 5; ++i) combat->DoCombat();
    Play(0.36, false);  // CO1 over: the one queued step starts
    EXPECT_EQ(animation->LastAnimation(), "CO2");
    Play(0.4, false);  // nothing queued during CO2: the combo ends
    EXPECT_EQ(MeleeCalls(), (Names{"CO1", "CO2", "off 0"}));
}

TEST_F(ControllerCombatTest, WithNothingInReachOneStepPlaysWithALungeAndAMiss) {
    Place(3);
    Connect();
    server->ClearRecords();
    float startX = root->transform.Position().x;
    Play(0.3, true);  // pressed all through the step
    Play(0.2, false);
    EXPECT_FALSE(fighter->OnCombat);
    EXPECT_EQ(MeleeCalls(), (Names{"CO1", "off 0"}));
    // The first step lunges: an impulse of 2 towards the facing, stopped at the hit moment.
    EXPECT_GT(root->transform.Position().x, startX + 0.05f);
    EXPECT_EQ(OneShots(), (Names{Slot(8)}));  // a miss at the hit moment
    EXPECT_EQ(EffectsShown(), 0u);
    EXPECT_FALSE(combat->hitInfo);
}

TEST_F(ControllerCombatTest, AMobInReachIsDamagedAndShowsTheHit) {
    dummy->SetTag("Mob");
    auto* mobView = dummy->AddComponent<platform::NetworkView>();
    dummy->AddComponent<MobController>();
    Connect();
    ASSERT_TRUE(mobView->SetStaticViewId(77));
    server->ClearRecords();
    combat->DoCombat();
    Play(0.3, false);  // past the hit moment
    EXPECT_EQ(EffectsShown(), 1u);
    engine().RunFor(0.3);
    auto damage = server->CallsNamed("OnDamage");
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].viewId, 77u);
    EXPECT_EQ(damage[0].args, (NetArgs{ControllerCombat::kMobDamage}));
}

TEST_F(ControllerCombatTest, InTheWalkableLobbyAnotherPlayerIsHitWithoutEffects) {
    StaticComponents::instance->networkClient->OnLobby = true;
    combat->DoCombat();
    Play(0.3, false);
    EXPECT_TRUE(OneShots().empty());
    EXPECT_EQ(fighter->ChargeEnergy, 0) << "no energy from a lobby hit";
    EXPECT_EQ(EffectsShown(), 0u);
    ASSERT_TRUE(combat->hitInfo);  // the probe did find the player
}

TEST_F(ControllerCombatTest, TheHitEffectShowsAtTheStepsOffsetMirroredByTheFacing) {
    for (int facing : {1, -1}) {
        SCOPED_TRACE(facing);
        Place(0.6f * static_cast<float>(facing));
        fighter->ControllerTransform()->direction = facing;
        combat->DoCombat();
        Play(0.3, false);
        EffectConfiguration* shown = nullptr;
        for (const auto& effect : pool->objectData)
            if (effect && effect->Enable()) shown = effect.Get();
        ASSERT_NE(shown, nullptr);
        // CO1's effectPosition (0.45, 0.1) from the fighter; the Combat records have no offset
        // but the third, which the seeded pick may take, so only the sign is certain.
        platform::Vector3 at = shown->transform->Position();
        EXPECT_GT(at.x * static_cast<float>(facing), 0.4f);
        EXPECT_NEAR(at.y, root->transform.Position().y + 0.1f, 1e-4);
        EXPECT_FLOAT_EQ(shown->transform->LocalScale().x, static_cast<float>(facing));
        Play(0.5, false);
    }
}

TEST_F(ControllerCombatTest, AtTheEndTheFighterWalksOnOrGuardsWithTheInputHeld) {
    float walk = fighter->Attributes()->AttributeSpeed();
    ASSERT_GT(walk, 0);
    fighter->RightButtonPressed = true;
    combat->DoCombat();
    Play(0.2, false);
    EXPECT_EQ(body->Velocity().x, 0);  // still in the step
    Play(0.3, false);
    EXPECT_FALSE(fighter->OnCombat);
    EXPECT_EQ(animation->LastAnimation(), "R");
    EXPECT_FLOAT_EQ(body->Velocity().x, walk);
    fighter->RightButtonPressed = false;
    fighter->ControllerMovement()->StopMovement();

    fighter->IsBlockButtonPressed = true;
    combat->DoCombat();
    Play(0.5, false);
    EXPECT_TRUE(fighter->OnBlock);
    EXPECT_EQ(animation->LastAnimation(), "B2");
}

TEST_F(ControllerCombatTest, AnImmediateStopSendsNothingAndLeavesTheFighterAlone) {
    Connect();
    server->ClearRecords();
    combat->DoCombat();
    Play(0.1, false);
    combat->StopCombatImmediatly();
    EXPECT_FALSE(fighter->OnCombat);
    EXPECT_EQ(combat->combatIndex, 1);
    Play(0.5, false);
    EXPECT_EQ(MeleeCalls(), (Names{"CO1"}));
    EXPECT_EQ(animation->LastAnimation(), "CO1");

    // Death stops a combo the same way, before its hit moment.
    combat->DoCombat();
    Play(0.1, false);
    fighter->Dead = true;
    Play(0.5, false);
    EXPECT_FALSE(fighter->OnCombat);
    EXPECT_TRUE(fighter->ControllerUpdate()->updateData.empty());
    EXPECT_TRUE(OneShots().empty());
    EXPECT_EQ(MeleeCalls(), (Names{"CO1", "CO1"}));
}

TEST_F(ControllerCombatTest, ACompanionsStepsAndReachGoBackWithIt) {
    std::vector<ComboProperty> companion(4, combat->MeleeData.front());
    for (size_t i = 0; i < companion.size(); ++i)
        companion[i].animationHash = "CO" + std::to_string(3 + i);
    combat->OverrideCombos(nullptr);  // nothing to restore: the own steps stay
    EXPECT_EQ(combat->MeleeData.size(), 3u);
    combat->OverrideCombos(&companion);
    combat->OverrideMeleeDistance(0.75f);
    combat->combatIndex = 4;
    combat->OverrideCombos(nullptr);
    EXPECT_EQ(combat->MeleeData.size(), 3u);
    EXPECT_EQ(combat->MeleeData.front().animationHash, "CO1");
    EXPECT_FLOAT_EQ(combat->meleeDistance, ControllerCombat::BASE_MELEE_DISTANCE);
    EXPECT_EQ(combat->combatIndex, 1);
}

TEST_F(ControllerCombatTest, LegacyModeHitsAtTheStartAndResetsWhenNothingIsQueued) {
    auto* arena = GameObject::Create("arena")->AddComponent<GameplayComponents>();
    arena->GameStyle.legacyCombat = true;
    Connect();
    server->ClearRecords();
    combat->DoCombat();
    EXPECT_EQ(OneShots(), (Names{Slot(1)}));  // a hit at the start
    EXPECT_EQ(EffectsShown(), 1u);
    EXPECT_EQ(animation->LastAnimation(), "CO1");
    combat->DoCombat();  // queued
    Play(0.36, false);
    EXPECT_EQ(animation->LastAnimation(), "CO2");
    Place(3);
    Play(0.4, false);
    EXPECT_FALSE(fighter->OnCombat);
    EXPECT_FLOAT_EQ(combat->timer, 0.35f);  // the first step's time, ready for the next combo
    EXPECT_EQ(MeleeCalls(), (Names{"CO1", "CO2", "off 0"}));
}

}  // namespace
