#include <gtest/gtest.h>

#include <string>

#include "core/StaticComponents.h"
#include "economy/HyperSoulInventory.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTeleport.h"
#include "fighters/FightersContent.h"
#include "fighters/GlobalInput.h"
#include "fighters/InputTechnique.h"
#include "fighters/OpponentAttributes.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayDatabase.h"
#include "match/GameplayHUD.h"
#include "match/GameplayUI.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/DamageProperty.h"
#include "records/FighterEnums.h"
#include "records/HitEnums.h"
#include "records/PhysicsLayer.h"
#include "techniques/EffectPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniquePooling.h"
#include "techniques/TechniquesContent.h"
#include "tests/support/MatchClients.h"
#include "tests/support/TestEngine.h"
#include "ui/DynamicBar.h"

using namespace platform;
using testing_support::LoopbackGameServer;
using testing_support::MatchClientsTest;

namespace {

constexpr uint32_t kAnnView = 2000;
constexpr uint32_t kBobView = 2001;
constexpr int kAnnId = 7;
constexpr int kBobId = 8;

// The sample human as spawn values: its abilities and jumps, and its attribute points (speed 3.2,
// energy 2 per second).
const char* const kHumanAbilities =
    R"({"jumpData":[8,6],"canClimb":true,"canDash":true,"canTeleport":true,"canFly":true,)"
    R"("canExtraJump":false})";
const char* const kHumanPoints =
    R"([{"Type":1,"value":10},{"Type":2,"value":8},{"Type":3,"value":1.5},{"Type":4,"value":2},)"
    R"({"Type":5,"value":3.2},{"Type":6,"value":1},{"Type":7,"value":4},{"Type":8,"value":2}])";

// A human fighter of race 1 with the sample "Ki Ball" (id 1) on slot 0.
NetArgs Values(const std::string& name, int id, const std::string& team) {
    return {name,
            id,
            team,
            "[]",
            3,
            "[]",
            R"([{"slotIndex":0,"Id":1,"colorData":[1,2],"helperId":-1}])",
            "[]",
            1,
            1,
            1,
            0,
            0,
            "",
            kHumanAbilities,
            kHumanPoints,
            0,
            1,
            1,
            1,
            name + " slot",
            0,
            0,
            "",
            0};
}

// Two clients in a match on a floor (its top at y 0) with the arena's technique pool. Ann is
// A's fighter; Bob, B's, stands where the case puts him.
class OwnerFighterTest : public MatchClientsTest {
protected:
    void SetUp() override {
        ConnectBoth();
        if (HasFatalFailure()) return;
        MakeArenas();
        for (Client* c : {&a, &b})
            In(*c, [] {
                GameObject* floor = GameObject::Create("floor");
                floor->transform.SetPosition({0, -0.5f, 0});
                floor->AddComponent<BoxCollider2D>()->SetSize({40, 1});
                GameObject::Create("Technique Pooling")
                    ->AddComponent<TechniquePooling>()
                    ->specialObjectData = TechniquePooling::DefaultTemplates();
            });
        CreateRoom();
    }

    // `complete`: the server completes both spawns, which lets the fighters act.
    void Create(float bobAt, bool complete = true, const char* annTeam = "T1",
                const char* bobTeam = "T2") {
        server->CreateForAll(kAnnView, a.number, "Player", Values("Ann", kAnnId, annTeam),
                             {0, 0.05f, 0});
        server->CreateForAll(kBobView, b.number, "Player", Values("Bob", kBobId, bobTeam),
                             {bobAt, 0.05f, 0});
        ASSERT_TRUE(RunUntil([&] { return Ann() && Bob() && AnnOn(b) && BobOn(a); }));
        ASSERT_TRUE(RunUntil([&] { return Ann()->Grounded && Bob()->Grounded; }));
        if (!complete) return;
        server->SendCallToAll(kAnnView, "OnSpawnComplete", {true});
        server->SendCallToAll(kBobView, "OnSpawnComplete", {true});
        ASSERT_TRUE(RunUntil([&] { return !Ann()->IgnoreDamage() && !Bob()->IgnoreDamage(); }));
    }

