/*
 * Plays one fighter on the shipped arena through its HUD buttons and through server calls, and
 * checks what changes on the fighter, on the HUD and in the calls the server receives. The fixture
 * enters the arena and keeps the HUD; its helpers walk the fighter to a place, put tagged trigger
 * boxes on the floor and read back what the fighter's view sent. Time passes only when the engine
 * is ticked, so a check on an effect usually follows a number of frames or a wait for a condition.
 * After each test the log is searched for empty seams that are not on the accepted list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerTransform.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayHUD.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "match/PlayerCamera.h"
#include "match/Room.h"
#include "match/RoomHandler.h"
#include "match/TemplateRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/UserTechnique.h"
#include "tests/support/ArenaFighter.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/UnconnectedSeams.h"
#include "ui/BaseHUDBar.h"
#include "ui/DynamicButton.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/FlexibleWindow.h"
#include "world/BaseInteractableHandler.h"
#include "world/MapController.h"

using namespace platform;
using testing_support::LoopbackGameServer;

namespace {

// The sample map's hazard covers x -16.5 to -15.5 on the floor.
constexpr float kHazardX = -16;

// The sample human with the "Ki Ball" (id 1) on slot 0, energy 1.5 a second.
NetArgs FighterValues() {
    // The other values keep the defaults of the shared sample, so the technique list is all that
    // these tests change.
    testing_support::FighterValues values;
    values.techniques = R"([{"slotIndex":0,"Id":1,"colorData":[1,2],"helperId":-1}])";
    return values.Args();
}

// A map object whose own action the hotspot dispatcher runs.
class Signpost : public BaseInteractableObject {
public:
    // Counts instead of setting a flag, so a test can tell one run of the action from two, and
    // keeps the fighter it was given to prove who triggered it.
    void Interact(PlayerInstance* fighter) override {
        ++reads;
        reader = fighter;
    }
    int reads = 0;
    PlayerInstance* reader = nullptr;
};

// The player enters the arena the way the game does: the server seats it in the room of the
// sample map, the arena scene builds itself with the shipped data and templates, the server
// creates the room and the player's fighter, and the player plays through the HUD.
class ShippedArenaTest : public testing_support::ArenaFighterTest {
protected:
    void SetUp() override {
        EnterArena(FighterValues());
        // A failed assertion in EnterArena returns from that function alone; going on would read
        // an arena that may not exist.
        if (HasFatalFailure()) return;
        ui = GameplayComponents::instance->MatchUI.Get();
        ASSERT_NE(ui, nullptr);
    }

    // Every empty seam the play reached waits for a part on the list.
    void TearDown() override {
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(LogText()));
    }

    // Takes the control's name inside the HUD window, such as "Jump" or "Technique 1", and puts
    // the path in front of it.
    static GameObject* Control(const std::string& name) {
        return UI::Find("Gameplay UI/Gameplay Window/" + name);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Tick();
    }
    // Read afresh on each call, so a condition that uses it follows the walking fighter.
    float X() const { return fighter->transform->Position().x; }
    // Life and energy are floats that pass through several additions and subtractions, so they are
    // compared within 0.0001 rather than exactly.
    static bool Near(float value, float expected) { return std::abs(value - expected) < 1e-4f; }
    // Holds a control down while the fighter walks until `arrived`.
    void WalkUntil(const char* control, const std::function<bool()>& arrived) {
        ASSERT_TRUE(UI::Press(Control(control)));
        // The limit makes a blocked fighter fail the test instead of hanging it. At 60 ticks a
        // second, 600 ticks are ten seconds of walking.
        for (int i = 0; i < 600 && !arrived(); ++i) engine().Tick();
        // Released before the arrival is checked, so a walk that fails does not leave the button
        // held down.
        ASSERT_TRUE(UI::Release(Control(control)));
        ASSERT_TRUE(arrived());
        // Two more ticks with the button up, so the release takes effect before the caller looks.
        // The fighter can therefore stand slightly past the point it was sent to.
        Frames(2);
    }
    // A trigger box of the map with that tag, on the floor at x.
    GameObject* Place(const char* name, const char* tag, float x) {
        // The object has to be on the fighter's path at floor height: a box two units high centred
        // at y 1 reaches from 0 to 2. With a width of 1, one placed at spawn + 2 covers spawn +
        // 1.5 to spawn + 2.5.
        GameObject* object = GameObject::Create(name);
        object->SetTag(tag);
        object->transform.SetPosition({x, 1, 0});
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize({1, 2});
        // As a trigger it reports the fighter entering and leaving without blocking the walk.
        box->SetIsTrigger(true);
        return object;
    }
    // Returns the first argument of each such call on the player's own view, in the order sent.
    // The values come as text, so a string keeps its quotes: "\"H\"" but "true" and "0.8". A call
    // without arguments would throw here.
    std::vector<std::string> Sent(const char* method) const {
        std::vector<std::string> texts;
        for (const auto& call : server->CallsNamed(method))
            if (call.viewId == kOwnView) texts.push_back(DescribeValue(call.args.at(0)));
        return texts;
    }

    // Borrowed from the arena's components in SetUp; the fixture does not own it.
    GameplayUI* ui = nullptr;
};

TEST_F(ShippedArenaTest, EveryControlOfTheHUDReachesTheFighter) {
    const float start = X();
    // One unit to the right and then back past the start, so both direction buttons are shown to
    // move the fighter their own way.
    WalkUntil("Right", [&] { return X() > start + 1; });
    WalkUntil("Left", [&] { return X() < start; });
    // Taken after WalkUntil has let its last two ticks pass, so the ten frames that follow must
    // not move the fighter at all.
    const float stopped = X();
    Frames(10);
    EXPECT_FLOAT_EQ(X(), stopped) << "a released control stops the walk";

    ASSERT_TRUE(UI::Click(Control("Jump")));
    Frames(10);
    EXPECT_GT(fighter->transform->Position().y, 0.3f);
    // The fighter has to land before the next control is tried, so that blocking is tested from
    // the ground.
    ASSERT_TRUE(engine().RunUntil([&] { return fighter->Grounded; }));

    // Block is held, not clicked: the state must follow the button down and up within one frame
    // each.
    ASSERT_TRUE(UI::Press(Control("Block")));
    Frames(1);
    EXPECT_TRUE(fighter->OnBlock);
    ASSERT_TRUE(UI::Release(Control("Block")));
    Frames(1);
    EXPECT_FALSE(fighter->OnBlock);

    // The charge shows on the HUD, on the name bar and, through the aura call, on the copies.
    ASSERT_TRUE(UI::Press(Control("Charge")));
    // Sixty ticks make one second, which at 1.5 energy a second gives about 1.5.
    Frames(60);
    EXPECT_TRUE(fighter->Charging);
    EXPECT_NEAR(fighter->ChargeEnergy, 1.5f, 0.1f);
    // The bars show energy as a share of 10, so a charge of 1.5 reads 0.15 on both the name bar
    // and the HUD.
    EXPECT_NEAR(fighter->UserBar()->mp, fighter->ChargeEnergy / 10, 1e-5);
    EXPECT_NEAR(ui->HUDComponent->energy, fighter->ChargeEnergy / 10, 1e-5);
    ASSERT_TRUE(UI::Release(Control("Charge")));
    // Two calls are expected for one charge: the aura goes on with the press and off with the
    // release.
    ASSERT_TRUE(engine().RunUntil([&] { return Sent("EnableAura").size() == 2; }));
    EXPECT_EQ(Sent("EnableAura"), (std::vector<std::string>{"true", "false"}));

    ASSERT_TRUE(UI::Click(Control("Technique 1")));
    // Checked without a tick in between: the click itself starts the technique, while the call to
    // the server is waited for below.
    EXPECT_TRUE(fighter->OnTechnique);
    ASSERT_TRUE(engine().RunUntil([&] { return !Sent("SyncTechnique").empty(); }));
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTechnique; }));
    Frames(60);

    ASSERT_TRUE(UI::Click(Control("Combat")));
    EXPECT_TRUE(fighter->OnCombat);
    ASSERT_TRUE(engine().RunUntil([&] { return !Sent("EnableCollider").empty(); }));
    // The melee must be over before the dash is tried, or the two actions would overlap.
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnCombat; }));

    // The arena's style allows the dash: with a direction held the dash button dashes, and its
    // face shows the lock until the dash's timer runs out. The fighter owns no level to change to:
    // the transformation button cannot be pressed.
    fighter->ChargeEnergy = 5;
    // The direction is pressed first and kept down, because the dash takes its direction from it.
    ASSERT_TRUE(UI::Press(Control("Right")));
    ASSERT_TRUE(UI::Click(Control("Auxiliar")));
    EXPECT_TRUE(fighter->OnDash());
    EXPECT_FALSE(ui->AdditionalUnlocked());
    ASSERT_TRUE(UI::Release(Control("Right")));
    // The button's lock outlasts the release of the direction; it opens again when the dash timer
    // has run out.
    ASSERT_TRUE(engine().RunUntil([&] { return ui->AdditionalUnlocked(); }, 4));
    EXPECT_FALSE(fighter->OnDash());
    Frames(10);
    // Click reports false for a button that cannot be pressed, and that is the expected result
    // here.
    EXPECT_FALSE(UI::Click(Control("Transformation")));
    EXPECT_FALSE(fighter->OnTransformation);
    // No companion is equipped: no stand button.
    EXPECT_FALSE(Control("Stand")->ActiveInHierarchy());
}

TEST_F(ShippedArenaTest, TheInteractButtonRunsTheActionOfTheHotspotTheFighterStandsIn) {
    GameObject* post = Place("Signpost", "Interactable", kSpawnX + 2);
    // The handler makes the box a hotspot. The signpost goes on the same object, where the
    // dispatcher looks for the action to run.
    post->AddComponent<BaseInteractableHandler>()->hash = "signpost";
    auto* sign = post->AddComponent<Signpost>();
    DynamicButton* action = ui->HUDComponent->dynamicButtons.at(0).Get();
    // The baseline: away from a hotspot the HUD offers no action, so its later appearance must
    // come from the walk.
    EXPECT_FALSE(action->gameObject->ActiveSelf());

    // The box begins at spawn + 1.5 and ends at spawn + 2.5, so stopping just after 1.8 leaves the
    // fighter well inside it.
    WalkUntil("Right", [&] { return X() > kSpawnX + 1.8f; });
    EXPECT_TRUE(fighter->InteractableHandler);
    EXPECT_TRUE(action->gameObject->ActiveInHierarchy()) << "the HUD offers the hotspot's action";
    ASSERT_TRUE(UI::Click(Control("Interact")));
    EXPECT_EQ(sign->reads, 1);
    EXPECT_EQ(sign->reader, fighter);
    // The second way to the same action: the fixed button brought the count to 1, and the offered
    // button must add exactly one more.
    ASSERT_TRUE(UI::Click(action->gameObject));
    EXPECT_EQ(sign->reads, 2);

    // Back at the spawn point the fighter is 1.5 units clear of the box, so the hotspot has been
    // left.
    WalkUntil("Left", [&] { return X() < kSpawnX; });
    EXPECT_FALSE(fighter->InteractableHandler);
    EXPECT_FALSE(action->gameObject->ActiveSelf());
    // The click's own result is not checked; what counts is that the number of reads stays at 2.
    UI::Click(Control("Interact"));
    EXPECT_EQ(sign->reads, 2) << "away from the hotspot the button does nothing";
}

TEST_F(ShippedArenaTest, ARoomHotspotOpensTheRoomBrowserWithItsOwnRules) {
    GameObject* door = Place("Room Door", "Interactable", kSpawnX + 2);
    // The hash picks what the hotspot does; with "room" it opens the room browser, using the rules
    // of the RoomHandler beside it.
    door->AddComponent<BaseInteractableHandler>()->hash = "room";
    // Rooms of map 1, joined from map 1 itself: the arena shows it, so the item is not asked for.
    door->AddComponent<RoomHandler>()->data = {{false, 77, 1, true, 0, 1}};
    // The answer is set up before the button is clicked, so the request finds a list with one
    // room, number 5 and without a password.
    server->OnCall("OpenServerList", [](LoopbackGameServer& s, const auto&) {
        s.SendCall(1, "ServerList",
                   {R"([{"N":"Hall","P":"","M":1,"ID":5,"MP":4,"CP":1,"IA":false,"R":true,)"
                    R"("TM":false,"GM":4,"UG":true,"MV":0}])"});
    });
    WalkUntil("Right", [&] { return X() > kSpawnX + 1.8f; });
    ASSERT_TRUE(UI::Click(Control("Interact")));
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("OpenServerList") == 1; }));
    // The one rule names map 1, so the request carries the list of maps as the text "[1]".
    EXPECT_EQ(server->CallsNamed("OpenServerList")[0].args, (NetArgs{"[1]"}));
    // Gives the room list once it can be used: the popup is open, no dialog is open or moving in
    // front of it, and it holds exactly the one room sent. Until then it gives null, so it can be
    // polled.
    auto rows = [] {
        DynamicScrollWindow* popup = DynamicScrollWindow::instance.Get();
        FlexibleWindow* dialog = FlexibleWindow::instance.Get();
        auto* list =
            popup && popup->Oppened && !(dialog && (dialog->IsOpenned || dialog->OnAnimation))
                ? dynamic_cast<TemplateRoomManager*>(popup->componentInterface.Get())
                : nullptr;
        return list && list->ActiveElementCount() == 1 ? list : nullptr;
    };
    ASSERT_TRUE(engine().RunUntil([&] { return rows() != nullptr; }));
    engine().RunFor(0.6);
    ASSERT_TRUE(UI::Click(rows()->ActiveElements()[0]->gameObject));
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("ConnectRoom") == 1; }));
    // The row sends back what the list gave it: ID 5 and the empty password.
    EXPECT_EQ(server->CallsNamed("ConnectRoom")[0].args, (NetArgs{5, ""}));
}

// The room door of the shipped map (the walkable lobby's) carries the rules its file gives; the
// room it joins plays only once that room's own group is joined, not on the group left behind.
TEST_F(ShippedArenaTest, TheShippedRoomDoorOpensTheBrowserWithItsRulesAndItsRoomPlaysOnItsGroup) {
    BaseInteractableHandler* door = nullptr;
    // The door is found by its hash, not by an object name. Dead objects are passed over before
    // their components are asked for.
    for (const auto& object : engine().Objects())
        if (auto* spot =
                object->IsAlive() ? object->GetComponent<BaseInteractableHandler>() : nullptr;
            spot && spot->hash == "room")
            door = spot;
    ASSERT_NE(door, nullptr) << "the shipped map has a room door";
    const RoomHandler* rules = door->gameObject->GetComponent<RoomHandler>();
    ASSERT_NE(rules, nullptr);
    // Asserted, not just expected, because the next lines read the first entry.
    ASSERT_EQ(rules->MapData().size(), 1u);
    EXPECT_EQ(rules->MapData()[0].mapId, 1);
    EXPECT_EQ(rules->MapData()[0].requiredCurrentDimension, 1);
    server->OnCall("OpenServerList", [](LoopbackGameServer& s, const auto&) {
        s.SendCall(1, "ServerList",
                   {R"([{"N":"Hall","P":"","M":1,"ID":5,"MP":4,"CP":1,"IA":false,"R":true,)"
                    R"("TM":false,"GM":4,"UG":true,"MV":0}])"});
    });
    // From beyond the brick column, a few steps short of the door.
    fighter->transform->SetPosition({door->gameObject->transform.Position().x - 2, 1, 0});
    // Half a second for the fighter to settle after being moved, before it starts to walk.
    Frames(30);
    // Stops on the hotspot itself rather than at a coordinate, and compares the handler, so
    // another hotspot on the way would not end the walk.
    WalkUntil("Right", [&] { return fighter->InteractableHandler.Get() == door; });
    DynamicButton* action = ui->HUDComponent->dynamicButtons.at(0).Get();
    ASSERT_TRUE(action->gameObject->ActiveInHierarchy());
    ASSERT_TRUE(UI::Click(action->gameObject));
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("OpenServerList") == 1; }));
    EXPECT_EQ(server->CallsNamed("OpenServerList")[0].args, (NetArgs{"[1]"}));
    auto rows = [] {
        DynamicScrollWindow* popup = DynamicScrollWindow::instance.Get();
        auto* list = popup && popup->Oppened
                         ? dynamic_cast<TemplateRoomManager*>(popup->componentInterface.Get())
                         : nullptr;
        return list && list->ActiveElementCount() == 1 ? list : nullptr;
    };
    ASSERT_TRUE(engine().RunUntil([&] { return rows() != nullptr; }));
    engine().RunFor(0.6);
    ASSERT_TRUE(UI::Click(rows()->ActiveElements()[0]->gameObject));
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("ConnectRoom") == 1; }));
    EXPECT_EQ(server->CallsNamed("ConnectRoom")[0].args, (NetArgs{5, ""}));

    NetworkClient* client = StaticComponents::instance->networkClient;
    // The fighter is still playing in the first room here, which gives the later change to false
    // its meaning.
    ASSERT_TRUE(client->IsPlaying);
    // The server's answer seats the player in the chosen room. It is the same room 5 as in the
    // list, now with two players instead of one.
    server->SendCall(1, "Vesk_ConnectedToRoom",
                     {R"({"N":"Hall","P":"","M":1,"ID":5,"MP":4,"CP":2,"IA":false,"R":true,)"
                      R"("TM":false,"GM":4,"UG":true,"MV":0})",
                      false, false, Vector2{-4, 1}});
    ASSERT_TRUE(engine().RunUntil([&] { return client->roomData.groupID == 5; }));
    // Must be checked before the group is joined below. If the flag of the old group stayed up,
    // the client would treat the new room as already in play.
    EXPECT_FALSE(client->IsPlaying) << "the new room's group is not joined yet";
    // The joining is answered only when the scene is active and its map exists, the state a player
    // would be in by then.
    ASSERT_TRUE(engine().RunUntil([] {
        return SceneManager::GetActiveScene().name == "Multiplayer" && MapController::instance;
    }));
    server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
    // Joining the new group is what sets play going again.
    EXPECT_TRUE(engine().RunUntil([&] { return client->IsPlaying; }));
}

TEST_F(ShippedArenaTest, ZonesSwitchTheTechniqueAndMeleeButtons) {
    // The two zones lie on either side of the spawn point: training from spawn + 1.5 to + 2.5,
    // combat from - 2.5 to - 1.5. They do not overlap, so each button can be traced to its own
    // zone.
    Place("Training Area", "TrainingArea", kSpawnX + 2);
    Place("Combat Zone", "CombatZone", kSpawnX - 2);
    GameObject* technique = Control("Technique 1");
    GameObject* melee = Control("Combat");

    WalkUntil("Right", [&] { return X() > kSpawnX + 2; });
    // Entering the area leaves the button visible, as it was; the first change comes on leaving.
    EXPECT_TRUE(technique->ActiveSelf());
    EXPECT_TRUE(ui->IsTechniquesConfigured);
    WalkUntil("Right", [&] { return X() > kSpawnX + 3; });
    EXPECT_FALSE(technique->ActiveSelf()) << "leaving the training area hides the techniques";
    // The last slot is checked too, so hiding is not limited to the slot that holds a technique.
    EXPECT_FALSE(Control("Technique 5")->ActiveSelf());

    // Enters again from the far side: spawn + 2.2 is inside the box, whose right edge is at + 2.5.
    WalkUntil("Left", [&] { return X() < kSpawnX + 2.2f; });
    EXPECT_TRUE(technique->ActiveSelf()) << "back in the training area";
    // This walk crosses both zones. It leaves training at spawn + 1.5, which hides the techniques
    // again, then passes through combat and out at - 2.5, which hides the melee button.
    WalkUntil("Left", [&] { return X() < kSpawnX - 3; });
    EXPECT_FALSE(technique->ActiveSelf());
    EXPECT_FALSE(melee->ActiveSelf()) << "leaving the combat zone hides the melee button";
    // Stops at the middle of the combat zone, so the melee button must be back.
    WalkUntil("Right", [&] { return X() > kSpawnX - 2; });
    EXPECT_TRUE(melee->ActiveSelf());
}

TEST_F(ShippedArenaTest, ARaisedHazardTakesAFifthOfLifeEveryTwoSecondsWithTheHurtAnimation) {
    // Stops just past x -15.9, inside the hazard's -16.5 to -15.5, while the hazard is still
    // lowered and harmless.
    WalkUntil("Left", [&] { return X() < kHazardX + 0.1f; });
    // Clears what the walk sent, so the exact lists at the end hold the hazard's calls alone. It
    // has to come before the hazard is raised.
    server->ClearRecords();
    // Raised as the server's call raises it.
    MapController::instance->EnableAnimatedObjects(true);
    Frames(2);
    ControllerHealth* health = fighter->Health();
    // The first hit comes as soon as the hazard is up, not after two seconds: 1 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(health->HealthReference(), 0.8f);
    EXPECT_EQ(fighter->Animation()->LastAnimation(), "H");
    engine().RunFor(2);
    EXPECT_FLOAT_EQ(health->HealthReference(), 0.6f);
    EXPECT_FALSE(fighter->Dead);
    // Six seconds bring three more hits, at about 4, 6 and 8 s: 0.6 goes to 0.4, 0.2 and 0.
    engine().RunFor(6);
    EXPECT_TRUE(fighter->Dead) << "the fifth tick leaves nothing";
    EXPECT_FLOAT_EQ(health->Life(), 0);
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("Death") == 1; }));
    EXPECT_EQ(server->CallsNamed("Death")[0].args, (NetArgs{-5}));
    // Five hits, five reports, each carrying the life that is left and not the damage taken.
    EXPECT_EQ(Sent("SyncHealth"), (std::vector<std::string>{"0.8", "0.6", "0.4", "0.2", "0"}));
    // Four hits give the pair "H" and "I1". The fifth kills, so "D" follows directly with no hurt
    // animation before it.
    EXPECT_EQ(Sent("SynchronizeAnimation"),
              (std::vector<std::string>{"\"H\"", "\"I1\"", "\"H\"", "\"I1\"", "\"H\"", "\"I1\"",
                                        "\"H\"", "\"I1\"", "\"D\""}))
        << "each tick's hurt animation, back to standing after it, and the death";
}

// The server's calls on the player's fighter, each through the fighter's shipped call table to the
// part it acts on and what the player sees of it.
TEST_F(ShippedArenaTest, TheServersCallsOnTheFighterReachItsPartsAndTheHUD) {
    ControllerHealth* health = fighter->Health();
    GameplayHUD* hud = ui->HUDComponent.Get();
    BaseHUDBar* bar = fighter->UserBar();
    PlayerCamera* camera = GameplayComponents::instance->playerCamera.Get();
    // A call, its arguments and the condition that shows it has arrived. The conditions capture
    // the locals above by reference, so they read the current values each time they are polled.
    struct Case {
        const char* method;
        NetArgs args;
        std::function<bool()> done;
    };
    // The order matters, because each case starts from what the last one left. Life goes from 1 to
    // 0.7, 0.6 and 0.8 before it is set to 0.5, and the energy of 4 becomes 5 with 1 more.
    // ResetInstance comes last, as it leaves the fighter dead.
    const Case cases[] = {
        {"OnDamage",
         {0.3f, 8},
         [&] { return Near(health->Life(), 0.7f) && Near(hud->health, 0.7f); }},
        {"OnMobDamage", {0.1f}, [&] { return Near(health->Life(), 0.6f); }},
        {"ExternalLife", {0.2f}, [&] { return Near(health->Life(), 0.8f); }},
        {"OverrideLife",
         {0.5f},
         [&] { return Near(health->Life(), 0.5f) && Near(hud->health, 0.5f); }},
        {"Energy",
         {4.0f},
         [&] {
             // Both bars show a tenth of the energy, so 4 reads as 0.4. The soul value further
             // down is shown as it is: 3 stays 3 on both.
             return Near(fighter->ChargeEnergy, 4) && Near(bar->mp, 0.4f) &&
                    Near(hud->energy, 0.4f);
         }},
        {"NetworkEnergy", {1.0f}, [&] { return Near(fighter->ChargeEnergy, 5); }},
        {"ExternalST",
         {3.0f},
         [&] { return Near(fighter->ChargeSP, 3) && Near(bar->st, 3) && Near(hud->soul, 3); }},
        {"OnFlipNetwork", {-1}, [&] { return fighter->ControllerTransform()->Direction() == -1; }},
        // The plain teleport leaves the camera to catch up; the pipe's places it at once.
        {"TeleportToPos",
         {Vector2{-4, 1}},
         [&] { return Near(X(), -4) && camera->GetPos().x < -6; }},
        {"OnPipeTeleport",
         {Vector2{-10, 1}},
         [&] { return Near(X(), -10) && Near(camera->GetPos().x, -10); }},
        {"ResetInstance", {true}, [&] { return fighter->Dead; }},
    };
    for (const Case& c : cases) {
        // Adds the call's name to a failure, which would otherwise point at the same line for
        // every case.
        SCOPED_TRACE(c.method);
        server->SendCall(kOwnView, c.method, c.args);
        // Expected, not asserted, so the remaining calls are still tried after one fails; those
        // that build on its result may then fail as well.
        EXPECT_TRUE(engine().RunUntil(c.done));
    }
}

}  // namespace
