// The arena as the program ships it: entered the normal way (the connection's room answer loads
// the arena scene, which places the sample map), with the room and the fighter made by the
// server from the shipped templates, against the loopback game server. Each room call whose
// part is built shows its effect in the arena's own parts; every test ends with no seam called
// empty but those listed as waiting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/APIDatabase.h"
#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "fighters/ControllerHealth.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayChat.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "match/PlayerCamera.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/services/Audio.h"
#include "platform/tiles/Tilemap.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/UserTechnique.h"
#include "techniques/EffectPooling.h"
#include "techniques/FXPooling.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/UnconnectedSeams.h"
#include "ui/FlexibleWindow.h"
#include "ui/SelectElementMenu.h"
#include "world/MapController.h"

using namespace platform;
using testing_support::LoopbackGameServer;

namespace {

constexpr uint32_t kRoomView = 1000;
constexpr uint32_t kAnnView = 2000;
constexpr int kAnnId = 7;
constexpr const char* kFreeRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":1,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";
// The sample map's hazard, and the floor under it.
constexpr Vector3 kOnTheHazard{-16, 0, 0};

// A human fighter of race 1, on no team.
NetArgs AnnValues() {
    return {
        "Ann",
        kAnnId,
        "",
        "[]",
        3,
        "[]",
        "[]",
        "[]",
        1,
        1,
        1,
        0,
        0,
        "",
        R"({"jumpData":[8,6],"canClimb":true,"canDash":true,"canTeleport":true,"canFly":true,"canExtraJump":false})",
        "[]",
        0,
        1,
        1,
        1,
        "Ann slot",
        0,
        0,
        "",
        0};
}

std::string TitleOf(FlexibleWindow* dialog) {
    GameObject* text = UI::Find(dialog->gameObject, "Window/Background/Tittle/Text");
    return text ? text->GetComponent<Text>()->PlainText() : "";
}

GameObject* FooterButton(FlexibleWindow* dialog, const std::string& label) {
    GameObject* row = UI::Find(dialog->gameObject, "Window/Background/Buttons/Viewport/Content");
    if (!row) return nullptr;
    for (int i = 0; i < row->transform.ChildCount(); ++i) {
        GameObject* child = row->transform.GetChild(i)->gameObject;
        GameObject* text = UI::Find(child, "Text");
        if (child->ActiveInHierarchy() && text && text->GetComponent<Text>()->PlainText() == label)
            return child;
    }
    return nullptr;
}

std::vector<std::string> Rows(const std::vector<Handle<Text>>& rows) {
    std::vector<std::string> shown;
    for (const auto& row : rows) shown.push_back(row ? row->PlainText() : "?");
    return shown;
}

class ArenaAssemblyTest : public testing_support::GameTest {
protected:
    ArenaAssemblyTest() {
        server = AddGameServer();
        server->ForwardStates(false);
        LoadScene("Main");
        EXPECT_TRUE(ConnectHub(server->Port()));
        hub = StaticComponents::instance.Get();
    }