    // The server's spawn completion: until it, a new fighter is unhurt and takes no commands.
    void CompleteSpawns() {
        server->SendCallToAll(kAnnView, "OnSpawnComplete", {true});
        server->SendCallToAll(kBobView, "OnSpawnComplete", {true});
        ASSERT_TRUE(RunUntil([&] { return !Ann()->IgnoreDamage() && !Bob()->IgnoreDamage(); }));
    }

    template <class T>
    T* View(Client& client, uint32_t view) {
        return In(client, [view]() -> T* {
            NetworkView* v = GameNetwork::Instance().FindView(view);
            return v ? v->GetComponent<T>() : nullptr;
        });
    }
    PlayerInstance* Ann() { return View<PlayerInstance>(a, kAnnView); }
    PlayerInstance* Bob() { return View<PlayerInstance>(b, kBobView); }
    OpponentInstance* AnnOn(Client& c) { return View<OpponentInstance>(c, kAnnView); }
    OpponentInstance* BobOn(Client& c) { return View<OpponentInstance>(c, kBobView); }

    // Keys of A's keyboard, as the window reports them.
    void Press(KeyCode key) {
        In(a, [key] { Input::PressKey(key); });
    }
    void Release(KeyCode key) {
        In(a, [key] { Input::ReleaseKey(key); });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Tick();
    }

    // A's match HUD, made and set up as the arena scene does.
    GameplayUI* MakeHUD() {
        return In(a, [] {
            GameplayUI* ui = GameplayUI::Create(*GameplayComponents::instance.Get());
            ui->Initialize(false);
            return ui;
        });
    }
    // A's player presses and lets go of an on-screen control.
    void Hold(GameObject* control) {
        In(a, [control] { ASSERT_TRUE(UI::Press(control)); });
    }
    void LetGo(GameObject* control) {
        In(a, [control] { ASSERT_TRUE(UI::Release(control)); });
    }

