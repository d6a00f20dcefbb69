/*
 * Drives rooms on two connected clients against a loopback game server, in both directions. Calls
 * made on a client's room are looked up in the server's call record, with view, sender and
 * arguments. Calls sent by the server are checked through the room's reactions, which the fixture
 * replaces with recorders that append one text line each to a list per client. Calls travel
 * asynchronously, so a test waits with RunUntil for a later event before it compares anything. The
 * last test needs no connection and checks the damage text alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/StaticComponents.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/PlayerManager.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/net/GameNetwork.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RichText.h"
#include "records/LocalTechniqueData.h"
#include "records/UserTechnique.h"
#include "tests/support/MatchClients.h"

using namespace platform;
using testing_support::LoopbackGameServer;
using testing_support::MatchClientsTest;

namespace {

// The view id under which the fixture creates the room. Calls to and from it are addressed by this
// id, so another room in the same test needs a different one, such as 1001 below.
constexpr uint32_t kRoomView = 1000;

// Gives positions the form that the expected lines use, for example "(1, 2)" for the vector 1, 2.
std::string Show(Vector2 v) {
    return DescribeValue(v);
}

// Starts each test with both clients connected, a room on each, and every effect of those rooms
// recorded as text. A test can then compare whole lists of lines, which checks the order of
// effects and the absence of extra ones as well as their content.
class RoomTest : public MatchClientsTest {
protected:
    // The order matters: the room can only be created for connected clients, and Record needs the
    // room that CreateRoom makes.
    void SetUp() override {
        ConnectBoth();
        // A fatal assertion inside a helper returns only from that helper, so SetUp has to look
        // for the failure itself before it goes on.
        if (HasFatalFailure()) return;
        CreateRoom(kRoomView);
        if (HasFatalFailure()) return;
        Record(a, effectsA);
        Record(b, effectsB);
    }

    // Every reaction of the client's room writes a line of what it was asked.
    void Record(Client& client, std::vector<std::string>& out) {
        // Assigning the reactions here replaces whatever the room held, so from this point an
        // effect shows up as a line only.
        RoomReactions& r = RoomOf(client)->reactions;
        // Each reaction holds its own copy of add, but all the copies refer to the same list. That
        // list must therefore stay in place for as long as the room can react, which is why the
        // fixture passes its own members.
        auto add = [&out](std::string line) { out.push_back(std::move(line)); };
        r.enableAnimatedObjects = [add](bool on) {
            add(std::string("animated ") + (on ? "on" : "off"));
        };
        r.requestTextFX = [add](const std::string& text, Vector2 pos, bool critical) {
            add("number " + text + " at " + Show(pos) + (critical ? " critical" : ""));
        };
        r.requestExplosion = [add](Vector2 pos) { add("explosion at " + Show(pos)); };
        r.overrideMessageFont = [add] { add("plain font"); };
        r.requestMessageWindow = [add](const std::string& line) { add("message '" + line + "'"); };
        r.syncTileDamage = [add](Vector3 pos, float life) {
            add("tile damage " + DescribeValue(pos) + " life " + DescribeValue(life));
        };
        r.syncTileAwake = [add](const std::string& data) { add("buffered damage " + data); };
        r.destroyTileByRPC = [add](TileCell c) {
            add("destroy cell " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                std::to_string(c.z));
        };
        r.destroyTileAwake = [add](const std::string& data) { add("buffered destroy " + data); };
        r.startRoundTimer = [add](float s) { add("timer " + DescribeValue(s)); };
        r.resetRoundTimer = [add] { add("timer reset"); };
        r.enableGameplayWindow = [add](bool on) {
            add(std::string("controls ") + (on ? "on" : "off"));
        };
        r.setTeamPoint = [add](const std::string& team) { add("team point " + team); };
        r.requestBottomBanner = [add] { add("bottom banner"); };
        r.queueRoundMessages = [add](const std::vector<std::string>& messages,
                                     std::function<void()> onFinish) {
            std::string line = "messages";
            for (const auto& m : messages) line += " " + m;
            add(line);
            // Finishing at once, rather than after some display time, lets the steps that follow
            // the messages land in the same record. The camera and death zoom lines of a won
            // knockout come after "messages" for this reason.
            onFinish();
        };
        r.focusCamera = [add](Vector3 p) { add("camera on " + DescribeValue(p)); };
        r.deathZoom = [add] { add("death zoom"); };
        r.updateLog = [add](const std::string& line) { add("log " + line); };
        r.updateChat = [add](const std::string& line) { add("chat " + line); };
        // The transform is left out of the line, so a test sees that a bubble was asked for and
        // its text, but not over whom.
        r.requestChatBubble = [add](const std::string& text, Transform*) { add("bubble " + text); };
        r.createGadget = [add](Vector2 pos, int instanceId, int id, int type) {
            add("gadget " + Show(pos) + " " + std::to_string(instanceId) + " " +
                std::to_string(id) + " " + std::to_string(type));
        };
        r.disposeGadgets = [add] { add("gadgets gone"); };
        r.playerDefeated = [add] { add("respawn offer"); };
    }

    // Sends a call to client A's room and returns what it did, up to a marker call behind it.
    std::vector<std::string> EffectsOf(const std::string& method, const NetArgs& args) {
        // Drops the lines of earlier calls, including the previous marker, which would otherwise
        // end the wait below at once.
        effectsA.clear();
        server->SendCallTo(a.number, kRoomView, method, args);
        // The marker relies on calls to one client being handled in the order they were sent: once
        // its line appears, the call before it has finished, even if that call had no effect. A
        // tested call must not itself end with "animated off", or the wait would stop too early.
        server->SendCallTo(a.number, kRoomView, "OnEnableAnimatedObjects", {false});
        EXPECT_TRUE(RunUntil([&] {
            return !effectsA.empty() && effectsA.back() == "animated off";
        })) << method;
        std::vector<std::string> effects = effectsA;
        // Takes the marker off again. The check for an empty list matters when the wait timed out,
        // since EXPECT_TRUE records the failure and carries on.
        if (!effects.empty()) effects.pop_back();
        return effects;
    }

    // Lines in the order the effects happened. EffectsOf clears only client A's list, so client
    // B's keeps everything since SetUp and can show that a call to A stayed with A.
    std::vector<std::string> effectsA;
    std::vector<std::string> effectsB;
};

TEST_F(RoomTest, CreatedWithItsIdAndReadsTheDamageSettingOnce) {
    In(a, [&] {
        auto* created = RoomOf(a)->gameObject->GetComponent<OnInstantiateRoom>();
        // Being fatal, this keeps a null component from being read below, but it leaves only the
        // lambda. The comparison of the two rooms still runs.
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->roomId, 42);
        EXPECT_TRUE(RoomOf(a)->initialized);
        EXPECT_TRUE(RoomOf(a)->showNetworkDamage);
    });
    // Each client has its own room, as its own scene's single instance.
    EXPECT_NE(RoomOf(a), RoomOf(b));
}

// Runs one table of room methods against the server's record. The method names differ from the
// call names in places: NetworkMobDamage arrives as "OnMobDamage" and ChatMessage as "UpdateChat".
TEST_F(RoomTest, CallsToTheServerCarryTheirArgumentsInOrder) {
    struct Case {
        const char* method;
        std::function<void(Room&)> send;
        NetArgs args;
    };
    // Most arguments arrive as given, but some are converted. A tile cell goes out as a JSON
    // string with x, y and z, and SmallBall goes out as the number 2. Methods without parameters,
    // such as CheckForWinner, still send a single true.
    const std::vector<Case> cases = {
        {"OnTileCollider",
         [](Room& r) {
             r.OnTileDamage({-1, 2, 0});
         },
         {R"({"x":-1,"y":2,"z":0})"}},
        {"NetworkMeleeDamage",
         [](Room& r) {
             r.NetworkMeleeDamage(7, true, {1.5f, -2});
         },
         {7, true, Vector2{1.5f, -2}}},
        {"OnMobDamage",
         [](Room& r) {
             r.NetworkMobDamage(30, false, {0, 0.6f});
         },
         {30, false, Vector2{0, 0.6f}}},
        {"NetworkTechniqueDamage",
         [](Room& r) {
             r.NetworkTechniqueDamage(8, false, {3, 4}, TechniqueDamageType::SmallBall);
         },
         {8, false, Vector2{3, 4}, 2}},
        {"RequestExplosionAtPosition",
         [](Room& r) {
             r.RequestExplosionAtPosition({5, 6});
         },
         {Vector2{5, 6}}},
        {"NPCHealing", [](Room& r) { r.NPCHealing(12); }, {12}},
        {"ReadyToRankedMode", [](Room& r) { r.ReadyToNextRound(); }, {true}},
        {"OnIntroComplete", [](Room& r) { r.OnIntroComplete(); }, {true}},
        {"OnExitRoundMessage", [](Room& r) { r.OnExitRoundMessage(); }, {true}},
        {"OnUserDestroyed", [](Room& r) { r.OnUserDestroyed(); }, {true}},
        {"RequestScoreOnServer", [](Room& r) { r.RequestScoreOnServer(false); }, {false}},
        {"CheckForWinner", [](Room& r) { r.CheckForWinner(); }, {true}},
        {"Death", [](Room& r) { r.Death(-5); }, {-5}},
        {"UpdateChat", [](Room& r) { r.ChatMessage("gg"); }, {"gg"}},
        {"OnGetGadget", [](Room& r) { r.DestroyGadget(900, 3); }, {900, 3}},
    };
    for (const Case& c : cases) {
        // The count is taken before sending so that the wait looks for one more call than before,
        // whatever the server has already recorded under that name.
        size_t before = server->CountCalls(c.method);
        In(a, [&] { c.send(*RoomOf(a)); });
        ASSERT_TRUE(RunUntil([&] { return server->CountCalls(c.method) > before; })) << c.method;
        // The newest call of that name is the one just sent. Checking its view and client as well
        // shows that it came from A's room.
        auto call = server->CallsNamed(c.method).back();
        EXPECT_EQ(call.viewId, kRoomView) << c.method;
        EXPECT_EQ(call.client, a.number) << c.method;
        EXPECT_EQ(call.args, c.args) << c.method;
    }
}

TEST_F(RoomTest, IntroEndIsNotReportedWhenTheRoomIgnoresIt) {
    In(a, [&] {
        RoomOf(a)->ignoreIntro = true;
        RoomOf(a)->OnIntroComplete();
        // Sent after the intro report on the same connection, this call acts as a marker. When the
        // server has it, an intro report would have been counted already.
        RoomOf(a)->CheckForWinner();
    });
    // Without this wait the count of zero below would prove nothing, as a call could still be on
    // its way.
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("CheckForWinner") == 1; }));
    EXPECT_EQ(server->CountCalls("OnIntroComplete"), 0u);
}

// The values are positional, so the receiver tells them apart by index alone. Giving neighbouring
// fields different values, such as 4, 5 and 6 for the three animations, makes a swap show up.
TEST_F(RoomTest, RespawnSendsItsTwentyOneValues) {
    RespawnData data;
    data.characterName = "Kato";
    data.upgradeJson = R"([{"upgrade_id":4,"index":1}])";
    data.attributePointsJson = R"([{"Type":2,"Amount":3}])";
    data.slotId = 2;
    data.outfitJson = "[]";
    // Slot 0, id 11 and colours 1 and 2 come back in the JSON as slotIndex, Id and colorData. The
    // helperId of -1 is what the record holds when none is given.
    data.techniques = {LocalTechniqueData(0, 11, {1, 2})};
    data.transformations = {3, 0, 7};
    data.idleAnimation = 4;
    data.energyAnimation = 5;
    data.runAnimation = 6;
    data.raceId = 2;
    data.alignmentId = 3;
    data.vocationId = 1;
    data.currentTransformationId = 9;
    In(a, [&] { RoomOf(a)->Respaw(data); });
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("RespawPlayer") == 1; }));
    // Indexes 15 to 18 carry race 2, alignment 3, vocation 1 and transformation 9. The 1, 1, 0, 0
    // at indexes 11 to 14 are not set by any line above, and the last two are the empty name and
    // zero colour of a player without guild data.
    const NetArgs expected = {"Kato", R"([{"upgrade_id":4,"index":1}])",
                              R"([{"Type":2,"Amount":3}])", 2, "[]", 1,
                              // The records as the JSON writer gives them (keys sorted).
                              R"([{"Id":11,"colorData":[1,2],"helperId":-1,"slotIndex":0}])",
                              "[3,0,7]", 4, 5, 6, 1, 1, 0, 0, 2, 3, 1, 9, "", 0};
    auto call = server->CallsNamed("RespawPlayer")[0];
    // Fatal, so that the loop below cannot index past the end of a shorter list.
    ASSERT_EQ(call.args.size(), 21u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(call.args[i], expected[i])
            << "value " << i + 1 << ": " << DescribeValue(call.args[i]);

    // With guild data the last two carry the guild's name and colour.
    data.guildName = "Wolves";
    data.guildColor = 5;
    // Builds the list directly without sending a call, which is enough to see where the guild data
    // goes.
    NetArgs withGuild = Room::RespawnValues(data);
    EXPECT_EQ(withGuild[19], NetValue("Wolves"));
    EXPECT_EQ(withGuild[20], NetValue(5));
}

// Sends each call in turn to one room and compares the full list of effects. An empty list is a
// real expectation: an empty loot string, a round start with false and "RoomInfo" must write
// nothing.
TEST_F(RoomTest, CallsFromTheServerHaveTheirEffects) {
    // A fighter registered in A's room, for the round end's camera.
    In(a, [&] {
        GameObject* fighter = GameObject::Create("Kato");
        fighter->transform.SetPosition({3, 1, 0});
        // Id 7 is what the knockout cases name. Id 99 is left unregistered on purpose for the case
        // with no such fighter.
        RoomOf(a)->RegisterPlayer(fighter, 7);
    });
    struct Case {
        const char* method;
        NetArgs args;
        std::vector<std::string> effects;
    };
    // A damage of 0.1234 shows as 12.34. Loot of type 77 is skipped, while the known types 1 and 3
    // are listed, and "[]" still opens an empty message. The tile position -1.5, 2.7 becomes cell
    // -1, 2, so the fraction is cut towards zero; rounding down would give -2. In the chat cases
    // the last value selects the style: 0 is plain, 9 colours the message and 1 also adds the [GM]
    // tag. Two "NT" teams score no team point, while T1 against T2 scores for T1.
    const std::vector<Case> cases = {
        {"OnEnableAnimatedObjects", {true}, {"animated on"}},
        {"OnNetworkMeleeDamage", {0.1234f, Vector2{1, 2}, false}, {"number 12.34 at (1, 2)"}},
        {"OnNetworkTechniqueDamage", {0.5f, Vector2{0, 0}, true}, {"number 50 at (0, 0) critical"}},
        {"OnRequestExplosionAtPosition", {Vector2{2, 3}}, {"explosion at (2, 3)"}},
        {"OnGetLoot",
         {R"([{"type":1,"amount":20},{"type":77,"amount":1},{"type":3,"amount":2}])"},
         {"plain font", "message '20x coinGold 2x coinStarToken '"}},
        {"OnGetLoot", {"[]"}, {"plain font", "message ''"}},
        {"OnGetLoot", {""}, {}},
        {"SyncTileDamage", {Vector3{1, 2, 0}, 0.5f}, {"tile damage (1, 2, 0) life 0.5"}},
        {"BufferedTileDamage", {"[]"}, {"buffered damage []"}},
        {"OnTileDestroy", {Vector3{-1.5f, 2.7f, 0}}, {"destroy cell -1 2 0"}},
        {"BufferedTileDestroy", {"[]"}, {"buffered destroy []"}},
        {"OnInitializeRound", {true, 90.0f}, {"timer 90", "controls on"}},
        {"OnInitializeRound", {false, 90.0f}, {}},
        {"OnKO",
         {7, true, false},
         {"controls off", "bottom banner", "messages KO Youwin", "camera on (3, 1, 0)",
          "death zoom"}},
        {"OnKO", {7, false, true}, {"controls off", "bottom banner", "messages Timeout Youlose"}},
        {"OnKO", {99, false, false}, {"controls off", "bottom banner", "messages KO Youlose"}},
        {"OnTie", {true}, {"controls off", "messages Tie"}},
        {"OnUserWinRound", {"Kato", false}, {"controls off", "timer reset"}},
        {"SetRespawEnabled", {"[]"}, {"respawn offer"}},
        {"UpdateLog", {"Kato", 0, "#0"}, {"log Kato<color=yellow> Join on Room </color>"}},
        {"UpdateLog", {"Kato", 0, "#1"}, {"log Kato<color=yellow> Leave from Room </color>"}},
        {"UpdateLog", {"Kato", 0, "#2"}, {"log Kato<color=yellow> Connect on a Room </color>"}},
        {"UpdateLog",
         {"Kato", 0, "#3"},
         {"log Kato<color=yellow> Connect on another dimension </color>"}},
        {"UpdateLog", {"Kato", 0, "hello"}, {"log hello"}},
        {"Log_OnDefeatHimself", {"Kato", 0}, {"log Kato <color=red>defeated</color> himself"}},
        {"Log_OnDefeatByMob", {"Kato", 0}, {"log Kato <color=red>defeated</color> by mob"}},
        {"UpdateLogPVP",
         {"Kato", 7, 0, "Ren", 0, "NT", "NT"},
         {"log Kato<color=#a52a2aff> Defeated </color>Ren"}},
        {"UpdateLogPVP",
         {"Kato", 7, 0, "Ren", 0, "T1", "T2"},
         {"log Kato<color=#a52a2aff> Defeated </color>Ren", "team point T1"}},
        {"UpdateChat",
         {"Kato", "slot", "tag", "hi", 0, 7, 0},
         {"chat <color=yellow>Kato</color>: hi"}},
        {"UpdateChat",
         {"Kato", "slot", "tag", "hi", 0, 7, 9},
         {"chat <color=yellow>Kato</color>: <color=#99E5FF>hi</color>"}},
        {"UpdateChat",
         {"Kato", "slot", "tag", "hi", 0, 7, 1},
         {"chat <color=#FFD700>[GM]</color><color=yellow>Kato</color>: <color=#99E5FF>hi</color>"}},
        {"CreateGadget", {Vector2{1, 1}, 900, 3, 0}, {"gadget (1, 1) 900 3 0"}},
        {"DestroyPreviousGadgets",
         {"Ren"},
         {"log <color=yellow>Ren</color> open the Gadget", "gadgets gone"}},
        {"DestroyPreviousGadgets", {""}, {"log Gadget<color=red> OFF</color>", "gadgets gone"}},
        {"RoomInfo", {2, 42, "Kato,Ren"}, {}},
    };
    // The cases share one room and run in table order, so state left by one is present for the
    // next.
    for (const Case& c : cases) EXPECT_EQ(EffectsOf(c.method, c.args), c.effects) << c.method;

    // This flag writes no line, so it has to be read from the room itself once the table has run.
    In(a, [&] { EXPECT_TRUE(RoomOf(a)->PlayerCatchLoot); });
    EXPECT_EQ(effectsB, std::vector<std::string>{}) << "calls to A reached B";
}

TEST_F(RoomTest, LobbyLinesAndDamageSetting) {
    // The same codes "#0" and "#1" say "Lobby" instead of "Room" while this is set.
    a.networkClient->OnLobby = true;
    EXPECT_EQ(EffectsOf("UpdateLog", {"Kato", 0, "#0"}),
              std::vector<std::string>{"log Kato<color=yellow> Join on Lobby </color>"});
    EXPECT_EQ(EffectsOf("UpdateLog", {"Kato", 0, "#1"}),
              std::vector<std::string>{"log Kato<color=yellow> Leave from Lobby </color>"});

    // "showDamage" stored as false is read once at creation: no number on B's next room.
    In(b, [] { PlayerPrefs::SetBool("showDamage", false); });
    // The new room has to be created after the setting is stored, since a change would not reach a
    // room that already exists.
    server->CreateForAll(1001, LoopbackGameServer::kNoClient, "Room", {43});
    Room* second = nullptr;
    // The view is looked up again on each pass because it is null until the creation reaches B.
    // Waiting for initialized as well keeps the setting from being read too early.
    ASSERT_TRUE(RunUntil([&] {
        second = In(b, [] {
            NetworkView* view = GameNetwork::Instance().FindView(1001);
            return view ? view->GetComponent<Room>() : nullptr;
        });
        return second && second->initialized;
    }));
    EXPECT_FALSE(second->showNetworkDamage);
    EXPECT_NE(second, RoomOf(b)) << "the first room stays the instance";
}

// Covers the calls both before and after ReadyToRankedMode has stored its callbacks. Beforehand
// they must still update the room's state without anything to call.
TEST_F(RoomTest, RankedCallsRunTheMatchFlowsCallbacksOnceStored) {
    // Before the ready call only the flags and the round change.
    EXPECT_TRUE(EffectsOf("OnReadyToRankedMode", {2}).empty());
    EXPECT_TRUE(EffectsOf("OnOpponentLeftRankedMatch", {true}).empty());
    EXPECT_TRUE(EffectsOf("OnCancelMatch", {true}).empty());
    In(a, [&] {
        // The round number counts from zero: the 2 sent above gives the third round, and the 1
        // sent later gives the second.
        EXPECT_EQ(RoomOf(a)->CurrentRound(), Round::ThirdRound);
        EXPECT_TRUE(RoomOf(a)->OpponentLeftMatch);
        EXPECT_TRUE(RoomOf(a)->IsMatchCanceled);
    });

    std::vector<std::string> flow;
    In(a, [&] {
        // The callbacks refer to the local flow list, so the calls that trigger them have to be
        // finished within this test.
        RoomOf(a)->ReadyToRankedMode(
            [&] { flow.push_back("initialize"); },
            [&](const std::string& who, bool tie) {
                flow.push_back("round " + who + (tie ? " tie" : ""));
            },
            [&](const std::string& who) { flow.push_back("match " + who); },
            [&] { flow.push_back("opponent left"); }, [&] { flow.push_back("cancelled"); });
    });
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("ReadyToRankedMode") == 1; }));
    // The returned effects are ignored here. EffectsOf serves to wait until each call has been
    // handled before the next is sent, which fixes the order in flow.
    EffectsOf("OnReadyToRankedMode", {1});
    EffectsOf("OnUserWinRound", {"Kato", true});
    EffectsOf("OnUserWinMatch", {"Kato"});
    EffectsOf("OnOpponentLeftRankedMatch", {true});
    EffectsOf("OnCancelMatch", {true});
    // A round the game does not have leaves the round as it was.
    EffectsOf("OnReadyToRankedMode", {9});
    // The second "initialize" belongs to the call with 9: an unknown round still runs the
    // callback, though it does not change the round.
    EXPECT_EQ(flow, (std::vector<std::string>{"initialize", "round Kato tie", "match Kato",
                                              "opponent left", "cancelled", "initialize"}));
    // Still the second round from the call with 1, not the third round set at the start.
    In(a, [&] { EXPECT_EQ(RoomOf(a)->CurrentRound(), Round::SecondRound); });
}

TEST_F(RoomTest, ChatFromAPeerIsRelayedToBothWithItsMarkupShownAsWritten) {
    // The server relays A's line to everyone in the room with the sender's name.
    server->OnCall("UpdateChat", [](LoopbackGameServer& s, const LoopbackGameServer::Call& call) {
        s.SendCallToAll(call.viewId, "UpdateChat",
                        {"<b>Ann</b>", "slot", "tag", call.args[0].String(), 0, 7, 0});
    });
    // Holds size and colour tags plus a ready-made "&lt;". If the ampersand were not escaped too,
    // that entity would show as "<" and differ from what was typed.
    const std::string message = "hi <size=80>BIG</size> <color=red>x</color> &lt;";
    In(a, [&] { RoomOf(a)->ChatMessage(message); });
    ASSERT_TRUE(RunUntil([&] { return !effectsA.empty() && !effectsB.empty(); }));
    for (const auto* effects : {&effectsA, &effectsB}) {
        // One line per client: outside the lobby a chat line brings no bubble with it.
        ASSERT_EQ(effects->size(), 1u);
        // Cuts off the "chat " that the recorder put in front, leaving the line as the room passed
        // it on.
        std::string line = effects->front().substr(std::string("chat ").size());
        // What the label shows is the peer's text exactly as typed, name and message.
        EXPECT_EQ(RichText::Strip(line), "<b>Ann</b>: " + message);
        // Parsed with a white, size 14 base. A run of another size would mean that the peer's size
        // tag had been obeyed instead of shown.
        auto runs = RichText::Parse(line, Color::White(), 14);
        for (const auto& run : runs) EXPECT_EQ(run.size, 14) << run.text;
        // Must come before front(), which needs at least one run.
        ASSERT_FALSE(runs.empty());
        EXPECT_NE(runs.front().color, Color::White()) << "the sender's name keeps its colour";
    }

    // Log lines carry the peer's names escaped as well.
    EXPECT_EQ(RichText::Strip(
                  EffectsOf("UpdateLogPVP", {"<i>K</i>", 7, 0, "<size=9>R", 0, "NT", "NT"})[0]),
              "log <i>K</i> Defeated <size=9>R");
    // Free text replaces the whole line, so the sender's name does not appear, and its colour tag
    // is shown rather than applied.
    EXPECT_EQ(
        RichText::Strip(EffectsOf("UpdateLog", {"<b>n</b>", 0, "<color=red>free</color>"})[0]),
        "log <color=red>free</color>");
}

TEST_F(RoomTest, InTheLobbyAChatLineAlsoBubblesOverTheSendersFighter) {
    // A bubble needs both this flag and a registered fighter with the sender's network id, which
    // is the sixth value of the chat call.
    a.networkClient->OnLobby = true;
    // The fighter registry of A's arena knows network id 7.
    In(a, [&] {
        GameObject* arena = GameObject::Create("Gameplay Components");
        auto* registry = arena->AddComponent<GameplayComponents>();
        registry->PlayerManager = arena->AddComponent<PlayerManager>();
        auto* fighter = GameObject::Create("Kato")->AddComponent<BasePlayerInstance>();
        fighter->networkId = 7;
        registry->PlayerManager->Register(fighter);
    });
    // Escaping turns each "<" into "&lt;" and leaves ">" alone, which is enough to stop a tag from
    // opening. The bubble gets the same escaped text as the chat line and is requested first.
    EXPECT_EQ(EffectsOf("UpdateChat", {"Kato", "slot", "tag", "<b>hey</b>", 0, 7, 0}),
              (std::vector<std::string>{"bubble &lt;b>hey&lt;/b>",
                                        "chat <color=yellow>Kato</color>: &lt;b>hey&lt;/b>"}));
    // Id 8 belongs to no registered fighter, so the line reaches the chat without a bubble.
    EXPECT_EQ(EffectsOf("UpdateChat", {"Ren", "slot", "tag", "yo", 0, 8, 0}),
              std::vector<std::string>{"chat <color=yellow>Ren</color>: yo"});
    // With the registry present the gadget line goes to the log.
    EXPECT_EQ(
        EffectsOf("CreateGadget", {Vector2{1, 1}, 900, 3, 0}),
        (std::vector<std::string>{"log Gadget<color=green> ON</color>", "gadget (1, 1) 900 3 0"}));
}

// Needs neither a client nor a room, because DamageText is called on the class itself.
TEST(RoomLines, DamageNumbersAreHundredthsOfTheFractionInShortestForm) {
    struct Case {
        float damage;
        const char* shown;
    };
    // The fraction times 100 is shown with at most two decimals and no trailing zeros, so 0.5
    // gives "50". At the edges, 0.125 becomes "0.12" but 0.135 becomes "0.14", so a final 5 does
    // not always go up. A tiny negative such as -0.001 must show as "0", without a minus sign.
    for (const Case& c : std::vector<Case>{{0.1234f, "12.34"},
                                           {0.5f, "50"},
                                           {0.00125f, "0.12"},
                                           {0.00135f, "0.14"},
                                           {0, "0"},
                                           {-0.00001f, "0"}}) {
        float rounded = -1;
        EXPECT_EQ(Room::DamageText(c.damage, &rounded), c.shown) << c.damage;
    }
}

}  // namespace
