// The stand-in's walkable lobby and ranked queue, met by bare clients over real ENet; the server's
// clock is the engine's game time, so its waits move only with ticks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Json.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/Bot.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"
#include "tools/standin/WireClient.h"

using namespace platform;
using standin::WireClient;

namespace {

// Drives the server and the clients from the engine's own ticks. The server is polled first, with
// the game time, then the clients, then the bots. The bots' loop begins after server->Poll has
// returned, so a callback that adds a bot from inside the server's poll does not disturb the
// iteration. The pointers are borrowed from the fixture, and server must be set before the first
// tick because Poll does not check it.
struct Loop : System {
    standin::GameServer* server = nullptr;
    std::vector<WireClient*> clients;
    std::vector<std::unique_ptr<standin::Bot>>* bots = nullptr;
    void Poll() override {
        const double now = Engine::Require().Time();
        server->Poll(now);
        for (WireClient* client : clients) client->Poll();
        if (bots)
            for (auto& bot : *bots) bot->Poll(now);
    }
    // The engine's wait between ticks is handed to the server alone; the clients' and bots'
    // traffic is picked up at the next Poll.
    void WaitForIO(int milliseconds) override { server->WaitForIO(milliseconds); }
};

// One Vesk_ConnectedToRoom call, decoded: the id comes from the room's JSON, the flags from the
// second and third arguments.
struct Entered {
    int roomId = 0;
    bool ranked = false;
    bool lobby = false;
};

class RankedQueueTest : public testing_support::EngineTest {
public:
    // Separate from the fixture's construction so that a test can change options first: they are
    // handed over when the server is made. It must run before Player, which uses both server and
    // loop. Port 0 lets the system pick a free port, which Player then asks the server for.
    void Start() {
        server = std::make_unique<standin::GameServer>(accounts, log, options);
        ASSERT_TRUE(server->Start(0));
        loop = engine().AddSystem<Loop>();
        loop->server = server.get();
        // The vector itself is shared, not its present contents, so a bot pushed later in a test
        // is polled from then on without being registered.
        loop->bots = &bots;
    }
    // A logged-in bare client.
    WireClient& Player(const std::string& nickname) {
        // Register fills in the account, whose access token then serves as the login's bearer
        // token. Each nickname may be used once per test, since the registration must come back as
        // Created.
        standin::Account account;
        EXPECT_EQ(accounts.Register("g-" + nickname, nickname, &account),
                  standin::Accounts::RegisterResult::Created);
        // Held by pointer so that the reference returned here, and the raw pointer in the loop,
        // stay valid when a later player makes the vector grow.
        players.push_back(std::make_unique<WireClient>());
        WireClient& client = *players.back();
        loop->clients.push_back(&client);
        client.Connect(server->Port(), {"1", nickname, int32_t{0}, "", int32_t{0},
                                        "Bearer " + account.accessToken, ""});
        // Returning only after the login is answered lets a test send its first request at once.
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(RunUntil([&] { return !client.CallsNamed("ConectadoComSucesso").empty(); }));
        return client;
    }
    bool RunUntil(const std::function<bool()>& done, double limit = 5.0) {
        return engine().RunUntil(done, limit);
    }
    // Reads the newest entry, so a client that has entered a second room reports that one. It
    // gives nothing while no entry has come, which lets the tests use it as a wait condition and,
    // negated, as proof that nobody was paired.
    static std::optional<Entered> EnteredRoom(const WireClient& client) {
        auto calls = client.CallsNamed("Vesk_ConnectedToRoom");
        if (calls.empty()) return std::nullopt;
        const auto& args = calls.back().args;
        auto record = ParseJson(args[0].String(), "room");
        if (!record) return std::nullopt;
        return Entered{record.Value()["ID"].get<int>(), args[1].Bool(), args[2].Bool()};
    }
    // The open rooms' ids a client is told of.
    std::vector<int> ListedRooms(WireClient& client) {
        // Earlier replies stay in the client's record, so the wait is for one more than before;
        // otherwise an old list could be read as the answer to this request.
        size_t before = client.CallsNamed("ServerList").size();
        client.SendCall(1, "OpenServerList", {""});
        EXPECT_TRUE(RunUntil([&] { return client.CallsNamed("ServerList").size() > before; }));
        auto list = ParseJson(client.CallsNamed("ServerList").back().args[0].String(), "list");
        std::vector<int> ids;
        if (list)
            for (const auto& room : list.Value()) ids.push_back(room["ID"].get<int>());
        return ids;
    }
    // The room object the server created for a client that joined its room's group.
    uint32_t JoinGroup(WireClient& client) {
        // The client must already have entered a room. The first "Room" object in its record is
        // taken, so this suits a client that joins one room in its test; 0 means that none was
        // created.
        client.SendCall(1, "JoinPlayerToGroup", {int32_t{0}});
        EXPECT_TRUE(RunUntil([&] { return !client.CallsNamed("Vesk_PlayerJoinedGroup").empty(); }));
        for (const auto& create : client.Creates())
            if (create.templateName == "Room") return create.viewId;
        return 0;
    }