    float X(BasePlayerInstance* f) { return f->transform->Position().x; }
    float Y(BasePlayerInstance* f) { return f->transform->Position().y; }
    size_t CallsFromAnn(const char* method) {
        size_t n = 0;
        for (const auto& call : server->CallsNamed(method)) n += call.viewId == kAnnView;
        return n;
    }
};

TEST_F(OwnerFighterTest, WalksAndJumpsByKeysAndTheStreamCarriesIt) {
    Create(5);
    PlayerInstance* ann = Ann();
    const float start = X(ann);
    // Created a little above the floor, it stands on it.
    EXPECT_NEAR(Y(ann), 0, 0.01f);

    Press(KeyCode::D);
    Frames(30);  // half a second
    EXPECT_NEAR(X(ann) - start, 3.2f * 0.5f, 0.25f);
    EXPECT_TRUE(ann->Grounded);
    // B's copy follows A's fighter through the position stream.
    EXPECT_TRUE(RunUntil([&] { return X(AnnOn(b)) > start + 1; }));
    Release(KeyCode::D);
    Frames(2);
    const float stopped = X(ann);
    Frames(10);
    EXPECT_FLOAT_EQ(X(ann), stopped);

    Press(KeyCode::Space);
    Frames(1);
    Release(KeyCode::Space);
    Frames(10);
    EXPECT_FALSE(ann->Grounded);
    EXPECT_GT(Y(ann), 0.5f);
    ASSERT_TRUE(RunUntil([&] { return ann->Grounded; }));
    // It lands on the floor, not where its ground probe first touched it.
    EXPECT_NEAR(Y(ann), 0, 0.01f);
    Frames(30);
    EXPECT_NEAR(Y(ann), 0, 0.01f);
}

// The server's new attributes change the walking speed only at the speed's next reset, here a
// transformation's attributes (which apply their own and reset it).
TEST_F(OwnerFighterTest, NewAttributesChangeTheWalkingSpeedAtItsNextReset) {
    Create(5);
    PlayerInstance* ann = Ann();
    auto walkHalfASecond = [&] {
        const float from = X(ann);
        Press(KeyCode::D);
        Frames(30);
        Release(KeyCode::D);
        Frames(2);
        return X(ann) - from;
    };
    server->SendCallTo(a.number, kAnnView, "UpdateAttributes", {R"([{"Type":5,"value":6}])"});
    ASSERT_TRUE(RunUntil([&] { return ann->Attributes()->AttributeSpeed() == 6; }));
    EXPECT_FLOAT_EQ(ann->Attributes()->MovementSpeed(), 3.2f);
    EXPECT_NEAR(walkHalfASecond(), 3.2f * 0.5f, 0.25f);

    server->SendCallTo(a.number, kAnnView, "OnResetPropertyTransformation",
                       {R"([{"Type":1,"value":11}])"});
    ASSERT_TRUE(RunUntil([&] { return ann->Attributes()->MovementSpeed() == 6; }));
    // The reset plays the transformation's sequence; the fighter walks again after it.
    ASSERT_TRUE(RunUntil([&] { return !ann->OnTransformation; }));
    EXPECT_NEAR(walkHalfASecond(), 6 * 0.5f, 0.3f);
}

// A new fighter's HUD: full health, soul and stamina at their defaults, the energy bar as it was.
TEST_F(OwnerFighterTest, TheHUDsResetKeepsTheEnergyBar) {
    GameplayUI* ui = MakeHUD();
    GameplayHUD* hud = ui->HUDComponent.Get();
    ASSERT_NE(hud, nullptr);
    In(a, [&] {
        hud->OnChangeHealth(0.2f);
        hud->OnChangeEnergy(0.4f);
        hud->OnChangeSoul(5);
        hud->OnChangeStamina(0.3f);
        hud->ResetComponent();
    });
    EXPECT_FLOAT_EQ(hud->healthBar->healthBar_image->FillAmount(), 1);
    EXPECT_FLOAT_EQ(hud->energyBar.image_fill->FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(hud->energy, 0.4f);
    EXPECT_FLOAT_EQ(hud->soulBar.image_fill->FillAmount(), 0);
    EXPECT_FLOAT_EQ(hud->staminaBar.image_fill->FillAmount(), 1);
}

TEST_F(OwnerFighterTest, MeleeNextToACopyFindsItAndTellsTheServer) {
    Create(0.6f);
    CompleteSpawns();
    PlayerInstance* ann = Ann();
    ASSERT_FALSE(In(a, [&] { return ann->ControllerCombat()->MeleeData.empty(); }));
    const float energy = ann->ChargeEnergy;

    Press(KeyCode::P);
    Frames(1);
    Release(KeyCode::P);
    EXPECT_TRUE(ann->OnCombat);
    ASSERT_TRUE(RunUntil([&] { return CallsFromAnn("EnableCollider") > 0; }));
    EXPECT_EQ(server->CallsNamed("EnableCollider").front().args.at(0).String(), "CO1");
    // The hit moment found Bob's copy: the melee's energy.
    ASSERT_TRUE(RunUntil([&] { return !ann->OnCombat; }));
    EXPECT_GT(ann->ChargeEnergy, energy);
}

// On B, Bob stands (his body kinematic) while Ann's copy, kinematic too, swings its hit box at
// him: B reports the hit to the server all the same.
class StandingVictimTest : public OwnerFighterTest {
protected:
    void ExpectBothKinematic() {
        EXPECT_TRUE(In(b, [&] { return Bob()->ControllerRigidbody()->RB()->IsKinematic(); }));
        EXPECT_TRUE(In(b, [&] { return AnnOn(b)->ControllerRigidbody()->RB()->IsKinematic(); }));
    }
    // The attacker id of B's first `method` report, once it arrives.
    int ReportFromB(const char* method) {
        auto first = [&] {
            for (const auto& call : server->CallsNamed(method))
                if (call.client == b.number) return call.args.at(0).Int();
            return 0;
        };
        EXPECT_TRUE(RunUntil([&] { return first() != 0; }));
        return first();
    }
};

TEST_F(StandingVictimTest, ACopysMeleeHitBox) {
    Create(0.6f);
    ExpectBothKinematic();
    server->SendCallTo(b.number, kAnnView, "OnEnableCollider", {std::string("CO1")});
    EXPECT_EQ(ReportFromB("NetworkMeleeDamage"), kAnnId);
    // The blow meets both of Bob's colliders (foot and body) and is still one hit; after the
    // box is off again, the next blow is the second.
    auto reports = [&] {
        size_t n = 0;
        for (const auto& call : server->CallsNamed("NetworkMeleeDamage"))
            n += call.client == b.number;
        return n;
    };
    Frames(30);
    EXPECT_EQ(reports(), 1u);
    server->SendCallTo(b.number, kAnnView, "OnEnableCollider", {std::string("CO2")});
    EXPECT_TRUE(RunUntil([&] { return reports() >= 2; }));
    Frames(30);
    EXPECT_EQ(reports(), 2u);
}

// Ann and Bob in one team: her copy's blow on B passes through him (the other team's blow is the
// hit above).
TEST_F(StandingVictimTest, ATeamMatesBlowIsNoHit) {
    Create(0.6f, true, "T1", "T1");
    server->SendCallTo(b.number, kAnnView, "OnEnableCollider", {std::string("CO1")});
    Frames(30);
    EXPECT_TRUE(server->CallsNamed("NetworkMeleeDamage").empty());
}

TEST_F(OwnerFighterTest, ChargingRaisesEnergyAndATechniqueKeyLaunchesAShot) {
    Create(5);
    CompleteSpawns();
    PlayerInstance* ann = Ann();
    Press(KeyCode::O);
    Frames(60);
    EXPECT_TRUE(ann->Charging);
    EXPECT_NEAR(ann->ChargeEnergy, 1.5f, 0.1f);  // its energy attribute, per second
    // The copies show the aura.
    ASSERT_TRUE(RunUntil([&] { return CallsFromAnn("EnableAura") > 0; }));
    EXPECT_TRUE(server->CallsNamed("EnableAura").front().args.at(0).Bool());
    Release(KeyCode::O);
    Frames(1);
    EXPECT_FALSE(ann->Charging);

    Press(KeyCode::E);  // the technique with id 1
    Frames(1);
    Release(KeyCode::E);
    EXPECT_TRUE(ann->OnTechnique);
    ASSERT_TRUE(RunUntil([&] { return CallsFromAnn("SyncTechnique") > 0; }));
    EXPECT_EQ(server->CallsNamed("SyncTechnique").front().args.at(0).Int(), 101);
    // The shot leaves A's pool once the wind-up ends.
    EXPECT_TRUE(RunUntil(
        [&] { return In(a, [] { return TechniquePooling::instance()->CreatedCount(); }); }));
}

// A knock-back by an impulse of `force` along `offset`, with a 0.5 s cooldown.
DamageProperty Push(const char* animation, platform::Vector2 offset, float force) {
    DamageProperty hit;
    hit.AnimationHash = animation;
    hit.DamageSettings.active = true;
    hit.DamageSettings.offset = offset;
    hit.DamageSettings.forceMode = ForceMode::Impulse;
    hit.DamageSettings.force = force;
    hit.DamageSettings.cooldown = 0.5f;
    return hit;
}

// Z, a test key, hurts the own fighter; in a player's run it does nothing.
TEST_F(OwnerFighterTest, TheHurtTestKeyActsWithTheDeveloperKeysOnly) {
    Create(5);
    PlayerInstance* ann = Ann();
    In(a, [&] { ann->ControllerDamage()->damageProperty = Push("DM1", {1, 1}, 5); });
    Press(KeyCode::Z);
    Frames(5);
    EXPECT_FALSE(ann->OnDamage());
    Release(KeyCode::Z);
    Frames(1);

    In(a, [] { StaticComponents::instance->developerKeys = true; });
    Press(KeyCode::Z);
    Frames(1);
    Release(KeyCode::Z);
    EXPECT_TRUE(ann->OnDamage());
}

// X, a test key, calls the slot's stand companion; in a player's run it does nothing.
TEST_F(OwnerFighterTest, TheStandTestKeyActsWithTheDeveloperKeysOnly) {
    Create(5);
    In(a, [] { HyperSoulInventory::instance->equippedId = 9001; });
    Press(KeyCode::X);
    Frames(2);
    Release(KeyCode::X);
    Frames(1);
    EXPECT_FALSE(Ann()->Configuration()->standEnabled);
    EXPECT_EQ(CallsFromAnn("RequestStand"), 0u);
    In(a, [] { StaticComponents::instance->developerKeys = true; });
    Press(KeyCode::X);
    Frames(2);
    Release(KeyCode::X);
    EXPECT_TRUE(Ann()->Configuration()->standEnabled);
    EXPECT_TRUE(RunUntil([&] { return CallsFromAnn("RequestStand") == 1; }));
}

// Ann dashes and teleports by the keys; on Bob's client her copy shows the dash's aura and
// moves with it, plays her vanishing effect where she stood and snaps to where she reappears.
TEST_F(OwnerFighterTest, AnOwnersDashAndTeleportShowOnTheOtherClientsCopy) {
    for (const char* call : {"EnableDashAura", "SynchronizeAnimation", "Flip"})
        server->Relay(call,
                      std::string(call) == "EnableDashAura" ? call : std::string("On") + call);
    server->Relay("SyncTeleportEffect", "OnSyncTeleportEffect");
    server->Relay("TeleportToPosition", "TeleportToPos");
    for (Client* c : {&a, &b})
        In(*c, [&] {
            GameplayComponents* arena = GameplayComponents::instance.Get();
            arena->GameStyle.allowDash = arena->GameStyle.allowTeleport = true;
            auto* tables = arena->gameObject->AddComponent<GameplayDatabase>();
            tables->teleportPropertyDatabase =
                content->Get<FightersContent>().dashTeleportStyles.teleportProperties;
            arena->GameplayDatabase = tables;
            GameObject::Create("Effect Pooling")->AddComponent<EffectPooling>()->effectDatabase =
                content->Get<TechniquesContent>().effects.effectDatabase;
        });
    Create(8);
    PlayerInstance* ann = Ann();
    OpponentInstance* copy = AnnOn(b);
    auto* replay = In(b, [&] { return copy->GetComponent<OpponentController>(); });
    In(a, [&] { ann->ChargeEnergy = 8; });
    const float start = X(ann);

    Press(KeyCode::D);
    Frames(1);
    Press(KeyCode::L);
    Frames(1);
    Release(KeyCode::L);
    Release(KeyCode::D);
    ASSERT_TRUE(ann->OnDash());
    ASSERT_TRUE(RunUntil([&] { return replay->auraDashEnabled; }));
    ASSERT_TRUE(RunUntil([&] { return !ann->OnDash(); }));
    const float dashedTo = X(ann);
    EXPECT_GT(dashedTo - start, 4) << "a second at 1.8 times the walking speed";
    ASSERT_TRUE(RunUntil([&] { return !replay->auraDashEnabled; }));
    ASSERT_TRUE(RunUntil([&] { return std::abs(X(copy) - dashedTo) < 0.1f; }))
        << "the copy follows the dash: " << X(copy) << " for " << dashedTo;

    // Free again once the dash's lock has run; then block and a direction teleport her.
    ASSERT_TRUE(RunUntil([&] { return !ann->BlockAdditionalInput; }));
    Frames(5);
    Press(KeyCode::S);
    Frames(1);
    Press(KeyCode::D);
    Frames(1);
    Release(KeyCode::D);
    Release(KeyCode::S);
    ASSERT_TRUE(ann->OnTeleport());
    const float vanishedAt = X(ann);
    ASSERT_TRUE(RunUntil([&] {
        return In(b, [&] {
            for (const auto& handle : EffectPooling::instance()->objectData)
                if (EffectConfiguration* effect = handle.Get();
                    effect && effect->Enable() &&
                    std::abs(effect->transform->Position().x - vanishedAt) < 0.2f)
                    return true;
            return false;
        });
    })) << "the vanishing effect where she stood";
    ASSERT_TRUE(RunUntil([&] { return !ann->OnTeleport(); }));
    const float reappearedAt = X(ann);
    EXPECT_NEAR(reappearedAt - vanishedAt, 1.5f, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return std::abs(X(copy) - reappearedAt) < 0.05f; }));
    // The copy replays; it sends nothing of its own.
    for (const auto& call : server->Calls()) {
        if (call.viewId != kAnnView) continue;
        EXPECT_EQ(call.client, a.number) << call.method << " came from Bob's client";
    }
}

