/*
 * Runs a real NetworkClient against a loopback server that lives in the same engine, and checks
 * both directions of the traffic. Requests made on the client end up in the server's call record,
 * while calls sent by the server come back as callbacks, scene changes and client state. Nothing
 * travels until the engine is advanced, so a test sends, waits with RunUntil or WaitForCalls, and
 * then looks. To show that something did not happen, a test forces a full round trip with Settle
 * or lets extra time pass first. Server records and callback counters add up over a test, so
 * repeated steps compare against an earlier count or reset it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "core/UserProfile.h"
#include "core/WebRecords.h"
#include "match/BaseServerConnect.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayManager.h"
#include "match/NetworkClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Waits.h"
#include "platform/input/Input.h"
#include "platform/net/GameNetwork.h"
#include "platform/physics/Physics2D.h"
#include "platform/services/Audio.h"
#include "platform/tiles/Tilemap.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/Map.h"
#include "records/UserTechnique.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "ui/FlexibleWindow.h"
#include "world/MapController.h"

using namespace platform;
using testing_support::GameTest;
using testing_support::LoopbackGameServer;

namespace {

// The tests lean on these values: entering this room must give the name Arena, group 42, game mode
// 4 read as Unlimited, and map 1 in variant 0, which has to exist in the map catalogue for the
// arena to load.
constexpr const char* kRoomJson =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":3,"IA":false,"R":true,"TM":false,"GM":4,"UG":true,"MV":0})";

// Keeps the whole history of connection reports instead of the last one, so a test can compare the
// exact sequence, such as {true, false} for one connect followed by one disconnect.
struct RecordingServerConnect : BaseServerConnect {
    std::vector<bool> reports;
    void OnConnectToServer(bool connected) override { reports.push_back(connected); }
};

class NetworkClientTest : public GameTest {
public:
    // The server and its welcome handler are set up before the scene loads, and the client is
    // taken from the hub only after loading, since the scene supplies it.
    NetworkClientTest() {
        server = engine().AddSystem<LoopbackGameServer>();
        // This greeting, not the accepted login alone, is what runs the client's success callback.
        // A server that never sent it would leave Connect() below waiting.
        server->OnWelcome([](LoopbackGameServer& s) { s.SendCall(1, "ConectadoComSucesso", {3}); });
        LoadScene("Main");
        hub = StaticComponents::instance.Get();
        client = hub->networkClient;
        auto& settings = GameNetwork::Instance().settings;
        // Short timeouts let an unanswered or lost connection fail well inside the 5 seconds that
        // RunUntil allows.
        settings.connectTimeout = 0.5;
        settings.handshakeTimeout = 0.5;
        settings.peerTimeoutMinimumMs = 300;
        settings.peerTimeoutMaximumMs = 600;
        UserProfile* profile = hub->userProfile;
        // The two nicknames differ on purpose: the host form of Connect sends the profile's
        // nickname and the address form sends the record's, so the login test can tell which
        // source was read.
        profile->userNickname = "ProfileNick";
        profile->userData.data.userData.userNickname = "RecordNick";
        profile->userData.data.userData.score = 1234;
        profile->authorizationKey = "Bearer access-token-xyz";
        // The connection's calls into the scene's server choice, recorded in place of the menu's.
        if (BaseServerConnect* shipped = BaseServerConnect::Instance())
            GameObject::Destroy(shipped->gameObject);
        // A frame passes between destroying the scene's component and adding the recorder, so a
        // destruction put off to the end of the frame is done before the replacement exists.
        engine().Tick();
        serverConnect = GameObject::Create("server choice")->AddComponent<RecordingServerConnect>();
    }

    // Waits for either outcome, so a refused login fails quickly instead of running into the
    // timeout. The counters are not reset here: a test that connects a second time must set
    // successes to 0 first, or the wait ends at once on the old count and the check for exactly 1
    // no longer describes the new connection.
    void Connect() {
        client->Connect(
            LoopbackGameServer::kAddress, server->Port(), [this] { ++successes; },
            [this] { ++failures; });
        ASSERT_TRUE(RunUntil([&] { return successes > 0 || failures > 0; }));
        ASSERT_EQ(successes, 1);
    }

    // Advances the engine until the condition holds and returns false if 5 seconds pass without
    // it, so the result has to be asserted by the caller.
    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 5.0); }
    // Waits until the server has seen `count` calls of that name.
    bool WaitForCalls(const char* method, size_t count = 1) {
        // The count covers the whole life of the record, not the time since this call. To wait for
        // a new call of a name already seen, pass the earlier count plus one.
        return RunUntil([&] { return server->CountCalls(method) >= count; });
    }
    // Lets a round trip through the server happen, to check that something did not arrive.
    void Settle() {
        // The marker goes from client to server and ObjectCount comes back, so traffic sent
        // earlier in either direction has had its turn, given in-order delivery. Needs a live
        // connection, because without one the marker cannot arrive.
        size_t marker = server->CountCalls("Marker") + 1;
        GameNetwork::Instance().Send(1, "Marker", {});
        EXPECT_TRUE(RunUntil([&] { return server->CountCalls("Marker") >= marker; }));
        server->SendCall(1, "ObjectCount", {0});
        // The capture opens before the engine runs again, so the line the client writes on
        // receiving the count falls inside it.
        LogCapture log;
        EXPECT_TRUE(RunUntil([&] { return log.Contains("Object Count: 0"); }));
    }
    // Suits rooms that load the arena at once. A ranked room with a queue request pending stays in
    // the menu scene, so the ranked test sends the call by hand instead of waiting here for a
    // scene that would not come.
    void EnterRoom(bool ranked = false, bool lobby = false) {
        server->SendCall(1, "Vesk_ConnectedToRoom", {kRoomJson, ranked, lobby, Vector2{3, -1}});
        ASSERT_TRUE(RunUntil([&] { return SceneManager::GetActiveScene().name == "Multiplayer"; }));
        // One more frame after the scene becomes active lets its new components run before the
        // test looks at them.
        engine().Tick();
    }

    // Plain pointers that are fetched once and not deleted by the fixture. The hub and client are
    // still used after later scene loads, so the tests depend on them outliving a scene change.
    LoopbackGameServer* server = nullptr;
    StaticComponents* hub = nullptr;
    NetworkClient* client = nullptr;
    RecordingServerConnect* serverConnect = nullptr;
    int successes = 0;
    int failures = 0;
};

// The nickname source depends on which Connect overload is used, and the last value is the guild's
// name or an empty string without a guild. The host form in the guild Knights, for example, must
// send ProfileNick second and Knights seventh.
TEST_F(NetworkClientTest, TheSevenLoginValuesArriveInOrder) {
    struct Case {
        const char* name;
        bool hostForm;
        const char* guild;
        NetArgs expected;
    };
    std::vector<Case> cases = {
        {"host, no guild",
         true,
         nullptr,
         {"1", "ProfileNick", 1234, "", 0, "Bearer access-token-xyz", ""}},
        {"host, in a guild",
         true,
         "Knights",
         {"1", "ProfileNick", 1234, "", 0, "Bearer access-token-xyz", "Knights"}},
        {"address, no guild",
         false,
         nullptr,
         {"1", "RecordNick", 1234, "", 0, "Bearer access-token-xyz", ""}},
        {"address, in a guild",
         false,
         "Knights",
         {"1", "RecordNick", 1234, "", 0, "Bearer access-token-xyz", "Knights"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the guild of the case before. Without this the third case, which has none, would
        // still log in with Knights.
        hub->userProfile->guildData.reset();
        if (c.guild) {
            hub->userProfile->guildData = std::make_shared<GuildData>();
            hub->userProfile->guildData->guild.name = c.guild;
        }
        // Drops the logins of earlier cases, so exactly one hello is expected below and index 0
        // belongs to this case.
        server->ClearRecords();
        LogCapture log;
        if (c.hostForm)
            client->Connect(Host{LoopbackGameServer::kAddress, server->Port()}, nullptr, nullptr);
        else
            client->Connect(LoopbackGameServer::kAddress, server->Port(), nullptr, nullptr);
        // Both callbacks are null in these calls, so the connection has to be watched through
        // IsConnected, and the client must cope with having nobody to notify.
        ASSERT_TRUE(RunUntil([&] { return client->IsConnected(); }));
        ASSERT_EQ(server->Hellos().size(), 1u);
        EXPECT_EQ(server->Hellos()[0].password, "");
        EXPECT_EQ(server->Hellos()[0].loginValues, c.expected);
        // The authorization key is sent to the server but must not show up in the log.
        EXPECT_FALSE(log.Contains("access-token-xyz"));
        client->DisconnectFromServer();
        // Waits for both ends: the next case must not start while the server still holds the old
        // client.
        ASSERT_TRUE(RunUntil([&] { return !client->IsConnected() && !server->HasClient(); }));
    }
}

// The success callback stays registered after its first run, so a second greeting on the same
// connection takes the counter from 1 to 2. The server choice is told once, on the connection
// itself.
TEST_F(NetworkClientTest, ConnectingTellsTheServerChoiceAndEveryGreetingRunsTheSuccessCallback) {
    Connect();
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(serverConnect->reports, std::vector<bool>{true});
    server->SendCall(1, "ConectadoComSucesso", {5});
    ASSERT_TRUE(RunUntil([&] { return successes == 2; }));
    EXPECT_EQ(failures, 0);
}

// Covers failures found locally, such as connecting twice, as well as refusals and silence from
// the server. All must reach the callback of the attempt that failed, once.
TEST_F(NetworkClientTest, EachConnectFailureRunsTheFailureCallbackOnce) {
    struct Case {
        const char* name;
        // Runs after the client has been brought back to a disconnected state, which is why the
        // already-connected case opens its own connection here.
        std::function<void(NetworkClientTest&)> arrange;
        bool closedPort = false;
    };
    std::vector<Case> cases = {
        {"-1 already connected", [](NetworkClientTest& t) { t.Connect(); }},
        {"14 nobody listens", [](NetworkClientTest&) {}, true},
        {"71 server full", [](NetworkClientTest& t) { t.server->RefuseLogins(71); }},
        {"81 approval denied", [](NetworkClientTest& t) { t.server->RefuseLogins(81); }},
        {"70 no answer", [](NetworkClientTest& t) { t.server->IgnoreLogins(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends with a live connection, and the later ones need to start without it.
        // Waiting for the Disconnected status matters because an attempt made too early would fail
        // for the wrong reason.
        client->DisconnectFromServer();
        ASSERT_TRUE(RunUntil([&] {
            return GameNetwork::Instance().GetStatus() == GameNetwork::Status::Disconnected;
        }));
        // Undoes the refusal or silence that an earlier case set on the shared server.
        server->AcceptLogins();
        successes = failures = 0;
        c.arrange(*this);
        int failed = 0;
        int port = server->Port();
        // The temporary server exists just long enough to be given a port. It is destroyed at the
        // end of this block, which leaves a port number with nobody listening.
        if (c.closedPort) {
            LoopbackGameServer closed;
            port = closed.Port();
        }
        client->Connect(LoopbackGameServer::kAddress, port, nullptr, [&] { ++failed; });
        ASSERT_TRUE(RunUntil([&] { return failed > 0; }));
        // The wait above stops at the first failure, so this extra time gives a wrongly repeated
        // one the chance to raise the count to 2.
        engine().RunFor(0.3);
        EXPECT_EQ(failed, 1);
    }
}

// The search type picks the call: Aposta becomes BetServerList, Open becomes OpenServerList and
// Private becomes PrivateServerList. The optional id list travels as text, so {1, 2} is sent as
// [1,2] and no list as an empty string.
TEST_F(NetworkClientTest, RoomListsAreRequestedBySearchTypeAndAnsweredThroughThePendingCallback) {
    std::vector<std::string> answers;
    auto record = [&](const std::string& data) { answers.push_back(data); };

    // Without a connection the callback runs inside GetRoomData itself, so the answer can be
    // checked without advancing the engine.
    client->GetRoomData("Open", record, std::nullopt);
    EXPECT_EQ(answers, std::vector<std::string>{""}) << "no connection answers at once";

    Connect();
    client->GetRoomData("Aposta", record, std::vector<int>{1, 2});
    ASSERT_TRUE(WaitForCalls("BetServerList"));
    EXPECT_EQ(server->CallsNamed("BetServerList")[0].args, (NetArgs{"[1,2]"}));
    std::string list = std::string("[") + kRoomJson + "]";
    server->SendCall(1, "ServerList", {list});
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], list);

    // Neither request is answered here, as only what they send is under test. Waiting for the
    // second covers the first, which was sent before it.
    client->GetRoomData("Open", record, std::nullopt);
    client->GetRoomData("Private", record, std::vector<int>{3, 0, 7});
    ASSERT_TRUE(WaitForCalls("PrivateServerList"));
    EXPECT_EQ(server->CallsNamed("OpenServerList")[0].args, (NetArgs{""}));
    EXPECT_EQ(server->CallsNamed("PrivateServerList")[0].args, (NetArgs{"[3,0,7]"}));

    answers.clear();
    client->GetRoomData("Other", record, std::nullopt);
    EXPECT_EQ(answers, std::vector<std::string>{""})
        << "an unknown search type must not leave the caller waiting";
    // Gives a call wrongly sent for the unknown type time to arrive. The total must stay at 3: one
    // bet, one open and one private request.
    Settle();
    EXPECT_EQ(server->CountCalls("OpenServerList") + server->CountCalls("PrivateServerList") +
                  server->CountCalls("BetServerList"),
              3u);
}

// The code #01 is produced locally and synchronously when there is no connection. Once connected,
// the first Error from the server uses up the join's callback, so the second one finds nobody to
// tell.
TEST_F(NetworkClientTest, JoiningARoomWithoutAConnectionFailsAtOnceAndARefusalReachesTheJoinOnce) {
    std::vector<std::string> errors;
    client->ConnectRoom(42, "pw", [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(errors, std::vector<std::string>{"#01"});

    Connect();
    // The failed attempt must not have been kept and sent once the connection came up.
    EXPECT_EQ(server->CountCalls("ConnectRoom"), 0u);
    client->ConnectRoom(42, "pw", [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(WaitForCalls("ConnectRoom"));
    EXPECT_EQ(server->CallsNamed("ConnectRoom")[0].args, (NetArgs{42, "pw"}));
    server->SendCall(1, "Error", {"roomError1"});
    // Sent straight after the first refusal. Settle then makes sure it was handled before the list
    // is checked for having just two entries.
    server->SendCall(1, "Error", {"again"});
    Settle();
    EXPECT_EQ(errors, (std::vector<std::string>{"#01", "roomError1"}));
}

TEST_F(NetworkClientTest, EveryRequestSendsItsCallWithItsArguments) {
    // Reappears as the argument of RequestRankedMatch below, which shows that the ranked request
    // carries the current slot.
    hub->userData->currentSlot = 2;
    // The values differ from one another where they can, so swapped arguments would show. Map id
    // 5, 8 players and variation 1 go out as plain numbers, and GameMode::Advanced goes out as 3.
    CreateRoomData room;
    room.name = "My room";
    room.password = "secret";
    room.map.id = 5;
    room.playerCount = 8;
    room.gameMode = GameMode::Advanced;
    room.mapVariation = 1;
    struct Case {
        std::function<void(NetworkClient&)> request;
        const char* call;
        NetArgs args;
    };
    std::vector<Case> cases = {
        {[&](NetworkClient& c) { c.CreateRoom(room); },
         "CreateRoom",
         {"My room", "secret", 5, 8, false, false, true, true, 3, 1}},
        {[](NetworkClient& c) { c.PlayDirect(); }, "ConnectFirstRoom", {0}},
        {[](NetworkClient& c) { c.ConnectOnLobby(); }, "ConnectOnLobby", {0}},
        {[](NetworkClient& c) { c.ConnectOnAnotherDimension("desert_lobby", 2); },
         "ConnectOnAnotherDimension",
         {"desert_lobby", 2}},
        {[](NetworkClient& c) { c.RequestRankedMatch(nullptr); }, "RequestRankedMatch", {2}},
        {[](NetworkClient& c) { c.CancelRankedMatch(nullptr); }, "OnCancelRankedMatch", {true}},
        {[](NetworkClient& c) { c.JoinPlayerGroup(); }, "JoinPlayerToGroup", {0}},
        {[](NetworkClient& c) { c.AbandonarPartida(); }, "AbandonarPartida", {0}},
        {[](NetworkClient& c) { c.OnOnRequestFailConfirmation(true); },
         "OnRequestFailResult",
         {true}},
        {[](NetworkClient& c) { c.RequestSyncInventory(nullptr); }, "SyncInventory", {1}},
        {[](NetworkClient& c) { c.CheckForGameplayItems(nullptr); },
         "CheckForGameplayItems",
         {true}},
        {[](NetworkClient& c) { c.SyncScore(nullptr); }, "SyncScore", {true}},
        {[](NetworkClient& c) { c.OnPlayerJoinClan("Knights"); }, "OnPlayerJoinClan", {"Knights"}},
        {[](NetworkClient& c) { c.OnPlayerLeaveClan(); }, "OnPlayerLeaveClan", {""}},
    };
    Connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Taken before the request, because the server's record grows through the loop and is not
        // cleared. Waiting for one more than this and reading the last entry picks out this
        // request.
        size_t before = server->CountCalls(c.call);
        c.request(*client);
        ASSERT_TRUE(WaitForCalls(c.call, before + 1));
        auto sent = server->CallsNamed(c.call).back();
        // All of these requests must be addressed to view 1, the same view the server uses for its
        // calls to the client.
        EXPECT_EQ(sent.viewId, 1u);
        EXPECT_EQ(sent.args, c.args);
    }
}

// Each key is pressed once with the option on. The keys 9 and 0 share one call name and differ
// only in their arguments, so the count before the press separates them.
TEST_F(NetworkClientTest, DeveloperKeysSendTheirCalls) {
    struct Case {
        KeyCode key;
        const char* call;
        NetArgs args;
    };
    std::vector<Case> cases = {
        {KeyCode::F2, "CreateRoom", {"Developer room", "", 1, 10, false, false, true, true, 4, 0}},
        {KeyCode::F4, "ConnectFirstRoom", {0}},
        {KeyCode::F5, "ConnectOnLobby", {0}},
        {KeyCode::F7, "SyncScore", {true}},
        {KeyCode::F12, "GetServerInfos", {0}},
        {KeyCode::Alpha9, "ConnectOnAnotherDimension", {"desert_lobby", 0}},
        {KeyCode::Alpha0, "ConnectOnAnotherDimension", {"hunt_1", 1}},
        {KeyCode::F9, "CreateMatchKey", {true}},
        {KeyCode::F10, "ConnectOnKey", {0}},
        {KeyCode::F11, "StartMatch", {0}},
    };
    Connect();
    // Without this option the same presses send nothing, which the next test checks.
    hub->developerKeys = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        size_t before = server->CountCalls(c.call);
        Input::PressKey(c.key);
        ASSERT_TRUE(WaitForCalls(c.call, before + 1));
        EXPECT_EQ(server->CallsNamed(c.call).back().args, c.args);
    }
    LogCapture log;
    // The score answer settles the request left waiting by F7. It is sent ahead of the server
    // infos, so once the player count is logged, its own line must be there too.
    server->SendCall(1, "OnSyncScore", {true});
    server->SendCall(1, "GetServerInfos", {12, 3});
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Player Count: 12"); }));
    EXPECT_TRUE(log.Contains("done"));
    EXPECT_TRUE(log.Contains("Room Count: 3"));

    // Comes last because F6 ends the connection that the other keys need.
    Input::PressKey(KeyCode::F6);
    ASSERT_TRUE(RunUntil([&] { return !client->IsConnected(); }));
}

// Runs the same key list under two conditions that must each silence it: first the option off,
// then the option on with a text field in use.
TEST_F(NetworkClientTest, DeveloperKeysDoNothingWithoutTheirOptionOrWhileATextFieldHasFocus) {
    struct Case {
        KeyCode key;
        const char* call;  // what the key would send; F6 would disconnect instead
    };
    std::vector<Case> cases = {
        {KeyCode::Alpha0, "ConnectOnAnotherDimension"},
        {KeyCode::Alpha9, "ConnectOnAnotherDimension"},
        {KeyCode::F4, "ConnectFirstRoom"},
        {KeyCode::F6, nullptr},
        {KeyCode::F9, "CreateMatchKey"},
        {KeyCode::F10, "ConnectOnKey"},
        {KeyCode::F11, "StartMatch"},
        {KeyCode::F12, "GetServerInfos"},
        {KeyCode::F2, "CreateRoom"},
        {KeyCode::F5, "ConnectOnLobby"},
        {KeyCode::F7, "SyncScore"},
    };
    Connect();
    // Presses each key for one frame, releases it, and forces a round trip so that a call sent by
    // mistake would have reached the server. F6 has no call to count, so for it the connection
    // staying up is the whole check.
    auto none = [&](const char* when) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(when) + ": key " + std::to_string(static_cast<int>(c.key)));
            size_t before = c.call ? server->CountCalls(c.call) : 0;
            Input::PressKey(c.key);
            engine().Tick();
            Input::ReleaseKey(c.key);
            Settle();
            if (c.call) {
                EXPECT_EQ(server->CountCalls(c.call), before);
            }
            EXPECT_TRUE(client->IsConnected());
            EXPECT_EQ(GameNetwork::Instance().GetStatus(), GameNetwork::Status::Connected);
        }
    };
    // A player's run: F6 does not end the match.
    none("without the option");
    // From here on the focused text field is the one thing holding the keys back.
    hub->developerKeys = true;
    auto* field = GameObject::Create("chat field")->AddComponent<InputField>();
    // Typing is enough to make the field count as focused, and it stays so until it is deactivated
    // below.
    field->ProcessTyped("hello");
    none("typing");
    field->DeactivateInputField();
    // The counter-check: once the field lets go, the same key works again. This shows that the
    // silence above came from the focus and not from keys that had stopped working.
    size_t before = server->CountCalls("ConnectOnAnotherDimension");
    Input::PressKey(KeyCode::Alpha0);
    EXPECT_TRUE(WaitForCalls("ConnectOnAnotherDimension", before + 1));
}

// Answers carry no request id, so they are matched by kind and order. The score answers share one
// queue: OnSyncScoreFail takes score 1 and runs its failure callback, and the following
// OnSyncScore takes score 2 and runs its success callback.
TEST_F(NetworkClientTest, EachPendingRequestIsAnsweredByItsOwnAnswer) {
    Connect();
    std::vector<std::string> ran;
    // The name is copied into the callback because the parameter is gone by the time an answer
    // arrives. The list is held by reference so that all callbacks write to the same one.
    auto mark = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };

    client->RequestSyncInventory(mark("inventory 1"));
    client->RequestSyncInventory(mark("inventory 2"));
    client->CheckForGameplayItems(mark("check"));
    client->SyncScore(mark("score 1"), mark("score 1 not counted"));
    client->SyncScore(mark("score 2"), mark("score 2 not counted"));
    client->CancelRankedMatch(mark("cancel"));
    // The cancel was requested last, so its arrival means the requests before it have been sent as
    // well.
    ASSERT_TRUE(WaitForCalls("OnCancelRankedMatch"));

    // Nine answers for six callbacks: one check, one cancel and one inventory answer are surplus.
    // Each surplus answer must find nothing waiting and be ignored.
    server->SendCall(1, "OnSyncInventory", {0});
    server->SendCall(1, "OnCheckForGameplayItems", {true});
    server->SendCall(1, "OnCheckForGameplayItems", {true});
    server->SendCall(1, "OnSyncScoreFail", {false});
    server->SendCall(1, "OnSyncScore", {true});
    server->SendCall(1, "OnSyncInventory", {0});
    server->SendCall(1, "OnCancelRankedMatch", {true});
    server->SendCall(1, "OnCancelRankedMatch", {true});
    server->SendCall(1, "OnSyncInventory", {0});
    ASSERT_TRUE(RunUntil([&] { return ran.size() == 6; }));
    // Reaching six entries does not prove that the surplus answers were harmless, so they get a
    // little more time to add a seventh.
    engine().RunFor(0.1);
    // A score the server could not count takes its caller's failure, never its success.
    EXPECT_EQ(ran, (std::vector<std::string>{"inventory 1", "check", "score 1 not counted",
                                             "score 2", "inventory 2", "cancel"}));
}

// Since answers are matched by order, a request left over from the ended session would take the
// first answer of the new one. The pending callbacks must therefore be dropped with the
// connection.
TEST_F(NetworkClientTest, AnswersOfTheNextSessionDoNotRunTheCallersOfTheLastOne) {
    Connect();
    std::vector<std::string> ran;
    client->SyncScore([&] { ran.push_back("old score"); });
    client->RequestSyncInventory([&] { ran.push_back("old inventory"); });
    ASSERT_TRUE(WaitForCalls("SyncInventory"));
    server->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !client->IsConnected(); }));
    // Connect() expects exactly one success, and the first session already counted one.
    successes = 0;
    Connect();
    client->SyncScore([&] { ran.push_back("new score"); });
    // The server's record spans both sessions, so the new score request is the second SyncScore it
    // sees.
    ASSERT_TRUE(WaitForCalls("SyncScore", 2));
    server->SendCall(1, "OnSyncScore", {true});
    // No inventory request was made in this session, so this answer must run nothing, not the old
    // callback.
    server->SendCall(1, "OnSyncInventory", {0});
    Settle();
    EXPECT_EQ(ran, std::vector<std::string>{"new score"});
}

// The server's call carries no arguments, while the reply carries a single 0, the same form the
// client sends when it abandons by itself.
TEST_F(NetworkClientTest, TheServersAbandonIsAnsweredWithAnAbandon) {
    Connect();
    server->SendCall(1, "AbandonarPartida", {});
    ASSERT_TRUE(WaitForCalls("AbandonarPartida"));
    EXPECT_EQ(server->CallsNamed("AbandonarPartida")[0].args, (NetArgs{0}));
}

// Requests made while disconnected are dropped, not queued for later. The score callback must not
// be kept either, or the unsolicited answer sent after connecting would run it.
TEST_F(NetworkClientTest, RequestsWithoutAConnectionSendNothingEvenAfterConnecting) {
    client->OnPlayerJoinClan("Knights");
    client->OnPlayerLeaveClan();
    client->PlayDirect();
    client->SyncScore([] { ADD_FAILURE() << "an unsent request was answered"; });
    Connect();
    server->SendCall(1, "OnSyncScore", {true});
    Settle();
    EXPECT_EQ(server->CountCalls("OnPlayerJoinClan"), 0u);
    EXPECT_EQ(server->CountCalls("OnPlayerLeaveClan"), 0u);
    EXPECT_EQ(server->CountCalls("ConnectFirstRoom"), 0u);
    EXPECT_EQ(server->CountCalls("SyncScore"), 0u);
}

TEST_F(NetworkClientTest, TheMenuSceneSendsOnConnectToLobbyOnlyWhileConnected) {
    {
        LogCapture log;
        // Loading the scene while disconnected must not even attempt the call. The log is checked
        // because no server is there to record it.
        LoadScene("Main");
        engine().RunFor(0.1);
        EXPECT_FALSE(log.Contains("OnConnectToLobby")) << "tried to send while disconnected";
    }
    Connect();
    // The menu scene was loaded before the connection, so connecting alone must not send the call.
    // Loading the scene again does.
    EXPECT_EQ(server->CountCalls("OnConnectToLobby"), 0u);
    LoadScene("Main");
    ASSERT_TRUE(WaitForCalls("OnConnectToLobby"));
    EXPECT_EQ(server->CallsNamed("OnConnectToLobby")[0].args, (NetArgs{0}));
}

// One entry has several effects: the room record and spawn are stored, the pending join is settled
// without an error, timed waits are dropped, and the arena loads with its map and joins the group.
TEST_F(NetworkClientTest, EnteringARoomStoresItCancelsTimedWaitsLoadsTheArenaAndJoinsTheGroup) {
    Connect();
    bool waitRan = false;
    // Due after 20 seconds. The engine runs for 21 further down, so a wait that survived the room
    // change would have fired by then.
    Timing::Start(20, [&] { waitRan = true; });
    std::vector<std::string> roomErrors;
    client->ConnectRoom(42, "", [&](const std::string& e) { roomErrors.push_back(e); });
    ASSERT_TRUE(WaitForCalls("ConnectRoom"));
    EnterRoom(false, true);
    ASSERT_TRUE(WaitForCalls("JoinPlayerToGroup"));
    EXPECT_EQ(server->CallsNamed("JoinPlayerToGroup")[0].args, (NetArgs{0}));
    // These come from the record sent by EnterRoom: its ID of 42 becomes the group and its mode
    // number 4 becomes Unlimited. The spawn and the two flags travel beside the record as separate
    // arguments.
    EXPECT_EQ(client->roomData.roomName, "Arena");
    EXPECT_EQ(client->roomData.groupID, 42);
    EXPECT_EQ(client->roomData.gameMode, GameMode::Unlimited);
    EXPECT_EQ(client->initialSpawnPosition, (Vector2{3, -1}));
    EXPECT_TRUE(client->OnLobby);
    EXPECT_FALSE(client->IsRankedMatch);
    auto* configuration = GameObject::FindObjectOfType<GameplayConfiguration>();
    ASSERT_NE(configuration, nullptr);
    ASSERT_NE(configuration->Map(), nullptr);
    EXPECT_EQ(configuration->Map()->id, 1);
    GameObject* map = GameObject::Find("Map Training Grounds");
    ASSERT_NE(map, nullptr);
    // The map object must stand at the position its catalogue entry asks for.
    EXPECT_EQ(map->transform.Position(), configuration->Map()->instantiateMapPos);
    engine().RunFor(21);
    EXPECT_FALSE(waitRan) << "entering a room cancels the shared timing scheduler";

    // Once in, a late refusal is not the join's answer any more.
    server->SendCall(1, "Error", {"late"});
    Settle();
    EXPECT_TRUE(roomErrors.empty());
}

// With a ranked request pending, a ranked room runs the queue's callback and the client stays in
// the menu scene. The callback is used up by the first of the two identical calls, so found stays
// at 1.
TEST_F(NetworkClientTest, ARankedRoomRunsTheQueueCallbackOnceAndLeavesTheSceneToTheQueue) {
    Connect();
    int found = 0;
    client->RequestRankedMatch([&] { ++found; });
    server->SendCall(1, "Vesk_ConnectedToRoom", {kRoomJson, true, false, Vector2{}});
    server->SendCall(1, "Vesk_ConnectedToRoom", {kRoomJson, true, false, Vector2{}});
    ASSERT_TRUE(RunUntil([&] { return found == 1 && client->IsRankedMatch; }));
    Settle();
    EXPECT_EQ(found, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Main");

    // A free room loads the arena at once, even with a ranked request pending.
    client->RequestRankedMatch([&] { ++found; });
    EnterRoom(false, false);
    EXPECT_EQ(found, 1);
}

// Joining the group starts play and hands over the inventory as JSON, so item_id 7 with amount 3
// must become one entry holding those numbers. The server's answer to an abandon ends play, drops
// timed waits and goes back to the menu, which announces itself again because the connection is
// still up.
TEST_F(NetworkClientTest, JoiningTheGroupAndLeavingTheMatchRunTheArenaFlow) {
    Connect();
    EnterRoom();
    server->SendCall(
        1, "Vesk_PlayerJoinedGroup",
        {0, 0, R"([{"item_id":7,"name":"Bean","description":"","type":2,"amount":3}])"});
    ASSERT_TRUE(RunUntil([&] { return client->IsPlaying; }));
    GameplayManager* manager = GameplayManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ItemInventory().size(), 1u);
    EXPECT_EQ(manager->ItemInventory()[0].itemId, 7);
    EXPECT_EQ(manager->ItemInventory()[0].amount, 3);

    bool waitRan = false;
    Timing::Start(20, [&] { waitRan = true; });
    server->SendCall(1, "AbandonarPartidaCallback", {0});
    ASSERT_TRUE(RunUntil([&] { return !client->IsPlaying; }));
    ASSERT_TRUE(RunUntil([&] { return SceneManager::GetActiveScene().name == "Main"; }));
    ASSERT_TRUE(WaitForCalls("OnConnectToLobby"));
    engine().RunFor(21);
    EXPECT_FALSE(waitRan) << "leaving the match cancels the shared timing scheduler";
}

TEST_F(NetworkClientTest, TheArenaIsBuiltFromTheRoomRecordWithItsMapAndSound) {
    Connect();
    EnterRoom();
    ASSERT_TRUE(WaitForCalls("JoinPlayerToGroup"));
    // WaitForCalls is content with one or more calls, so the exact number is checked separately:
    // the arena must join its group just once.
    ASSERT_EQ(server->CountCalls("JoinPlayerToGroup"), 1u);
    EXPECT_EQ(server->CallsNamed("JoinPlayerToGroup")[0].args, (NetArgs{0}));
    MapController* map = MapController::instance.Get();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Hash(), "training_grounds");
    ASSERT_TRUE(map->destroyTile);
    EXPECT_EQ(map->destroyTile->TileCount(), 34u);
    // The spawn the server gave stands on the placed ground.
    auto ground = Physics2D::Raycast(client->initialSpawnPosition + Vector2{0, 5}, {0, -1}, 20);
    ASSERT_TRUE(ground);
    // The ray starts 5 above the spawn of (3, -1), so at (3, 4), and points down for up to 20
    // units. It must meet the ground at height 0, with a small tolerance for floating-point error.
    EXPECT_NEAR(ground.point.y, 0, 1e-4);
    // The map's own theme and ambience, as the sound settings ask.
    SoundManager* sound = hub->soundManager;
    EXPECT_EQ(sound->audioSourceLoop->clip, AudioClip{"music/training"});
    EXPECT_EQ(sound->ambienceSource->clip, AudioClip{"ambience/wind"});
    EXPECT_TRUE(sound->ambienceSource->gameObject->ActiveSelf());
    float themeLevel = 0;
    ASSERT_TRUE(sound->mainAudioMixer.GetFloat("RoomTheme", themeLevel));
    EXPECT_EQ(themeLevel, -4);
    EXPECT_FALSE(sound->isPlayingMenuSound);
    // The shared arena reference must point at the configuration of the scene that has just
    // loaded.
    EXPECT_EQ(GameplayComponents::instance->arenaConfig.Get(),
              GameObject::FindObjectOfType<GameplayConfiguration>());
}

TEST_F(NetworkClientTest, TheArenaSetUpRunsItsStepsInOrderWithTheRoomsValues) {
    Connect();
    LoadScene("Multiplayer");  // no room entered: nothing is set up
    auto* configuration = GameObject::FindObjectOfType<GameplayConfiguration>();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->Map(), nullptr);
    std::vector<std::string> steps;
    configuration->steps.configureCamera = [&](const Map& m, Vector2 at) {
        // The position is cut to a whole number to keep the text short: map 1 at x = 3 is recorded
        // as "camera 1 3".
        steps.push_back("camera " + std::to_string(m.id) + " " + std::to_string(int(at.x)));
    };
    configuration->steps.configureBackground = [&](const Background&, Vector2 at) {
        steps.push_back("background " + std::to_string(int(at.x)));
    };
    configuration->steps.initializeHUD = [&](bool ranked) {
        steps.push_back(std::string("hud ") + (ranked ? "ranked" : "free"));
    };
    // Set by hand because no room was entered. It must reach both the HUD step and, later, the
    // start of the match.
    client->IsRankedMatch = true;
    RoomProps room;
    room.roomMap = 1;
    // Called directly with map 1 and a chosen spawn, in place of the set-up that entering a room
    // would trigger.
    configuration->Configure(room, {3, -1});
    EXPECT_EQ(steps, (std::vector<std::string>{"camera 1 3", "background 3", "hud ranked"}));
    ASSERT_TRUE(WaitForCalls("JoinPlayerToGroup"));

    // The group joined: the match flow starts, and the map's start message follows its curtain.
    struct Case {
        const char* name;
        bool show;
        bool translate;
        std::vector<std::string> shown;
    };
    std::vector<Case> cases = {
        {"no start message", false, true, {}},
        {"translated", true, true, {"Welcome to the Training Grounds!"}},
        {"the title as it is", true, false, {"mapTrainingTittle"}},
    };
    ASSERT_NE(configuration->Map(), nullptr);
    // A copy of the placed map, so the cases can change its message settings without touching the
    // record that the configuration points to.
    const Map placed = *configuration->Map();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Map record = placed;
        record.showMessageOnStart = c.show;
        record.useTranslate = c.translate;
        // The configuration holds a plain pointer to this loop's local record, so it is set back
        // to null before the record goes out of scope.
        configuration->map = &record;
        std::vector<std::string> shown;
        std::function<void()> curtainOpened;
        std::string flags;
        // Keeps the completion callback instead of running it, so the test decides when the
        // curtain opens and can look at the messages before and after.
        configuration->steps.initializeMatch = [&](bool lobby, bool ranked,
                                                   std::function<void()> done) {
            flags = std::string(lobby ? "lobby" : "arena") + (ranked ? " ranked" : " free");
            curtainOpened = std::move(done);
        };
        configuration->steps.showMessage = [&](const std::string& text) { shown.push_back(text); };
        configuration->OnPlayerJoinedGroup();
        // No lobby was entered, hence arena, and the ranked flag set above is passed on.
        EXPECT_EQ(flags, "arena ranked");
        ASSERT_TRUE(curtainOpened);
        EXPECT_TRUE(shown.empty()) << "only once the curtain has opened";
        curtainOpened();
        EXPECT_EQ(shown, c.shown);
        configuration->map = nullptr;
    }
}

// The argument is the team that lost a player, so the point goes to the other one: T1 raises team
// 2 and T2 raises team 1. NT and an empty name change nothing. The five calls go 0:1, 1:1, 1:1,
// 1:2, 1:2.
TEST_F(NetworkClientTest, TeamKillsRaiseTheOtherSidesScore) {
    auto* configuration =
        GameObject::Create("configuration")->AddComponent<GameplayConfiguration>();
    auto* first = GameObject::Create("team 1")->AddComponent<platform::Text>();
    auto* second = GameObject::Create("team 2")->AddComponent<platform::Text>();
    configuration->placarTeam1Text = first;
    configuration->placarTeam2Text = second;
    struct Case {
        const char* team;
        int team1, team2;
    };
    for (const Case& c :
         {Case{"T1", 0, 1}, Case{"T2", 1, 1}, Case{"NT", 1, 1}, Case{"T1", 1, 2}, Case{"", 1, 2}}) {
        SCOPED_TRACE(c.team);
        configuration->SetTeamPoint(c.team);
        EXPECT_EQ(configuration->scoreTeam1, c.team1);
        EXPECT_EQ(configuration->scoreTeam2, c.team2);
    }
    // The labels must follow the counters as well, so they end up showing the final 1:2.
    EXPECT_EQ(first->text, "1");
    EXPECT_EQ(second->text, "2");
}

// An unusable room record must not strand the player. The client abandons the room, returns to the
// menu and shows a notice, while the log names the precise reason.
TEST_F(NetworkClientTest, ARoomWithoutAPlayableMapIsLeftWithANoticeInTheMenu) {
    Connect();
    struct Case {
        const char* name;
        std::string record;
        const char* logged;
    };
    // An array is valid JSON but has no fields, so it gets the same message as a record without a
    // map id or variant. A field of the wrong type is reported by its path, and ids that are well
    // formed but unknown are reported with their numbers.
    std::vector<Case> cases = {
        {"not JSON", "not json", "the entered room"},
        {"not an object", "[1, 2]", "lacks its map id"},
        {"no map variant", R"({"N":"x","M":1,"ID":5})", "lacks its map id"},
        {"no map id", R"({"N":"x","ID":5,"MV":0})", "lacks its map id"},
        {"a wrong type", R"({"N":"x","M":"one","ID":5,"MV":0})", "$.M"},
        {"a map outside the catalogue", R"({"N":"x","M":99,"ID":5,"MV":0})",
         "map 99 variant 0 is not in the map catalogue"},
        {"a variant outside the catalogue", R"({"N":"x","M":1,"ID":5,"MV":3})",
         "map 1 variant 3 is not in the map catalogue"},
    };
    // Rises by one per case, because the server's record is not cleared and each bad room must add
    // one more abandon.
    size_t abandons = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        server->SendCall(1, "Vesk_ConnectedToRoom", {c.record, false, false, Vector2{}});
        ASSERT_TRUE(WaitForCalls("AbandonarPartida", ++abandons));
        EXPECT_EQ(server->CallsNamed("AbandonarPartida").back().args, (NetArgs{0}));
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // The scene and the notice are polled together, since the dialog may not exist yet when
        // the menu becomes active. The lookup repeats each time because the dialog's contents can
        // change between frames.
        ASSERT_TRUE(RunUntil([&] {
            if (SceneManager::GetActiveScene().name != "Main") return false;
            FlexibleWindow* dialog = FlexibleWindow::Instance();
            if (!dialog) return false;
            for (auto* t : dialog->gameObject->GetComponentsInChildren<platform::Text>())
                if (t->PlainText() == "This room cannot be played here.") return true;
            return false;
        }));
        // Stays at 0 over all the cases: the client must give up before joining the group or
        // placing a map.
        EXPECT_EQ(server->CountCalls("JoinPlayerToGroup"), 0u);
        EXPECT_EQ(MapController::instance.Get(), nullptr);
        EXPECT_FALSE(client->IsPlaying);
        // The server's answer to the abandon changes nothing more.
        server->SendCall(1, "AbandonarPartidaCallback", {0});
        Settle();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Main");
    }
}

// With no match running there is nothing to leave and the scene must not change. The report list
// of {true, false} shows that the loss was passed on once.
TEST_F(NetworkClientTest, ADisconnectionOutsideTheArenaOnlyTellsTheServerChoice) {
    Connect();
    server->Disconnect(platform::net::kDisconnectNormal);
    ASSERT_TRUE(RunUntil([&] { return !client->IsConnected(); }));
    EXPECT_EQ(serverConnect->reports, (std::vector<bool>{true, false}));
    engine().RunFor(0.5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Main");
}

// Losing the connection in the middle of a match does not throw the player out at once. A box
// names the reason, and closing it is what ends play and loads the menu.
TEST_F(NetworkClientTest, ADisconnectionInTheArenaLeavesTheMatchWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(LoopbackGameServer&)> end;
        int reason;
    };
    std::vector<Case> cases = {
        {"lost", [](LoopbackGameServer& s) { s.Drop(); }, 0},
        {"closed", [](LoopbackGameServer& s) { s.Disconnect(platform::net::kDisconnectNormal); },
         1},
        {"redirecting",
         [](LoopbackGameServer& s) { s.Disconnect(platform::net::kDisconnectRedirect); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a whole new session on the same server, so logins are accepted again
        // and the counters return to zero for Connect().
        server->AcceptLogins();
        successes = failures = 0;
        Connect();
        EnterRoom();
        // An empty JSON list is a valid inventory and must still start the match.
        server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        ASSERT_TRUE(RunUntil([&] { return client->IsPlaying; }));
        LogCapture log;
        c.end(*server);
        ASSERT_TRUE(RunUntil([&] { return !client->IsConnected(); }));
        // The dialog's disconnect box shows the reason; its close button leaves the match.
        engine().RunFor(0.5);
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        ASSERT_NE(dialog, nullptr);
        GameObject* text = UI::Find(dialog->gameObject, "Window/Background/Tittle/Text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetComponent<platform::Text>()->PlainText(), "Disconnected");
        EXPECT_TRUE(client->IsPlaying) << "the match is left only when the box is closed";
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Multiplayer");
        // The reason may stand in any text of the dialog, so they are all searched. A normal
        // close, for example, must give a line ending in "ID: 1".
        bool shownReason = false;
        for (auto* t : dialog->gameObject->GetComponentsInChildren<platform::Text>())
            if (t->PlainText() ==
                "A conexão com o servidor foi encerrada: ID: " + std::to_string(c.reason))
                shownReason = true;
        EXPECT_TRUE(shownReason);
        ASSERT_TRUE(UI::Click(UI::Find(dialog->gameObject, "Window/Background/Close")));
        ASSERT_TRUE(RunUntil([&] { return SceneManager::GetActiveScene().name == "Main"; }));
        EXPECT_FALSE(client->IsPlaying);
    }
}

// Each bad message is followed by a good greeting on the same connection. If that greeting still
// raises the success count, the bad one was dropped without disturbing what came after it.
TEST_F(NetworkClientTest, MalformedMessagesAreDroppedAndTheConnectionKeepsWorking) {
    Connect();
    auto call = [](uint32_t view, const char* method, NetArgs args) {
        return platform::net::Encode(platform::net::Call{view, method, 0, std::move(args)}).Value();
    };
    std::vector<uint8_t> greeting = call(1, "ConectadoComSucesso", {1});
    // Cuts the last byte, so the final argument is incomplete.
    std::vector<uint8_t> truncated(greeting.begin(), greeting.end() - 1);
    std::vector<uint8_t> oversizedCount = greeting;
    // Counted from the end, the greeting holds its argument count at 6, a type tag at 5 and the
    // value in the last four bytes. The count now claims 250 arguments although one follows.
    oversizedCount[oversizedCount.size() - 6] = 250;
    std::vector<uint8_t> wrongTag = greeting;
    // Changes the tag in front of the value and leaves the value as it was, so the argument no
    // longer has its proper type.
    wrongTag[wrongTag.size() - 5] = 0x0a;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first three are damaged bytes. The last two decode correctly and must be rejected later,
    // because no view 4242 exists or because the greeting expects a number and gets the text "1".
    std::vector<Case> cases = {
        {"truncated", truncated},
        {"oversized count", oversizedCount},
        {"wrong type tag", wrongTag},
        {"unknown view", call(4242, "ConectadoComSucesso", {1})},
        {"wrong argument types", call(1, "ConectadoComSucesso", {"1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, as the good greetings keep raising the count.
        int before = successes;
        LogCapture log;
        server->SendRaw(c.bytes);
        server->SendRaw(greeting);
        ASSERT_TRUE(RunUntil([&] { return successes == before + 1; }));
        EXPECT_TRUE(log.Contains("dropped a bad message")) << log.Text();
        EXPECT_TRUE(client->IsConnected());
    }
}

}  // namespace