    // The log, the accounts and the options are declared before the server and the bots, and so
    // are destroyed after them.
    standin::EventLog log{false};
    standin::Accounts accounts;
    standin::GameServerOptions options;
    std::unique_ptr<standin::GameServer> server;
    Loop* loop = nullptr;
    std::vector<std::unique_ptr<WireClient>> players;
    std::vector<std::unique_ptr<standin::Bot>> bots;
};

TEST_F(RankedQueueTest, TwoQueuedPlayersShareARankedRoomThatBeginsWhenBothAreReady) {
    Start();
    WireClient& ann = Player("Ann");
    WireClient& bob = Player("Bob");
    // The two requests carry different arguments, 2 and 1, and the players are still paired with
    // each other.
    ann.SendCall(1, "RequestRankedMatch", {int32_t{2}});
    bob.SendCall(1, "RequestRankedMatch", {int32_t{1}});
    ASSERT_TRUE(RunUntil([&] { return EnteredRoom(ann) && EnteredRoom(bob); }));
    const Entered a = *EnteredRoom(ann), b = *EnteredRoom(bob);
    EXPECT_EQ(a.roomId, b.roomId);
    EXPECT_TRUE(a.ranked && b.ranked);
    EXPECT_FALSE(a.lobby || b.lobby);
    // A ranked room is no one else's to join.
    WireClient& cid = Player("Cid");
    // The ranked room is open at this moment, so the empty list shows that it is left out, not
    // that there is none.
    EXPECT_TRUE(ListedRooms(cid).empty());

    const uint32_t annRoom = JoinGroup(ann);
    const uint32_t bobRoom = JoinGroup(bob);
    ASSERT_NE(annRoom, 0u);
    ann.SendCall(annRoom, "ReadyToRankedMode", {true});
    // Something that must not happen cannot be waited for, so half a second of game time is run to
    // give a wrong early start the chance to arrive.
    engine().RunFor(0.5);
    // One ready player does not begin the match.
    EXPECT_TRUE(ann.CallsNamed("OnReadyToRankedMode").empty());
    bob.SendCall(bobRoom, "ReadyToRankedMode", {true});
    ASSERT_TRUE(RunUntil([&] {
        return !ann.CallsNamed("OnReadyToRankedMode").empty() &&
               !bob.CallsNamed("OnReadyToRankedMode").empty();
    }));
    // Rounds are counted from 0, so the first one is announced as 0.
    EXPECT_EQ(ann.CallsNamed("OnReadyToRankedMode")[0].args, (NetArgs{int32_t{0}}));

    // The one left behind is told its opponent left.
    bob.SendCall(1, "AbandonarPartida", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return !ann.CallsNamed("OnOpponentLeftRankedMatch").empty(); }));
    // Covers the whole exchange above: none of the calls sent in this test was counted as a bad
    // message.
    EXPECT_EQ(server->BadMessages(), 0);
}