// A knock-back ends on the floor: the fighter stays hurt a moment after landing, then stands.
TEST_F(OwnerFighterTest, AKnockBackEndsShortlyAfterTheLanding) {
    Create(5);
    PlayerInstance* ann = Ann();
    In(a, [&] { ann->ControllerDamage()->Damage(Push("DM1", {1, 1}, 5)); });
    Frames(5);
    ASSERT_FALSE(ann->Grounded);
    EXPECT_TRUE(ann->OnDamage());
    ASSERT_TRUE(RunUntil([&] { return ann->Grounded; }));
    EXPECT_TRUE(ann->OnDamage()) << "still hurt on the floor";
    Frames(12);  // 0.2 s
    EXPECT_TRUE(ann->OnDamage());
    Frames(12);
    EXPECT_FALSE(ann->OnDamage());
    EXPECT_FALSE(ann->OnDamageEffect());
    const float x = X(ann);
    Frames(10);
    EXPECT_FLOAT_EQ(X(ann), x);
}

// The sample third combo step barely lifts the fighter: the push ends like a landing all the same.
TEST_F(OwnerFighterTest, APushThatDoesNotLiftTheFighterEndsItsHurtToo) {
    Create(5);
    PlayerInstance* ann = Ann();
    In(a, [&] { ann->ControllerDamage()->Damage(Push("H", {1, 0.5f}, 3)); });
    Frames(2);
    EXPECT_TRUE(ann->OnDamage());
    for (int i = 0; i < 180 && ann->OnDamage(); ++i) Frames(1);
    EXPECT_FALSE(ann->OnDamage()) << "hurt for good";
    EXPECT_FALSE(ann->OnDamageEffect());
}

