// The local fighter's dash, teleport and pipe effects, and the on-screen joystick, on the shipped
// fighter template in the sample arena, entered the way the game enters it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCollider.h"
#include "fighters/ControllerDash.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerStamina.h"
#include "fighters/ControllerTeleport.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/Joystick.h"
#include "fighters/JoystickController.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayUI.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Waits.h"
#include "platform/input/Input.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "techniques/EffectPooling.h"
#include "tests/support/ArenaFighter.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/UnconnectedSeams.h"
#include "ui/FlexibleWindow.h"
#include "world/DelegateHandler.h"
#include "world/MapController.h"

using namespace platform;
using testing_support::LoopbackGameServer;

namespace {

// The sample human (vocation 1: the dash with its aura on the ground and in the air and its
// reverse, the teleport with both effects and animations), with every movement ability.
testing_support::FighterValues Ann() {
    testing_support::FighterValues values;
    values.abilities =
        R"({"jumpData":[8,6],"canClimb":false,"canDash":true,"canTeleport":true,"canFly":false,)"
        R"("canExtraJump":false})";
    return values;
}
NetArgs FighterValues() {
    return Ann().Args();
}

// Another player's fighter.
NetArgs CopyValues() {
    testing_support::FighterValues values = Ann();
    values.name = "Bob";
    values.id = 8;
    return values.Args();
}

class FighterMovesTest : public testing_support::ArenaFighterTest {
public:
    void SetUp() override {
        EnterArena(FighterValues());
        if (HasFatalFailure()) return;
        ui = GameplayComponents::instance->MatchUI.Get();
        dash = fighter->ControllerDash();
        teleport = fighter->ControllerTeleport();
        ASSERT_TRUE(ui && dash && teleport);
    }

    // Every empty seam the play reached waits for a part on the list.
    void TearDown() override {
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(LogText()));
    }

    PlayerInstance* Fighter() const { return OwnFighter(ownView); }
    static GameObject* Control(const std::string& name) {
        return UI::Find("Gameplay UI/Gameplay Window/" + name);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Tick();
    }
    Vector2 At() const { return fighter->transform->Position().XY(); }
    // The fighter standing still at x on whatever is below, facing that way, with those gauges,
    // free of every lock; the server's records emptied.
    void Stand(float x, int facing, float energy = 5, float stamina = 1, float y = 0.05f) {
        ASSERT_TRUE(engine().RunUntil(
            [&] {
                return !fighter->BlockAdditionalInput && !fighter->OnDash() &&
                       !fighter->OnTeleport() && !dash->CooldownRunning() &&
                       !teleport->CooldownRunning();
            },
            5));
        fighter->ControllerRigidbody()->ForceKinemactic();
        fighter->transform->SetPosition({x, y, 0});
        fighter->ControllerRigidbody()->SetKinematic(false);
        fighter->ControllerTransform()->Flip(facing);
        ASSERT_TRUE(engine().RunUntil([&] { return fighter->Grounded; }, 3));
        Frames(5);
        fighter->ChargeEnergy = energy;
        fighter->ControllerStamina()->currentStamina = stamina;
        server->ClearRecords();
    }
    // A solid box of the map's ground layer, lower left corner at (x, y).
    void Block(float x, float y, float width, float height) {
        GameObject* box = GameObject::Create("Test Block");
        box->SetTag("Ground");
        box->transform.SetPosition({x + width / 2, y + height / 2, 0});
        box->AddComponent<BoxCollider2D>()->SetSize({width, height});
    }
    std::vector<std::string> Sent(const char* method) const {
        std::vector<std::string> texts;
        for (const auto& call : server->CallsNamed(method))
            if (call.viewId == ownView) {
                std::string text;
                for (const NetValue& value : call.args)
                    text += (text.empty() ? "" : ",") + DescribeValue(value);
                texts.push_back(text);
            }
        return texts;
    }
    static const char* Side(int direction) { return direction > 0 ? "Right" : "Left"; }
    // Holds the direction (and block), presses `control` if any, lets go at once.
    void Press(int direction, const char* control) {
        ASSERT_TRUE(UI::Press(Control(Side(direction))));
        if (control) {
            ASSERT_TRUE(UI::Click(Control(control)));
        }
        ASSERT_TRUE(UI::Release(Control(Side(direction))));
    }
    // Block held, then a direction: through the keys, since a pointer holds one control.
    void TeleportBy(int direction) {
        const KeyCode side = direction > 0 ? KeyCode::D : KeyCode::A;
        Input::PressKey(KeyCode::S);
        engine().Tick();
        Input::PressKey(side);
        engine().Tick();
        Input::ReleaseKey(side);
        Input::ReleaseKey(KeyCode::S);
    }
    // What the server has received by now, once the calls in flight have come.
    std::vector<std::string> Received(const char* method, size_t count) {
        engine().RunUntil([&] { return Sent(method).size() >= count; }, 1);
        return Sent(method);
    }
    int TimersOf(const CooldownConfig& timer) const {
        int count = 0;
        for (const auto& entry : fighter->ControllerUpdate()->cooldownList)
            count += entry.target == &timer;
        return count;
    }