    void SetUp() override {
        // The room answer loads the arena, whose set-up places the map and joins the match group.
        server->SendCall(1, "Vesk_ConnectedToRoom", {kFreeRoom, false, false, Vector2{-16, 1}});
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name == "Multiplayer"; }));
        ASSERT_TRUE(RunUntil([&] { return server->CountCalls("JoinPlayerToGroup") == 1; }));
        server->CreateForAll(kRoomView, LoopbackGameServer::kNoClient, "Room", {42});
        ASSERT_TRUE(RunUntil([] { return Room::instance.Get() != nullptr; }));
        server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        ASSERT_TRUE(RunUntil([&] { return Showing("Spawn"); }));
        arena = GameplayComponents::instance.Get();
        map = MapController::instance.Get();
        ASSERT_TRUE(arena && map);
    }

    void TearDown() override {
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(log.All()));
    }

    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 10.0); }

    bool Showing(const std::string& title) {
        FlexibleWindow* d = FlexibleWindow::Instance();
        return d && d->IsOpenned && !d->OnAnimation && TitleOf(d) == title;
    }

    // The spawn window's button asks for the fighter; the server makes it where the case says
    // and completes its spawn.
    void Spawn(Vector3 at) {
        GameObject* button = FooterButton(FlexibleWindow::Instance(), "Spawn");
        ASSERT_TRUE(button && UI::Click(button));
        ASSERT_TRUE(RunUntil([&] { return server->CountCalls("RespawPlayer") == 1; }));
        server->CreateForAll(kAnnView, 0, "Player", AnnValues(), at);
        ASSERT_TRUE(RunUntil([&] { return Ann() != nullptr; }));
        server->SendCall(kAnnView, "OnSpawnComplete", {true});
        ASSERT_TRUE(RunUntil([&] { return !Ann()->IgnoreDamage(); }));
    }

    PlayerInstance* Ann() {
        NetworkView* view = GameNetwork::Instance().FindView(kAnnView);
        return view ? view->GetComponent<PlayerInstance>() : nullptr;
    }

    // A call to the room, and a round trip behind it: its effect is there on return.
    void RoomCall(const std::string& method, NetArgs args) {
        server->SendCall(kRoomView, method, std::move(args));
        const std::string marker = "Player Count: " + std::to_string(++markers);
        server->SendCall(kRoomView, "RoomInfo", {markers, 42, ""});
        EXPECT_TRUE(RunUntil([&] { return log.Has(marker); })) << method;
    }

    GameObject* ControlWindow() { return arena->arenaConfig->gameplayWindow.Get(); }

    testing_support::LogCapture log;
    LoopbackGameServer* server = nullptr;
    StaticComponents* hub = nullptr;
    GameplayComponents* arena = nullptr;
    MapController* map = nullptr;
    int markers = 0;
};

TEST_F(ArenaAssemblyTest, TileCallsDamageAndEmptyTheMapsCellsLiveAndOnEntry) {
    Tilemap* layer = map->destroyTile.Get();
    ASSERT_NE(layer, nullptr);
    const Tile brickCracked{"tiles/brick-cracked"};
    const Tile crystalCracked{"tiles/crystal-cracked"};

    RoomCall("SyncTileDamage", {Vector3{-13.5f, 1.9f, 0}, 0.5f});
    ASSERT_NE(layer->GetTile({-13, 1, 0}), nullptr);
    EXPECT_EQ(*layer->GetTile({-13, 1, 0}), brickCracked);
    // The cells damaged before the player came, in the room's buffered list.
    RoomCall("BufferedTileDamage", {R"([{"Life":2,"Position":{"x":21,"y":0,"z":0}},)"
                                    R"({"Life":1,"Position":{"x":-14,"y":0,"z":0}}])"});
    EXPECT_EQ(*layer->GetTile({21, 0, 0}), crystalCracked);
    EXPECT_EQ(*layer->GetTile({-14, 0, 0}), brickCracked);

    RoomCall("OnTileDestroy", {Vector3{-13.5f, 1.9f, 0}});
    EXPECT_EQ(layer->GetTile({-13, 1, 0}), nullptr);
    RoomCall("BufferedTileDestroy", {R"([{"x":21,"y":0,"z":0}])"});
    EXPECT_EQ(layer->GetTile({21, 0, 0}), nullptr);
}

