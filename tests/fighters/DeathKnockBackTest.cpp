#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerDamage.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerFly.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerJump.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/FightersContent.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayHUD.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "techniques/ControllerTechnique.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniquePooling.h"
#include "techniques/TechniquesContent.h"
#include "tests/fighters/LocalFighter.h"
#include "tests/support/GameTest.h"

using platform::GameObject;
using testing_support::GameTest;
using testing_support::LocalFighter;

namespace {

constexpr double kFrame = 0.02;
constexpr int kKiller = 7;

// The local fighter with every part death and a hit reach, in an arena with its scheduler, its
// shot pool, its control window and the sample techniques equipped.
class DeathKnockBackTest : public GameTest {
protected:
    DeathKnockBackTest() {
        LoadScene("Main");
        GameObject* arena = GameObject::Create("arena");
        arenaScheduler = arena->AddComponent<ControllerUpdate>();
        auto* components = arena->AddComponent<GameplayComponents>();
        components->Update = arenaScheduler;
        auto* configuration = arena->AddComponent<GameplayConfiguration>();
        components->arenaConfig = configuration;
        window = GameObject::Create("control window");
        configuration->gameplayWindow = window;
        pool = GameObject::Create("techniques")->AddComponent<TechniquePooling>();
        pool->specialObjectData = TechniquePooling::DefaultTemplates();

        MakeFighter();
    }

    // A new fighter in place of the last one.
    void MakeFighter() {
        if (f) {
            f.reset();
            engine().Tick(kFrame);
        }
        f = std::make_unique<LocalFighter>();
        f->AddFightParts(
            content->Get<FightersContent>().comboDatabases.at("SampleCombos")->database);
        const auto& techniques =
            *content->Get<TechniquesContent>().techniqueSettings.at("HumanTechniques");
        // The sample beam, its shot kept for the whole cast.
        std::vector<Technique> beam = techniques.GetTechniqueProperty(4)->Data;
        auto kept = std::make_shared<TechniqueSettings>(*beam.front().Settings);
        kept->communSettings.saveInstance = true;
        beam.front().Settings = kept;
        f->attributes->techniqueData.emplace_back(beam, 0, 4, std::vector<ColorObject>{},
                                                  std::vector<int>{1, 2}, 0, -1);
        f->attributes->attributeData[2].value = 2;  // energy per second while charging
        f->attributes->movementSpeed = 3;
        f->attributes->FlySpeed = 2;
        f->fighter->ChargeEnergy = 10;
        f->fighter->Grounded = true;
    }

    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine().Tick(kFrame);
    }
    size_t ShotsOut() const {
        size_t n = 0;
        for (const auto& kind : pool->instantiatedList)
            for (TechniqueComponent* shot : kind.data) n += shot->enable;
        return n;
    }
    ControllerUpdate& Scheduler() const { return *f->fighter->ControllerUpdate(); }
    platform::Rigidbody2D& Body() const { return *f->fighter->ControllerRigidbody()->RB(); }

    ControllerUpdate* arenaScheduler = nullptr;
    TechniquePooling* pool = nullptr;
    GameObject* window = nullptr;
    std::unique_ptr<LocalFighter> f;
};

DamageProperty KnockBack() {
    DamageProperty p;
    p.AnimationHash = "DM1";
    p.DamageSettings.active = true;
    p.DamageSettings.offset = {1, 1};
    p.DamageSettings.forceMode = ForceMode::Impulse;
    p.DamageSettings.force = 5;
    p.DamageSettings.cooldown = 0.5f;
    return p;
}