TEST_F(RankedQueueTest, ACancelTakesThePlayerOutOfTheQueueAndIsAnswered) {
    Start();
    WireClient& ann = Player("Ann");
    WireClient& bob = Player("Bob");
    ann.SendCall(1, "RequestRankedMatch", {int32_t{1}});
    // Gives the request time to reach the queue, so that the cancel has something to take out.
    engine().RunFor(0.2);
    ann.SendCall(1, "OnCancelRankedMatch", {true});
    // Bob queues only after the cancel is answered; sooner, he could still be paired with Ann.
    ASSERT_TRUE(RunUntil([&] { return !ann.CallsNamed("OnCancelRankedMatch").empty(); }));
    bob.SendCall(1, "RequestRankedMatch", {int32_t{1}});
    engine().RunFor(1.0);
    EXPECT_FALSE(EnteredRoom(ann));
    EXPECT_FALSE(EnteredRoom(bob));
    // The next player who queues meets the one still waiting.
    WireClient& cid = Player("Cid");
    cid.SendCall(1, "RequestRankedMatch", {int32_t{1}});
    // Bob is not asked to queue again: his first request has to have survived the second in which
    // nobody matched him.
    ASSERT_TRUE(RunUntil([&] { return EnteredRoom(bob) && EnteredRoom(cid); }));
    EXPECT_EQ(EnteredRoom(bob)->roomId, EnteredRoom(cid)->roomId);
    EXPECT_FALSE(EnteredRoom(ann));
}

TEST_F(RankedQueueTest, APlayerAloneInTheQueueMeetsARankedBotAfterTheWait) {
    // Both options are set before Start, which hands them to the server. The callback reads
    // server->Port() only when it is called, and by then the server exists. It stores the bot in
    // bots, where the loop finds it and polls it.
    options.rankedBotWait = 3;
    int asked = 0;
    options.wantsRankedBot = [&] {
        ++asked;
        auto bot = std::make_unique<standin::Bot>(accounts, log, 0, 1u);
        bot->PlayRanked();
        ASSERT_TRUE(bot->Start(server->Port()));
        bots.push_back(std::move(bot));
    };
    Start();
    WireClient& ann = Player("Ann");
    ann.SendCall(1, "RequestRankedMatch", {int32_t{1}});
    // 2.5 s is short of the 3 s wait, so no bot has been asked for yet; the RunUntil below then
    // carries the clock past it.
    engine().RunFor(2.5);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(EnteredRoom(ann));
    ASSERT_TRUE(RunUntil([&] { return EnteredRoom(ann).has_value(); }));
    // The server asks for one bot for the waiting player, not for another on each tick.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(EnteredRoom(ann)->ranked);
    // Ready on both sides, the bot spawns its fighter for the player to meet.
    const uint32_t room = JoinGroup(ann);
    // Ann never asks for a fighter of her own here, so a "Player" object among her creates has to
    // be the bot's.
    ann.SendCall(room, "ReadyToRankedMode", {true});
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& create : ann.Creates())
            if (create.templateName == "Player") return true;
        return false;
    }));
    // Once its opponent has left, the bot leaves the server.
    ann.SendCall(1, "AbandonarPartida", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return bots.front()->Finished(); }));
}

TEST_F(RankedQueueTest, ConnectOnLobbyPutsEveryoneIntoTheOneWalkableLobbyThatIsNeverListed) {
    Start();
    WireClient& ann = Player("Ann");
    WireClient& bob = Player("Bob");
    ann.SendCall(1, "ConnectOnLobby", {int32_t{0}});
    bob.SendCall(1, "ConnectOnLobby", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return EnteredRoom(ann) && EnteredRoom(bob); }));
    EXPECT_EQ(EnteredRoom(ann)->roomId, EnteredRoom(bob)->roomId);
    EXPECT_TRUE(EnteredRoom(ann)->lobby);
    EXPECT_FALSE(EnteredRoom(ann)->ranked);
    // Asked by Ann, who stands in the lobby herself: even a client inside it does not see it
    // listed.
    EXPECT_TRUE(ListedRooms(ann).empty());
    // Nor is it joined by its id.
    WireClient& cid = Player("Cid");
    // Cid uses the lobby's true id, taken from Ann's entry, so the error is not about an unknown
    // room.
    cid.SendCall(1, "ConnectRoom", {int32_t{EnteredRoom(ann)->roomId}, ""});
    ASSERT_TRUE(RunUntil([&] { return !cid.CallsNamed("Error").empty(); }));
}

}  // namespace