TEST_F(ArenaAssemblyTest, ARaisedHazardCostsAFifthOfLifeEveryTwoSecondsUntilTheMobsDefeat) {
    Spawn(kOnTheHazard);
    if (HasFatalFailure()) return;
    ControllerHealth* health = Ann()->Health();
    // Down, the hazard lets the fighter stand on it.
    engine().RunFor(1.0);
    EXPECT_FLOAT_EQ(health->Life(), 1.0f);

    // Raised, it strikes: each tick is a hit the fighter takes (the hurt animation it plays is the
    // fighter's own reaction to the hazard; this follows the cost and the defeat).
    RoomCall("OnEnableAnimatedObjects", {true});
    ASSERT_TRUE(RunUntil([&] { return health->Life() < 1; }));
    EXPECT_NEAR(health->Life(), 0.8f, 1e-5);
    engine().RunFor(1.9);
    EXPECT_NEAR(health->Life(), 0.8f, 1e-5) << "not before two seconds";
    engine().RunFor(0.2);
    EXPECT_NEAR(health->Life(), 0.6f, 1e-5);

    // Three more ticks end the fighter, a defeat by the map, which the server hears of.
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("Death") == 1; }));
    EXPECT_TRUE(Ann()->Dead);
    EXPECT_EQ(server->CallsNamed("Death")[0].args, (NetArgs{-5}));
    EXPECT_EQ(server->CallsNamed("Death")[0].viewId, kRoomView);

    // The server's respawn offer reaches the match flow: the spawn window, a second later.
    RoomCall("SetRespawEnabled", {"[]"});
    EXPECT_FALSE(Showing("Spawn"));
    EXPECT_TRUE(RunUntil([&] { return Showing("Spawn"); }));
}

TEST_F(ArenaAssemblyTest, ADefeatClosesAnOpenItemGridBeforeTheSpawnWindowOpens) {
    Spawn(Vector3{-12, 0.05f, 0});
    if (HasFatalFailure()) return;
    SelectElementMenu* bag = SelectElementMenu::Instance();
    auto Shown = [](GameObject* o) { return o && o->ActiveInHierarchy(); };
    bool closedFirst = false;
    bag->RequestWindow(nullptr, [bag] {
        bag->Grid()->Request({SelectElementData(2, "Green Bean", "items/green-bean", true)});
    });
    ASSERT_TRUE(RunUntil([&] { return bag->Openned && Shown(bag->animationParam.Object()); }));
    RoomCall("SetRespawEnabled", {"[]"});
    EXPECT_FALSE(bag->Openned);
    ASSERT_TRUE(RunUntil([&] {
        if (!Shown(bag->animationParam.Object()) && !Showing("Spawn")) closedFirst = true;
        return Showing("Spawn");
    }));
    EXPECT_TRUE(closedFirst);
    EXPECT_FALSE(Shown(bag->animationParam.Object()));
}