TEST_F(OwnerFighterTest, SetUpStepsAndTheCopysTemplateFollowTheValues) {
    auto* bridge = In(a, [] { return GameObject::Create("buttons")->AddComponent<GlobalInput>(); });
    In(a, [&] { bridge->Initialize(); });
    Create(5, false);
    PlayerInstance* ann = Ann();
    EXPECT_EQ(In(a, [&] { return bridge->Instance(); }), ann);
    EXPECT_TRUE(ann->ControllerDeath()->useDeathEffect);

    OpponentInstance* copy = AnnOn(b);
    OpponentController* controller = copy->_controller;
    EXPECT_EQ(controller->Race, Race::Human);
    EXPECT_NE(controller->Attributes()->RaceObject(), nullptr);
    BoxCollider2D* hitBox = controller->damageCollider.Get();
    ASSERT_NE(hitBox, nullptr);
    EXPECT_FALSE(hitBox->Enabled());
    EXPECT_EQ(copy->gameObject->Layer(), LayerNumber(Layer::Copy));

    server->SendCallToAll(kAnnView, "OnSpawnComplete", {true});
    ASSERT_TRUE(RunUntil([&] { return copy->gameObject->Layer() == LayerNumber(Layer::T1); }));
    EXPECT_EQ(hitBox->gameObject->Layer(), LayerNumber(Layer::T1));
    ASSERT_TRUE(RunUntil([&] { return ann->gameObject->Layer() == LayerNumber(Layer::T1); }));
    EXPECT_TRUE(ann->CombatLayer() & LayerBit(Layer::T2));
}