    uint32_t ownView = kOwnView;
    GameplayUI* ui = nullptr;
    ControllerDash* dash = nullptr;
    ControllerTeleport* teleport = nullptr;
};

// ---- dash ---------------------------------------------------------------------------------------

TEST_F(FighterMovesTest, DashesOnTheGroundAndInTheAirByTheirGauges) {
    const float speed = fighter->Attributes()->AttributeSpeed() * ControllerDash::kSpeedFactor;
    struct Case {
        const char* name;
        bool air;
        int direction;
        float startX, energy, stamina;
        bool dashes;
        // Where the dash ends; NAN: its second at full speed, a sixth less in the air (its drag
        // of 10 takes that off each 0.02 s step's speed).
        float endX;
        float energyAfter, staminaAfter;
    };
    const Case cases[] = {
        {"on the ground, right", false, 1, -16, 5, 1, true, NAN, 4, 1},
        {"on the ground, left", false, -1, -12, 5, 1, true, NAN, 4, 1},
        // The brick column's face is at x -7; the body is 0.25 wide each side.
        {"on the ground into a wall", false, 1, -9, 5, 1, true, -7.25f, 4, 1},
        {"in the air: stamina too", true, 1, -16, 5, 1, true, NAN, 4, 0.7f},
        {"in the air short of stamina", true, 1, -16, 5, 0.25f, false, NAN, 5, 0.25f},
        {"short of energy", false, 1, -16, 0.5f, 1, false, NAN, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stand(c.startX, c.direction, c.energy, c.stamina);
        if (c.air) {
            ASSERT_TRUE(UI::Click(Control("Jump")));
            ASSERT_TRUE(engine().RunUntil([&] { return !fighter->Grounded; }, 1));
            Frames(3);
        }
        const Vector2 start = At();
        Press(c.direction, "Auxiliar");
        EXPECT_EQ(fighter->OnDash(), c.dashes);
        if (!c.dashes) {
            EXPECT_FLOAT_EQ(fighter->ChargeEnergy, c.energy);
            EXPECT_TRUE(Sent("EnableDashAura").empty());
            EXPECT_FALSE(fighter->BlockAdditionalInput);
            Frames(2);
            continue;
        }
        EXPECT_FLOAT_EQ(fighter->ChargeEnergy, c.energyAfter);
        EXPECT_NEAR(fighter->ControllerStamina()->currentStamina, c.staminaAfter, 1e-4f);
        // One second at 1.8 times the walking speed, level in the air.
        double lasted = 0;
        float lowest = start.y, highest = start.y;
        while (fighter->OnDash() && lasted < 3) {
            engine().Tick();
            lasted += Engine::kDefaultFrameTime;
            if (fighter->OnDash()) {
                lowest = std::min(lowest, At().y);
                highest = std::max(highest, At().y);
            }
        }
        EXPECT_NEAR(lasted, ControllerDash::kDashSeconds, 0.05);
        const float reach = c.air ? speed / 1.2f : speed;
        const float expectedX =
            std::isnan(c.endX) ? start.x + static_cast<float>(c.direction) * reach : c.endX;
        // Within the physics steps of a frame or two at the ends.
        EXPECT_NEAR(At().x, expectedX, 0.3f);
        if (c.air) {
            EXPECT_LT(highest - lowest, 0.05f) << "no gravity while dashing in the air";
        }
        EXPECT_EQ(Received("EnableDashAura", 2), (std::vector<std::string>{"true", "false"}));
        if (c.air) {
            std::vector<std::string> animations = Sent("SynchronizeAnimation");
            EXPECT_NE(std::find(animations.begin(), animations.end(), "\"DA2\""), animations.end());
        }
        // The lock runs from the dash's end for the timer's cooldown / frequency (1 s).
        EXPECT_TRUE(fighter->BlockAdditionalInput);
        EXPECT_FALSE(ui->AdditionalUnlocked());
    }
}

TEST_F(FighterMovesTest, APushTheOtherWayTurnsTheDashBackAndTheLockEndsWithItsTimer) {
    Stand(-12, 1);
    Press(1, "Auxiliar");
    ASSERT_TRUE(fighter->OnDash());
    Frames(10);
    const float turned = At().x;
    // The left button against the dash: a reverse dash, still facing right, its aura off.
    ASSERT_TRUE(UI::Press(Control("Left")));
    EXPECT_TRUE(fighter->OnDashReverse());
    Frames(10);
    EXPECT_LT(At().x, turned);
    EXPECT_EQ(fighter->ControllerTransform()->Direction(), 1);
    EXPECT_EQ(Received("EnableDashAura", 2), (std::vector<std::string>{"true", "false"}));
    // A further push ends it at once; the held button then walks.
    ASSERT_TRUE(UI::Release(Control("Left")));
    ASSERT_TRUE(UI::Press(Control("Right")));
    EXPECT_FALSE(fighter->OnDash());
    ASSERT_TRUE(UI::Release(Control("Right")));

    // Locked: the button does nothing until the timer has run (1 s), then dashes again.
    Frames(25);
    fighter->ChargeEnergy = 5;
    Press(1, "Auxiliar");
    EXPECT_FALSE(fighter->OnDash());
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->BlockAdditionalInput; }, 2));
    EXPECT_TRUE(ui->AdditionalUnlocked());
    EXPECT_EQ(TimersOf(dash->cooldown), 0);
    Press(1, "Auxiliar");
    EXPECT_TRUE(fighter->OnDash());
}