TEST_F(ArenaAssemblyTest, DamageNumbersExplosionsTeamPointsAndTheLogAndChatShowInTheArena) {
    // A damage report floats its number over the hit for 0.3 s, critical ones in their colour.
    FXPooling* texts = arena->FXPooling.Get();
    ASSERT_NE(texts, nullptr);
    RoomCall("OnNetworkMeleeDamage", {0.1234f, Vector2{2, 1.5f}, false});
    RoomCall("OnNetworkTechniqueDamage", {0.5f, Vector2{-3, 1}, true});
    ASSERT_EQ(texts->poolData.size(), 2u);
    FXText* first = texts->poolData[0].Get();
    FXText* second = texts->poolData[1].Get();
    EXPECT_TRUE(first->Enabled && first->gameObject->ActiveSelf());
    EXPECT_EQ(first->text->text, "12.34");
    EXPECT_EQ(first->position, (Vector2{2, 1.5f}));
    EXPECT_EQ(first->text->colorGradient, first->baseColor);
    EXPECT_EQ(second->text->text, "50");
    EXPECT_EQ(second->text->colorGradient, second->critialColor);
    engine().RunFor(FXPooling::kShowSeconds);
    EXPECT_FALSE(first->Enabled || first->gameObject->ActiveSelf());
    // An idle text is used again, in the normal colour.
    RoomCall("OnNetworkMeleeDamage", {0.1f, Vector2{0, 0}, false});
    EXPECT_EQ(texts->poolData.size(), 2u);
    EXPECT_EQ(first->text->text, "10");

    // Another client's hit exploded there.
    EffectPooling* effects = EffectPooling::instance();
    ASSERT_NE(effects, nullptr);
    RoomCall("OnRequestExplosionAtPosition", {Vector2{4, 2}});
    int exploding = 0;
    for (const auto& effect : effects->objectData)
        if (effect && effect->enable &&
            effect->gameObject->transform.Position() == Vector3(Vector2{4, 2}))
            ++exploding;
    EXPECT_EQ(exploding, 1);

    // A team kill scores for the other side; "NT" scores nothing.
    GameplayConfiguration* configuration = arena->arenaConfig.Get();
    RoomCall("UpdateLogPVP", {"Zed", 8, 0, "Ann", 0, "T1", "T2"});
    RoomCall("UpdateLogPVP", {"Ann", 7, 0, "Zed", 0, "NT", "NT"});
    EXPECT_EQ(configuration->scoreTeam2, 1);
    EXPECT_EQ(configuration->scoreTeam1, 0);

    // The log and the chat go to the chat panel's rows, a peer's markup shown as written; a
    // fifth log line pushes the first out of the four rows.
    GameplayChat* chat = arena->Chat.Get();
    ASSERT_NE(chat, nullptr);
    RoomCall("UpdateLog", {"<b>Mo</b>", 0, "#0"});
    RoomCall("Log_OnDefeatByMob", {"Ann", 0});
    RoomCall("Log_OnDefeatHimself", {"Zed", 0});
    RoomCall("UpdateChat", {"Zed", "Zed slot", "", "hi <i>all</i>", 0, 8, 0});
    EXPECT_EQ(Rows(chat->messageUIList),
              (std::vector<std::string>{"Ann Defeated Zed", "<b>Mo</b> Join on Room ",
                                        "Ann defeated by mob", "Zed defeated himself"}));
    EXPECT_EQ(chat->messageUIList[1]->text, "&lt;b>Mo&lt;/b><color=yellow> Join on Room </color>");
    EXPECT_EQ(Rows(chat->messageChatUIList)[0], "Zed: hi <i>all</i>");
    // The gadgets' own part is not built; their log lines are.
    RoomCall("CreateGadget", {Vector2{1, 1}, 3, 2, 0});
    RoomCall("DestroyPreviousGadgets", {"<i>Zed</i>"});
    EXPECT_EQ(Rows(chat->messageUIList),
              (std::vector<std::string>{"Ann defeated by mob", "Zed defeated himself", "Gadget ON",
                                        "<i>Zed</i> open the Gadget"}));

    // Loot marks the bag for its next synchronisation (the message box is not built).
    RoomCall("OnGetLoot", {"[]"});
    EXPECT_TRUE(Room::instance->PlayerCatchLoot);
}

TEST_F(ArenaAssemblyTest, AKnockOutHidesTheControlsAndHoldsTheCameraOnTheFallenFighter) {
    Spawn({2, 0, 0});
    if (HasFatalFailure()) return;
    PlayerCamera* camera = arena->playerCamera.Get();
    ASSERT_NE(camera, nullptr);
    // The owner's fighter gets the camera and the controls.
    EXPECT_EQ(camera->target.Get(), Ann()->gameObject);
    EXPECT_TRUE(camera->followPlayer);
    ASSERT_NE(ControlWindow(), nullptr);
    EXPECT_TRUE(ControlWindow()->ActiveSelf());

    // A pipe teleport places the camera where the fighter comes out and goes on following.
    ASSERT_GT(camera->GetPos().x, 1);
    server->SendCall(kAnnView, "OnPipeTeleport", {Vector2{0, 3}});
    ASSERT_TRUE(RunUntil([&] { return Ann()->transform->Position().x == 0; }));
    EXPECT_NEAR(camera->GetPos().x, 0, 0.1) << "placed there at once, not smoothed";
    EXPECT_TRUE(camera->followPlayer);

    RoomCall("OnKO", {kAnnId, false, false});
    EXPECT_FALSE(ControlWindow()->ActiveSelf());
    EXPECT_FALSE(camera->followPlayer);
    const Vector3 fighter = Ann()->transform->Position();
    EXPECT_FLOAT_EQ(camera->GetPos().x,
                    Mathf::Clamp(fighter.x, camera->map.Min_x, camera->map.Max_x));

    // A round with a timer shows them again; a tie hides them.
    RoomCall("OnInitializeRound", {true, 90.0f});
    EXPECT_TRUE(ControlWindow()->ActiveSelf());
    RoomCall("OnTie", {true});
    EXPECT_FALSE(ControlWindow()->ActiveSelf());
}