TEST_F(OwnerFighterTest, TheHUDButtonsCarryTheFightersTechniquesAndCastLikeTheKeys) {
    GameplayUI* ui = MakeHUD();
    Create(5);
    PlayerInstance* ann = Ann();
    GlobalInput* bridge = In(a, [] { return GlobalInput::instance.Get(); });
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->gameObject, ui->gameplayWindow.Get()) << "the HUD's bridge is in use";
    EXPECT_EQ(In(a, [&] { return bridge->Instance(); }), ann);

    ASSERT_EQ(ui->techniqueButtons.size(), 5u);
    InputTechnique* first = ui->techniqueButtons[0].Get();
    EXPECT_TRUE(first->Initialized());
    EXPECT_EQ(first->techniqueId, 1);
    EXPECT_TRUE(first->technique_button->interactable);
    EXPECT_FALSE(first->index_text->gameObject->ActiveSelf());
    for (size_t slot = 1; slot < ui->techniqueButtons.size(); ++slot) {
        InputTechnique* empty = ui->techniqueButtons[slot].Get();
        EXPECT_FALSE(empty->Initialized()) << slot;
        EXPECT_FALSE(empty->technique_button->interactable) << slot;
        EXPECT_EQ(empty->index_text->text, std::to_string(slot + 1));
        // Nothing to press: the player's touch does nothing.
        EXPECT_FALSE(In(a, [&] { return UI::Press(empty->gameObject); }));
    }

    // The charge control holds like its key.
    GameObject* charge = In(a, [] { return UI::Find("Gameplay UI/Gameplay Window/Charge"); });
    ASSERT_NE(charge, nullptr);
    Hold(charge);
    Frames(60);
    EXPECT_TRUE(ann->Charging);
    EXPECT_NEAR(ann->ChargeEnergy, 1.5f, 0.1f);
    LetGo(charge);
    Frames(1);
    EXPECT_FALSE(ann->Charging);

    Hold(first->gameObject);
    Frames(1);
    LetGo(first->gameObject);
    EXPECT_TRUE(ann->OnTechnique);
    ASSERT_TRUE(RunUntil([&] { return CallsFromAnn("SyncTechnique") > 0; }));
    EXPECT_EQ(server->CallsNamed("SyncTechnique").front().args.at(0).Int(), 101);
}