// A dash or teleport mission counts what the fighter tries: a dash attempt on the ground (1) or
// in the air (2) even when it is refused, a push against a running dash (3), each teleport (1).
TEST_F(FighterMovesTest, MissionsHearOfDashesAndTeleportsWhileTheirFlagsAreOn) {
    std::vector<std::string> heard;
    DelegateHandler* hub = DelegateHandler::Current();
    hub->onDashDelegate.Add([&](int value) { heard.push_back("dash " + std::to_string(value)); });
    hub->onTeleportDelegate.Add(
        [&](int value) { heard.push_back("teleport " + std::to_string(value)); });
    Stand(-12, 1, 5);
    Press(1, "Auxiliar");
    ASSERT_TRUE(fighter->OnDash());
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnDash(); }, 2));
    EXPECT_TRUE(heard.empty()) << "no mission, no events";

    dash->EnableDashEvent(true);
    teleport->EnableEvent(true);
    Stand(-12, 1, 0);  // no energy: refused, still heard
    Press(1, "Auxiliar");
    EXPECT_FALSE(fighter->OnDash());
    Stand(-12, 1, 5);
    Press(1, "Auxiliar");
    ASSERT_TRUE(UI::Press(Control("Left")));
    ASSERT_TRUE(UI::Release(Control("Left")));
    Stand(-12, 1, 5);
    TeleportBy(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"dash 1", "dash 1", "dash 3", "teleport 1"}));
    DelegateHandler::Clear();
}

// ---- teleport -----------------------------------------------------------------------------------