TEST_F(ArenaAssemblyTest, LeavingTheMatchBringsTheMenuAndItsMusicBack) {
    SoundManager* sound = hub->soundManager;
    ASSERT_TRUE(sound && sound->audioSourceLoop);
    EXPECT_FALSE(sound->isPlayingMenuSound) << "the arena plays its own theme";
    server->OnCall("AbandonarPartida", [](LoopbackGameServer& s, const LoopbackGameServer::Call&) {
        s.SendCall(1, "AbandonarPartidaCallback", {0});
    });
    hub->networkClient->AbandonarPartida();
    ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name == "Main"; }));
    EXPECT_TRUE(sound->isPlayingMenuSound);
    EXPECT_EQ(sound->audioSourceLoop->clip, hub->Orvane()->SoundSettings().MenuSound());
    EXPECT_TRUE(sound->audioSourceLoop->IsPlaying());
}

// An item used in the match changes what the account owns: leaving makes the next screen that
// needs the item lists download them again.
TEST_F(ArenaAssemblyTest, LeavingAfterUsingAnItemMarksTheItemListsForDownload) {
    GameplayManager* manager = GameplayManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (bool used : {false, true}) {
        SCOPED_TRACE(used ? "an item used" : "no item used");
        hub->APIDatabase()->ItemDataDownloaded = true;
        hub->UserInventory()->ItemDataDownloaded = true;
        manager->AlreadyUsedItem = used;
        manager->DisconnectRoom();
        EXPECT_EQ(hub->APIDatabase()->ItemDataDownloaded, !used);
        EXPECT_EQ(hub->UserInventory()->ItemDataDownloaded, !used);
    }
}

// The list of seams left empty on purpose: each line a seam of the program's own code with the
// feature that will connect it; and the check the end-to-end runs use.
TEST(WaitingSeams, TheListNamesSeamsOfTheProgramAndTheCheckRefusesOthers) {
    testing_support::WaitingSeams list = testing_support::ReadWaitingSeams();
    EXPECT_TRUE(list.errors.empty()) << list.errors.front();
    EXPECT_FALSE(list.names.empty());
    std::string sources;
    for (const char* folder : {"core", "ui", "fighters", "techniques", "match", "appearance",
                               "world", "economy", "social", "app"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(ARENA_SOURCE_DIR) / folder))
            if (entry.path().extension() == ".h" || entry.path().extension() == ".cpp") {
                std::ifstream in(entry.path());
                sources += std::string(std::istreambuf_iterator<char>(in), {});
            }
    for (const std::string& name : list.names)
        EXPECT_NE(sources.find("\"" + name + "\""), std::string::npos)
            << name << " is listed but is no seam of the program";

    struct Case {
        const char* output;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"[info] nothing empty\n", true},
        {"[warning] not connected: Room.createGadget\n", true},
        {"[warning] not connected: Room.createGadget\n[warning] not connected: Nobody.listsThis\n",
         false},
        {"[warning] no text for key 'options' in English (data/i18n/)\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testing_support::UnlistedSeams(c.output, list).empty(), c.passes) << c.output;

    testing_support::TempDir dir;
    // Each bad line is named with its place in the file.
    struct BadList {
        const char* text;
        const char* error;
    };
    const std::vector<BadList> badLists = {
        {"Room.deathZoom\n", "list.txt:3: Room.deathZoom names no feature"},
        {"deathZoom  the camera effects\n", "list.txt:3: 'deathZoom' is no seam name"},
        {"Room.deathZoom  the camera effects\nRoom.deathZoom  again\n",
         "list.txt:4: Room.deathZoom is listed twice"},
    };
    for (const BadList& c : badLists) {
        testing_support::WriteFile(dir.Path() / "list.txt",
                                   std::string("# a comment\n\n") + c.text);
        auto bad = testing_support::ReadWaitingSeams(dir.Path() / "list.txt");
        ASSERT_EQ(bad.errors.size(), 1u) << c.text;
        EXPECT_NE(bad.errors[0].find(c.error), std::string::npos) << bad.errors[0];
    }
}

}  // namespace