// Whatever the fighter was doing, its death leaves it still and frozen, with nothing of that
// action left running: no wait, no entry on its own or the arena's per-frame lists, no shot kept
// for its cast. (A shot that is not kept flies on to its own end, as after any cast.)
TEST_F(DeathKnockBackTest, ADeathMidActionLeavesNothingRunning) {
    struct Case {
        const char* name;
        std::function<void()> start;
        // The action is under way.
        std::function<bool()> running;
    };
    const std::vector<Case> cases = {
        {"walk", [&] { f->movement->DoMovement(1, false); },
         [&] { return f->Walking() == 1 && Body().Velocity().x > 0; }},
        {"jump", [&] { f->jump->OnJump(); }, [&] { return Body().Velocity().y > 0; }},
        {"flight", [&] { f->fighter->ControllerFly()->RequestFly(); },
         [&] { return f->fighter->fly && Body().Velocity().y > 0; }},
        {"combo", [&] { f->combat->DoCombat(); }, [&] { return f->fighter->OnCombat; }},
        {"charge", [&] { f->charging->Charge(); }, [&] { return f->fighter->Charging; }},
        {"cast", [&] { f->casting->RequestTechnique(4); },
         [&] { return ShotsOut() > 0 && f->charging->automaticChargingRegistred; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFighter();
        const size_t waitsBefore = engine().Waits().PendingCount();
        window->SetActive(true);
        c.start();
        int frames = 0;
        while (!c.running() && frames++ < 200) engine().Tick(kFrame);
        ASSERT_TRUE(c.running());

        f->death->ExternalDeath(kKiller);
        EXPECT_TRUE(f->fighter->Dead);
        EXPECT_TRUE(Body().IsKinematic());
        EXPECT_EQ(Body().Velocity().x, 0);
        EXPECT_EQ(Body().Velocity().y, 0);
        EXPECT_FALSE(f->jump->Enabled());
        EXPECT_FALSE(window->ActiveSelf());
        EXPECT_EQ(ShotsOut(), 0u);
        // The report waits its 1.2 s; after it nothing of the fighter is left waiting.
        Run(1.3);
        EXPECT_EQ(engine().Waits().PendingCount(), waitsBefore);
        EXPECT_TRUE(Scheduler().updateData.empty());
        EXPECT_TRUE(Scheduler().fixedData.empty());
        EXPECT_TRUE(Scheduler().lateData.empty());
        EXPECT_TRUE(arenaScheduler->updateData.empty());
        EXPECT_EQ(f->Walking(), 0);
        EXPECT_FALSE(f->fighter->fly);
        EXPECT_FALSE(f->fighter->OnCombat);
        EXPECT_FALSE(f->fighter->Charging);
        EXPECT_FALSE(f->charging->AuraEnabled());
        EXPECT_EQ(ShotsOut(), 0u);
        EXPECT_EQ(Body().Velocity().y, 0);
    }
}

// A knock-back ends walking and charging at once; pressed against something the jump probe
// touches the fighter takes no impulse and, once the cooldown is over, walks on with the input
// still held.
TEST_F(DeathKnockBackTest, AKnockBackStopsWalkingAndChargingAndPushesUnlessPressed) {
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed against a box" : "free");
        MakeFighter();
        GameObject* box = nullptr;
        GameObject* floor = nullptr;
        if (pressed) {
            // The fighter stands on a floor under a box that its head probe reaches, clear of its
            // body: the box's bottom at the probe's centre, which sits over the head.
            floor = GameObject::Create("floor");
            floor->transform.SetPosition({0, -0.5f, 0});
            floor->AddComponent<platform::BoxCollider2D>()->SetSize({8, 1});
            const platform::Vector3 probe = f->jump->jumpSettings.raycastObject->Position();
            box = GameObject::Create("box");
            box->transform.SetPosition({probe.x, probe.y + 0.2f, 0});
            box->AddComponent<platform::BoxCollider2D>()->SetSize({0.4f, 0.4f});
        }
        f->charging->Charge();
        f->fighter->RightButtonPressed = true;
        f->movement->DoMovement(1, false);
        Run(0.1);
        ASSERT_EQ(f->Walking(), 1);
        ASSERT_TRUE(f->fighter->Charging);
        f->Take();

        f->damage->Damage(KnockBack());
        EXPECT_TRUE(f->fighter->OnDamage());
        EXPECT_EQ(f->Walking(), 0);
        EXPECT_FALSE(f->fighter->Charging);
        EXPECT_FALSE(f->charging->AuraEnabled());
        EXPECT_TRUE(f->Called("EnableAura 0"));
        const float energy = f->fighter->ChargeEnergy;
        engine().Tick(kFrame);
        if (!pressed) {
            // Facing right: pushed left and up, (-1, 1) x 5 at once, less a step of gravity.
            EXPECT_FALSE(Body().IsKinematic());
            EXPECT_NEAR(Body().Velocity().x, -5, 1e-4);
            EXPECT_NEAR(Body().Velocity().y, 5 - 9.81 * Body().GravityScale() * kFrame, 1e-3);
        } else {
            EXPECT_NEAR(Body().Velocity().x, 0, 1e-4);
            Run(0.5);
            EXPECT_FALSE(f->fighter->OnDamage());
            EXPECT_EQ(f->Walking(), 1) << "walks on with the held input";
            GameObject::Destroy(box);
            GameObject::Destroy(floor);
        }
        EXPECT_FLOAT_EQ(f->fighter->ChargeEnergy, energy);
    }
}

// The match HUD shows the local fighter's life as the server lowers it.
TEST_F(DeathKnockBackTest, TheHUDHealthBarFollowsTheLocalFightersLife) {
    GameplayHUD* hud = GameplayHUD::instance.Get();
    ASSERT_NE(hud, nullptr);
    f->health->ExecuteDamage(0.3f, kKiller);
    EXPECT_FLOAT_EQ(hud->health, 0.7f);
    f->health->ExternalIncrease(0.1f);
    EXPECT_FLOAT_EQ(hud->health, 0.8f);
    f->health->OverrideLife(0.25f);
    EXPECT_FLOAT_EQ(hud->health, 0.25f);
}

}  // namespace