TEST_F(FighterMovesTest, TeleportsLandWhereTheProbesFindRoom) {
    struct Case {
        const char* name;
        std::function<void(FighterMovesTest&)> around;
        float startX, startY;
        int direction;
        float stamina;
        bool teleports;
        Vector2 target;
        // In the air over a pit: it falls after the arrival.
        bool falls;
    };
    // clang-format off
    const Case cases[] = {
        {"the ground ahead, right", nullptr, -12, 0.05f, 1, 1, true, {-10.5f, 0}, false},
        {"the ground ahead, left", nullptr, -12, 0.05f, -1, 1, true, {-13.5f, 0}, false},
        // The brick column (x -7 to -6, 2 high) blocks the diagonal: the floor 0.21 short of it.
        {"a wall too high to pass", nullptr, -8, 0.05f, 1, 1, true, {-7.21f, 0.05f}, false},
        {"a wall too high to pass, from its right", nullptr, -5, 0.05f, -1, 1, true,
         {-5.79f, 0.05f}, false},
        // A low block the diagonal clears: onto its top.
        {"over a low block",
         [](FighterMovesTest& t) { t.Block(-10, 0, 0.5f, 0.5f); },
         -11, 0.05f, 1, 1, true, {-11 + 1.5f * std::sqrt(0.5f), 0.55f}, false},
        // A wall 0.1 beyond the landing: 0.15 further back, away from it.
        {"over a low block with a wall beyond it, left",
         [](FighterMovesTest& t) {
             t.Block(-14, 0, 0.5f, 0.5f);
             t.Block(-14.5f, 0, 0.84f, 3);
         },
         -12.5f, 0.05f, -1, 1, true, {-12.5f - 1.5f * std::sqrt(0.5f) + 0.15f, 0.55f}, false},
        {"short of stamina", nullptr, -12, 0.05f, 1, 0.25f, false, {}, false},
        // A ledge high above everything: nothing below the landing within reach.
        {"no floor to land on",
         [](FighterMovesTest& t) { t.Block(-1, 29.5f, 2, 0.5f); },
         0.5f, 30.05f, 1, 1, false, {}, false},
        // The pit (x 6 to 8) over the "Death" floor: in the air at the probe's height, falling.
        // Last: the fall is the fighter's end.
        {"over the pit", nullptr, 4.8f, 0.05f, 1, 1, true, {6.3f, 0.25f}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.around) {
            c.around(*this);
        }
        engine().Tick();
        Stand(c.startX, c.direction, 5, c.stamina, c.startY);
        const Vector2 start = At();
        TeleportBy(c.direction);
        EXPECT_EQ(fighter->OnTeleport(), c.teleports);
        if (!c.teleports) {
            // Nothing changed and nothing is owed; the fighter is free at once.
            EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 5);
            EXPECT_FLOAT_EQ(fighter->ControllerStamina()->currentStamina, c.stamina);
            EXPECT_FALSE(fighter->BlockAdditionalInput);
            Frames(30);
            EXPECT_NEAR(At().x, start.x, 1e-3f);
            EXPECT_TRUE(Sent("SyncTeleportEffect").empty());
            EXPECT_TRUE(Sent("TeleportToPosition").empty());
            continue;
        }
        // Vanished: locked, on the teleport layer, its cost paid.
        EXPECT_TRUE(fighter->BlockAdditionalInput);
        EXPECT_EQ(fighter->gameObject->Layer(), ControllerTeleport::kTeleportLayer);
        EXPECT_FLOAT_EQ(fighter->ChargeEnergy, 3);
        EXPECT_NEAR(fighter->ControllerStamina()->currentStamina, c.stamina - 0.3f, 1e-4f);
        EXPECT_EQ(Received("SyncTeleportEffect", 1), (std::vector<std::string>{"1,true"}));
        double lasted = 0;
        while (fighter->OnTeleport() && lasted < 2) {
            engine().Tick();
            lasted += Engine::kDefaultFrameTime;
        }
        // 0.25 s away, then the exit animation's 0.35 s.
        EXPECT_NEAR(lasted, 0.6, 0.05);
        Received("TeleportToPosition", 1);
        auto arrivals = server->CallsNamed("TeleportToPosition");
        ASSERT_EQ(arrivals.size(), 1u);
        const Vector2 sent = arrivals[0].args.at(0).Vec2();
        EXPECT_NEAR(sent.x, c.target.x, 1e-3f);
        // (The standing fighter's feet may sink into the floor by a few thousandths.)
        EXPECT_NEAR(sent.y, c.target.y, 0.01f);
        EXPECT_FALSE(fighter->BlockAdditionalInput);
        EXPECT_EQ(fighter->gameObject->Layer(), 10);
        if (c.falls) {
            Frames(15);
            EXPECT_LT(At().y, c.target.y - 0.2f) << "over the pit the fighter falls";
            // Its death ends no dash, for none ran: nothing about the dash's aura goes out.
            ASSERT_TRUE(engine().RunUntil([&] { return fighter->Dead; }, 3));
            EXPECT_TRUE(Received("EnableDashAura", 1).empty());
            EXPECT_EQ(TimersOf(dash->cooldown), 0);
        } else {
            EXPECT_NEAR(At().x, c.target.x, 0.05f);
        }
    }
}