TEST_F(OwnerFighterTest, AHitLowersTheHealthBarAtOnceAndTheDamageBarAfterItsDelay) {
    GameplayUI* ui = MakeHUD();
    Create(5);
    DynamicBar* bar = ui->HUDComponent->healthBar.Get();
    Image* health = bar->healthBar_image.Get();
    Image* damage = bar->damageBar_image.Get();
    ASSERT_FLOAT_EQ(health->FillAmount(), 1);

    server->SendCallToAll(kAnnView, "OnDamage", {0.3f, kBobId});
    ASSERT_TRUE(RunUntil([&] { return health->FillAmount() < 1; }));
    const float shown = health->FillAmount();
    EXPECT_FLOAT_EQ(shown, In(a, [&] { return ui->HUDComponent->health; }));
    EXPECT_FLOAT_EQ(damage->FillAmount(), 1);
    Frames(static_cast<int>(bar->damageEffectStartTime * 60) / 2);
    EXPECT_FLOAT_EQ(damage->FillAmount(), 1) << "the damage bar waits";
    Frames(
        static_cast<int>((bar->damageEffectStartTime + (1 - shown) / bar->damageEffectSpeed) * 60) +
        10);
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_NEAR(damage->FillAmount(), shown, bar->damageEffectSpeed / 60 + 1e-4f);
}

TEST_F(OwnerFighterTest, AMeleeHitShowsTheComboCounterUntilItFades) {
    GameplayUI* ui = MakeHUD();
    Create(0.6f);
    Text* combo = ui->combo_text.Get();
    EXPECT_FALSE(combo->gameObject->ActiveSelf());
    Press(KeyCode::P);
    Frames(1);
    Release(KeyCode::P);
    ASSERT_TRUE(RunUntil([&] { return ui->ComboCount() > 0; }));
    EXPECT_EQ(ui->ComboCount(), 1);
    EXPECT_TRUE(combo->gameObject->ActiveSelf());
    EXPECT_EQ(combo->text, "<size=18> Combo </size> <size=20>1!</size>");
    Frames(static_cast<int>((ui->comboShowTime + ui->comboFadeTime) * 60) + 5);
    EXPECT_FALSE(combo->gameObject->ActiveSelf());
    EXPECT_EQ(ui->ComboCount(), 0);
}

}  // namespace