// A second teleport soon after the first finds its timer still running: it is not added again,
// so it keeps its pace and does not end the lock of a dash that follows.
TEST_F(FighterMovesTest, ATeleportsTimerNeitherDoublesNorEndsALaterDashsLock) {
    Stand(-12, 1);
    TeleportBy(1);
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTeleport(); }, 2));
    fighter->ChargeEnergy = 5;
    TeleportBy(1);
    ASSERT_TRUE(fighter->OnTeleport());
    EXPECT_EQ(TimersOf(teleport->cooldown), 1);
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTeleport(); }, 2));
    fighter->ChargeEnergy = 5;
    Press(1, "Auxiliar");
    ASSERT_TRUE(fighter->OnDash());
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnDash(); }, 2));
    // The dash's own second of lock.
    const double dashEnded = engine().Time();
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->BlockAdditionalInput; }, 3));
    EXPECT_NEAR(engine().Time() - dashEnded, 1.0, 0.05);
    EXPECT_EQ(TimersOf(teleport->cooldown), 0);
}

// ---- pipes --------------------------------------------------------------------------------------

TEST_F(FighterMovesTest, APipeTeleportSinksAsksTheServerAndRisesAtTheFarEnd) {
    Stand(-12, 1);
    PlayerConfiguration* configuration = fighter->Configuration();
    const Vector2 start = At();
    configuration->PipeTeleportEffect({10, -2}, nullptr);
    EXPECT_TRUE(fighter->OnCustomEffect);
    // Busy: no command acts, and the fighter meets nothing.
    ASSERT_TRUE(UI::Click(Control("Jump")));
    Frames(60);
    EXPECT_FALSE(fighter->OnJump());
    EXPECT_NEAR(At().y, start.y - 1, 0.05f) << "a unit a second";
    for (const auto& collider : fighter->ControllerCollider()->colliders)
        EXPECT_FALSE(collider->Enabled());
    ASSERT_TRUE(engine().RunUntil([&] { return !Sent("PipeTeleport").empty(); }, 3));
    EXPECT_EQ(Sent("PipeTeleport"), (std::vector<std::string>{"(10, -2)"}));
    // An arrival nobody asked for changes nothing; the server's answer places and raises it.
    server->SendCall(kOwnView, "OnPipeTeleport", {Vector2{10, -2}});
    ASSERT_TRUE(engine().RunUntil([&] { return At().x == 10; }, 2));
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnCustomEffect; }, 3));
    EXPECT_NEAR(At().y, 0, 0.1f);
    for (const auto& collider : fighter->ControllerCollider()->colliders)
        EXPECT_TRUE(collider->Enabled());
    // The server may place the fighter, but without a pipe teleport waiting it does not rise.
    const float stood = At().y;
    server->SendCall(kOwnView, "OnPipeTeleport", {Vector2{-15, stood}});
    ASSERT_TRUE(engine().RunUntil([&] { return At().x == -15; }, 2));
    Frames(30);
    EXPECT_FALSE(fighter->OnCustomEffect);
    EXPECT_NEAR(At().y, stood, 0.05f);
    EXPECT_TRUE(log.Has("pipe teleport arrival without a pipe teleport; ignored"));
}

TEST_F(FighterMovesTest, APipeJumpShootsTheFighterUpThroughEverythingWithTheJoystickBlocked) {
    Stand(-12, 1);
    JoystickController* joystick = JoystickController::Instance();
    ASSERT_NE(joystick, nullptr);
    const float start = At().y;
    fighter->Configuration()->PipeJumpEffect(12);
    EXPECT_TRUE(joystick->BlockJoystick);
    // Read in the frame of the launch, before a physics step: exactly the force.
    float launched = 0;
    int layer = 0;
    Timing::Start(2, [&] {
        launched = fighter->ControllerRigidbody()->RB()->Velocity().y;
        layer = fighter->gameObject->Layer();
    });
    engine().RunFor(2.05);
    EXPECT_FLOAT_EQ(launched, 12);
    EXPECT_EQ(layer, 30);
    EXPECT_TRUE(fighter->OnCustomEffect);
    for (const auto& collider : fighter->ControllerCollider()->colliders)
        EXPECT_FALSE(collider->Enabled());
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnCustomEffect; }, 1));
    EXPECT_EQ(fighter->gameObject->Layer(), 10);
    EXPECT_FALSE(joystick->BlockJoystick);
    // Two units down the pipe, then well above where it went in.
    EXPECT_GT(At().y, start + 1) << "shot upward";
}

// The pipe's waits are the fighter's: a fighter the server removes mid-effect sends nothing
// afterwards and leaves the arena's joystick free.
TEST_F(FighterMovesTest, AFighterGoneInAPipeEndsItsEffect) {
    for (bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "pipe jump" : "pipe teleport");
        if (jump)
            fighter->Configuration()->PipeJumpEffect(12);
        else
            fighter->Configuration()->PipeTeleportEffect({10, -2}, nullptr);
        Frames(20);
        server->SendDestroy(ownView);
        ASSERT_TRUE(engine().RunUntil([&] { return Fighter() == nullptr; }, 2));
        engine().RunFor(3);
        EXPECT_TRUE(server->CallsNamed("PipeTeleport").empty());
        EXPECT_FALSE(JoystickController::Instance()->BlockJoystick);
        // The next fighter.
        ++ownView;
        server->CreateForAll(ownView, 0, "Player", FighterValues(), {kSpawnX, 0.05f, 0});
        ASSERT_TRUE(engine().RunUntil([&] { return Fighter() && Fighter()->Grounded; }));
        fighter = Fighter();
        dash = fighter->ControllerDash();
        teleport = fighter->ControllerTeleport();
    }
}

// ---- another player's fighter
// --------------------------------------------------------------------

constexpr uint32_t kCopyView = 3000;

TEST_F(FighterMovesTest, EveryCallACopyReceivesShowsOnItAndTheCopySendsNothing) {
    OpponentInstance* copy = SpawnCopy(CopyValues(), {0, 0.05f, 0}, kCopyView);
    ASSERT_NE(copy, nullptr);
    OpponentController* controller = copy->GetComponent<OpponentController>();
    BoxCollider2D* hitBox = controller->damageCollider.Get();
    ASSERT_TRUE(controller && hitBox);
    Frames(5);
    server->ClearRecords();
    auto near = [](Vector2 a, Vector2 b) { return (a - b).Magnitude() < 0.05f; };
    auto effectAt = [&](Vector2 at) {
        EffectPooling* pool = EffectPooling::instance();
        for (const auto& handle : pool ? pool->objectData : decltype(pool->objectData){})
            if (EffectConfiguration* e = handle.Get();
                e && e->Enable() && near(e->transform->Position().XY(), at))
                return true;
        return false;
    };
    struct Row {
        const char* call;
        NetArgs args;
        std::function<bool()> shows;
    };
    // clang-format off
    const Row rows[] = {
        {"OnSynchronizeAnimation", {"R1"}, [&] { return controller->Animation == "R1"; }},
        {"OnFlipNetwork", {-1}, [&] { return copy->ControllerTransform()->Direction() == -1; }},
        {"OnFlipRenderer", {-1},
         [&] { return copy->ControllerTransform()->rendererObject->LocalScale().x < 0; }},
        {"OnEnableCollider", {"CO1"},
         [&] { return hitBox->Enabled() && controller->Animation == "CO1"; }},
        {"OnDisableCollider", {0}, [&] { return !hitBox->Enabled(); }},
        {"OnEnableLegacyCollider", {true}, [&] { return hitBox->Enabled(); }},
        {"OnEnableLegacyCollider", {false}, [&] { return !hitBox->Enabled(); }},
        {"EnableAura", {true}, [&] { return controller->auraEnabled; }},
        {"EnableAura", {false}, [&] { return !controller->auraEnabled; }},
        {"EnableDashAura", {true}, [&] { return controller->auraDashEnabled; }},
        {"EnableDashAura", {false}, [&] { return !controller->auraDashEnabled; }},
        {"OnSyncHealth", {0.5f}, [&] { return copy->Health()->HealthReference() == 0.5f; }},
        {"TeleportToPos", {Vector2{3, 0.05f}},
         [&] { return near(copy->transform->Position().XY(), {3, 0.05f}); }},
        {"OnPipeTeleport", {Vector2{-3, 0.05f}},
         [&] { return near(copy->transform->Position().XY(), {-3, 0.05f}); }},
        {"OnSyncTeleportEffect", {1, true}, [&] { return effectAt({-3, 0.05f}); }},
        {"OnDefeatOpponent", {1}, [&] { return copy->Renderer()->effectComponent.Get() != nullptr; }},
        {"OnRequestStand", {9001}, [&] { return copy->Configuration()->standEnabled; }},
        {"OnDisposeStand", {false}, [&] { return !copy->Configuration()->standEnabled; }},
        // The copy owns no level: a position among them is refused.
        {"OnRequestTransformation", {1, "[]"},
         [&] { return log.Has("position 1 is not one of the 0 owned levels"); }},
        {"OnDead", {0}, [&] { return controller->IsDead; }},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        server->SendCall(kCopyView, row.call, row.args);
        EXPECT_TRUE(engine().RunUntil(row.shows, 1));
    }
    engine().RunFor(0.25);
    EXPECT_EQ(copy->gameObject->Layer(), 19) << "dead, a moment later";
    for (const auto& call : server->Calls()) EXPECT_NE(call.viewId, kCopyView) << call.method;
}

// Two moves 0.05 s apart: the second's hit box stays on for its own 0.1 s.
TEST_F(FighterMovesTest, ACopysSecondQuickMoveKeepsItsHitBoxForItsOwnTime) {
    OpponentInstance* copy = SpawnCopy(CopyValues(), {0, 0.05f, 0}, kCopyView);
    ASSERT_NE(copy, nullptr);
    OpponentController* controller = copy->GetComponent<OpponentController>();
    ASSERT_NE(controller, nullptr);
    BoxCollider2D* hitBox = controller->damageCollider.Get();
    server->SendCall(kCopyView, "OnEnableCollider", {"CO1"});
    ASSERT_TRUE(engine().RunUntil([&] { return hitBox->Enabled(); }, 1));
    engine().RunFor(0.05);
    server->SendCall(kCopyView, "OnEnableCollider", {"CO3"});
    ASSERT_TRUE(engine().RunUntil([&] { return controller->Animation == "CO3"; }, 1));
    engine().RunFor(0.07);
    EXPECT_TRUE(hitBox->Enabled()) << "the first move's wait does not end the second's box";
    engine().RunFor(0.06);
    EXPECT_FALSE(hitBox->Enabled());
    // A move that keeps its box outlasts an earlier one's wait too.
    server->SendCall(kCopyView, "OnEnableCollider", {"CO1"});
    ASSERT_TRUE(engine().RunUntil([&] { return controller->Animation == "CO1"; }, 1));
    server->SendCall(kCopyView, "OnEnableCollider", {"CO2"});
    ASSERT_TRUE(engine().RunUntil([&] { return controller->Animation == "CO2"; }, 1));
    engine().RunFor(0.3);
    EXPECT_TRUE(hitBox->Enabled());
}

// ---- the on-screen joystick ---------------------------------------------------------------------

TEST_F(FighterMovesTest, TheJoystickWalksTheFighterOneCommandPerSide) {
    Stand(-12, 1);
    JoystickController* joystick = ui->joystick.Get();
    ASSERT_NE(joystick, nullptr);
    auto* surface = dynamic_cast<FloatingJoystick*>(joystick->Joystick());
    ASSERT_NE(surface, nullptr) << "floating unless the stored option asks for the fixed one";
    RectTransform* background = surface->background.Get();
    EXPECT_FALSE(background->gameObject->ActiveSelf());

    // A press where no button is, in the lower-left quarter: the base appears there.
    const Vector2 press = UI::ScreenPoint(Control("Joystick")) + Vector2{0, 40};
    const float radius =
        background->sizeDelta.x / 2 * Canvas::Of(background->gameObject)->ScaleFactor();
    auto flips = [&] { return Sent("Flip").size(); };
    ASSERT_TRUE(UI::PointerDown(press));
    EXPECT_TRUE(joystick->Pressed());
    EXPECT_TRUE(background->gameObject->ActiveSelf());
    Frames(2);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), 0) << "a press alone does not walk";
    EXPECT_EQ(joystick->GetDirection(), 1) << "centred reads as right";
    struct Drag {
        float dx;
        int walking;
        size_t flipsSent;
    };
    // Inside the dead zone nothing; then each change of side one command, and no more while held.
    const Drag drags[] = {{radius * 0.05f, 0, 0},  {radius * 0.6f, 1, 1},   {radius * 2, 1, 1},
                          {-radius * 0.5f, -1, 2}, {-radius * 0.8f, -1, 2}, {radius * 0.5f, 1, 3}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.dx);
        ASSERT_TRUE(UI::PointerMove(press + Vector2{d.dx, 0}));
        Frames(3);
        EXPECT_EQ(fighter->ControllerMovement()->Direction(), d.walking);
        EXPECT_EQ(flips(), d.flipsSent);
        EXPECT_LE(surface->Direction().Magnitude(), 1.0001f);
    }
    // Upward: the aimed techniques read 90 degrees.
    ASSERT_TRUE(UI::PointerMove(press + Vector2{0, radius}));
    Frames(1);
    EXPECT_NEAR(joystick->GetAngle(), 90, 1e-3f);
    // Released: one stop, the base hidden.
    ASSERT_TRUE(UI::PointerUp(press + Vector2{0, radius}));
    Frames(2);
    EXPECT_FALSE(joystick->Pressed());
    EXPECT_EQ(joystick->currentDirection, 0);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), 0);
    EXPECT_FALSE(background->gameObject->ActiveSelf());

    // Blocked: held and dragged it sends nothing; its release still stops.
    joystick->BlockJoystick = true;
    ASSERT_TRUE(UI::PointerDown(press));
    ASSERT_TRUE(UI::PointerMove(press + Vector2{radius, 0}));
    Frames(3);
    EXPECT_TRUE(joystick->Pressed());
    EXPECT_EQ(joystick->currentDirection, 0);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), 0);
    joystick->BlockJoystick = false;
    Frames(2);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), 1) << "unblocked, the held stick walks";
    joystick->BlockJoystick = true;
    ASSERT_TRUE(UI::PointerUp(press + Vector2{radius, 0}));
    Frames(2);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), 0);
    joystick->BlockJoystick = false;
}

// A fighter that ends an action walks on in the held joystick's direction: here a dash.
TEST_F(FighterMovesTest, AHeldJoystickDashesAndWalksOnAfterTheDash) {
    Stand(-12, 1);
    JoystickController* joystick = ui->joystick.Get();
    RectTransform* background = joystick->Joystick()->background.Get();
    const float radius =
        background->sizeDelta.x / 2 * Canvas::Of(background->gameObject)->ScaleFactor();
    const Vector2 press = UI::ScreenPoint(Control("Joystick")) + Vector2{0, 40};
    ASSERT_TRUE(UI::PointerDown(press));
    ASSERT_TRUE(UI::PointerMove(press + Vector2{-radius, 0}));
    Frames(2);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), -1);
    ASSERT_TRUE(UI::Click(Control("Auxiliar")));
    EXPECT_TRUE(fighter->OnDash());
    EXPECT_LT(dash->Direction(), 0);
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnDash(); }, 2));
    Frames(2);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), -1);
    ASSERT_TRUE(UI::PointerUp(press + Vector2{-radius, 0}));
}

}  // namespace
