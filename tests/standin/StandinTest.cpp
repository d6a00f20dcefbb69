#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/APIUser.h"
#include "core/AttributeData.h"
#include "core/PHPService.h"
#include "core/PHPServiceForm.h"
#include "core/WebRecords.h"
#include "fighters/PlayerSpawnData.h"
#include "platform/content/Json.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "records/LocalTechniqueData.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"
#include "tools/standin/WebBackend.h"
#include "tools/standin/WireClient.h"

using namespace platform;
using standin::WireClient;
using testing_support::EngineTest;

namespace {

constexpr NetType S = NetType::String, I = NetType::Int, B = NetType::Bool, F = NetType::Float,
                  V2 = NetType::Vector2;

// The stand-in's game loop and the bare clients, driven by the test's engine ticks; the server's
// clock is the engine's game time, so its timers move only with ticks.
struct StandinLoop : System {
    // Not owned, and dereferenced without a check, so the fixture sets it straight after
    // AddSystem, before the first tick can call Poll.
    standin::GameServer* server = nullptr;
    // Not owned. A test that adds a client living on its stack takes it out again at its end,
    // because Poll would otherwise follow a dangling pointer.
    std::vector<WireClient*> clients;
    void Poll() override {
        server->Poll(Engine::Require().Time());
        for (WireClient* client : clients) client->Poll();
    }
    void WaitForIO(int milliseconds) override { server->WaitForIO(milliseconds); }
};

// What the server sent to the real client, per view.
struct Inbox {
    // Kept in order of arrival and not cleared during a test, so counts are totals since its
    // start.
    std::vector<NetCall> calls;
    // Filters by view as well as by method because the room and all the fighters register the same
    // method names. Order is kept, so index 0 of the result is the first such call to arrive.
    std::vector<NetCall> Named(uint32_t view, std::string_view method) const {
        std::vector<NetCall> out;
        for (const auto& c : calls)
            if (c.viewId == view && c.method == method) out.push_back(c);
        return out;
    }
};

// The handler holds the inbox by pointer and copies each call into it, so the inbox has to stay in
// place for as long as the view can receive calls.
void Listen(NetworkView* view, Inbox* inbox,
            const std::vector<std::pair<std::string, NetSignature>>& calls) {
    for (const auto& [name, signature] : calls)
        view->Register(name, signature,
                       [inbox](const NetCall& call) { inbox->calls.push_back(call); });
}

// A fighter or room made from a server creation: it listens for the server's calls and streams
// its position as an owner, or reads the owner's as a copy.
struct Networked : NetworkBehaviour {
    // Static because the templates add this component by type alone, with no way to hand it an
    // inbox. It must be set before anything is instantiated over the network.
    static inline Inbox* inbox = nullptr;
    // The objects alive in Ann's engine, by view id. The bare clients make no objects, so with
    // both fighters spawned it holds three: the room, Ann's fighter and her copy of Bob's.
    static inline std::map<uint32_t, Networked*> live;
    std::vector<Vector3> readPositions;
    Vector3 position{3, 1, 0};

    // Rooms and fighters share this one list of calls, which lets a single component serve both
    // templates; the view id kept with each call tells them apart.
    void OnNetworkInstantiate(const NetMessageInfo& info) override {
        live[info.viewId] = this;
        Listen(GetNetworkView(), inbox,
               {{"OnSpawnComplete", {B}},
                {"OnFlipNetwork", {I}},
                {"OnDamage", {F, I}},
                {"OnDefeatOpponent", {I}},
                {"OnNetworkMeleeDamage", {F, V2, B}},
                {"OnNetworkTechniqueDamage", {F, V2, B}},
                {"UpdateLogPVP", {S, I, I, S, I, S, S}},
                {"SetRespawEnabled", {S}},
                {"Log_OnDefeatHimself", {S, I}},
                {"OnRequestExplosionAtPosition", {V2}},
                {"OnRequestTransformation", {I, S}},
                {"OnRequestPropertyTransformation", {I, S}},
                {"OnRequestStand", {I}},
                {"OnDisposeStand", {B}},
                {"OnSetStandPos", {V2}}});
    }
    // Looks for the object itself and not for its view id, so an entry that has since been given
    // to another object stays. The iterator returned by erase carries the loop on past the removed
    // entry.
    void OnDestroy() override {
        for (auto it = live.begin(); it != live.end();)
            it = it->second == this ? live.erase(it) : std::next(it);
    }
    // The two directions must agree on the order: position first, then velocity. A state with the
    // values (7,2,0) and (0,0,0) is recorded as (7,2,0), and one from which either value fails to
    // read is not recorded at all.
    void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) override {
        if (stream.IsWriting()) {
            stream.SendNext(position);
            stream.SendNext(Vector3{1, 0, 0});
            return;
        }
        Vector3 pos, vel;
        if (stream.ReceiveNext(pos) && stream.ReceiveNext(vel)) readPositions.push_back(pos);
    }
};

// A TCP connection to a loopback port that sends what it is told and nothing more.
class RawConnection {
public:
    // The port and address go in network byte order. The connect blocks until it succeeds or
    // fails, so Connected() already has its final answer when the constructor returns.
    explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // The descriptor has this one owner, which is why copying is deleted: a second copy would
    // close the same number again.
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the whole test process. The result is ignored, since a caller learns of the close from
    // ClosedByPeer.
    void Send(std::string_view text) { send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    // True once the other side has closed it (an end of the stream, or a reset).
    bool ClosedByPeer() const {
        // The read does not wait. Zero bytes mean an orderly end and EAGAIN means open but quiet,
        // while any other error counts as closed. A byte that does arrive is consumed and reported
        // as still open, so repeated calls work through a reply until they reach its end.
        char byte;
        ssize_t n = recv(fd_, &byte, 1, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

private:
    int fd_;
    bool connected_ = false;
};

// The seven values of a login, in the order the server checks them: the nickname is at index 1,
// the score at 2 and the bearer token at 5. The refusal cases further down each depart from this
// shape or from its token.
NetArgs Login(const std::string& nickname, const std::string& token) {
    return {"1", nickname, int32_t{10}, "", int32_t{0}, "Bearer " + token, ""};
}

// The 21 values of a spawn request. The server rearranges them for the creation it sends: the
// levels stay at index 7, but the race goes from 15 to 17 and the transformation id from 18 to 22.
// Tests that break one value use the request's indexes, where the outfit is 4.
NetArgs Respawn(const std::string& slot, const std::string& levels = "[1]", int race = 5) {
    return {slot,       "[]",       "[]",       int32_t{1},    "[{\"ItemId\":3}]", int32_t{1},
            "[]",       levels,     int32_t{2}, int32_t{3},    int32_t{4},         int32_t{1},
            int32_t{1}, int32_t{0}, int32_t{0}, int32_t{race}, int32_t{6},         int32_t{7},
            int32_t{8}, "",         int32_t{0}};
}

// Asks for map 1 with four places, game mode 4 and variant 0. The order is name, password, map,
// players, team play, three more switches, mode, variant.
NetArgs CreateRoomArgs(const std::string& name, const std::string& password,
                       bool teamMode = false) {
    return {name,  password, int32_t{1}, int32_t{4}, teamMode,
            false, false,    false,      int32_t{4}, int32_t{0}};
}

class StandinTest : public EngineTest {
public:
    // The order matters here: the inbox is in place before a template can make a Networked, the
    // delay is set before the server is built from the options, and the loop gets its server
    // before any tick.
    StandinTest() {
        Networked::inbox = &inbox;
        Networked::live.clear();
        options.respawnDelay = 2;
        server = std::make_unique<standin::GameServer>(accounts, log, options);
        // Port 0 leaves the choice of a free port to the system, so parallel runs do not collide;
        // the tests read the result back through Port().
        EXPECT_TRUE(server->Start(0));
        loop = engine().AddSystem<StandinLoop>();
        loop->server = server.get();
        // Bob stays at index 0, which is why a test can drop all the clients it added with
        // resize(1).
        loop->clients.push_back(&bob);
        Resources::Register("Room", [](GameObject& root) { root.AddComponent<Networked>(); });
        Resources::Register("Player", [](GameObject& root) { root.AddComponent<Networked>(); });
        network = &GameNetwork::Instance();
        network->settings.stateSendRate = 20;
        connection = GameObject::Create("connection")->AddComponent<NetworkView>();
        // This is the view the tests address as 1. It has a fixed id because it must work before
        // the server has created anything.
        connection->SetStaticViewId(net::kConnectionViewId);
        Listen(connection, &inbox,
               {{"ConectadoComSucesso", {I}},
                {"ServerList", {S}},
                {"Error", {S}},
                {"Vesk_ConnectedToRoom", {S, B, B, V2}},
                {"Vesk_PlayerJoinedGroup", {I, I, S}},
                {"AbandonarPartidaCallback", {I}}});
        // The accounts object is shared with the running server, so accounts registered here, or
        // later inside a test, can log in without a restart.
        annToken = Register("g-ann", "Ann");
        bobToken = Register("g-bob", "Bob");
    }
    // The static pointer would otherwise go on pointing at the inbox of a fixture that is gone.
    ~StandinTest() override { Networked::inbox = nullptr; }

    // Expects a new account, so each key and nickname can be registered once per test. The
    // returned token is what Login puts behind "Bearer ".
    std::string Register(const std::string& key, const std::string& nickname) {
        standin::Account account;
        EXPECT_EQ(accounts.Register(key, nickname, &account),
                  standin::Accounts::RegisterResult::Created);
        return account.accessToken;
    }
    // Ticks the engine until the condition holds or the limit of 5.0 is reached, and returns false
    // in the second case. Callers mostly wrap it in ASSERT_TRUE, since the lines after it index
    // into what was waited for.
    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 5.0); }
    size_t Count(uint32_t view, std::string_view method) const {
        return inbox.Named(view, method).size();
    }

    // Ann (the real client) creates a room with a password, Bob (a bare client) joins it, both
    // join the match group and spawn.
    void BothInARoomWithFighters() {
        // Later code relies on this sequence, with waits wherever the next step needs a result:
        // the room id is known only after Ann's room exists, the room's view id only after Bob has
        // joined the group.
        network->Connect("127.0.0.1", server->Port(), "", Login("Ann", annToken));
        bob.Connect(server->Port(), Login("Bob", bobToken));
        ASSERT_TRUE(RunUntil([&] {
            return Count(1, "ConectadoComSucesso") == 1 &&
                   bob.CallsNamed("ConectadoComSucesso").size() == 1;
        }));
        connection->RPC("CreateRoom", CreateRoomArgs("Arena", "secret", teamMode));
        ASSERT_TRUE(RunUntil([&] { return Count(1, "Vesk_ConnectedToRoom") == 1; }));
        // The first argument of the call is the room as JSON text, and its ID is the number that
        // ConnectRoom takes.
        auto room = ParseJson(inbox.Named(1, "Vesk_ConnectedToRoom")[0].args[0].String(), "room");
        ASSERT_TRUE(room);
        roomId = room.Value()["ID"].get<int>();
        bob.SendCall(1, "ConnectRoom", {int32_t{roomId}, "secret"});
        ASSERT_TRUE(RunUntil([&] { return bob.CallsNamed("Vesk_ConnectedToRoom").size() == 1; }));
        connection->RPC("JoinPlayerToGroup", {int32_t{0}});
        bob.SendCall(1, "JoinPlayerToGroup", {int32_t{0}});
        ASSERT_TRUE(RunUntil(
            [&] { return Count(1, "Vesk_PlayerJoinedGroup") == 1 && bob.Creates().size() == 1; }));
        // Bob's first creation is the room itself. The server gives an object the same view id on
        // every client, so the id Bob received also finds the room on Ann's side.
        roomView = bob.Creates()[0].viewId;
        ASSERT_NE(network->FindView(roomView), nullptr);
        // Ann spawns first and Bob waits to see her fighter before he asks for his own. That makes
        // index 1 of his creations hers and index 2 his; sent together, the two requests could be
        // handled in either order.
        network->FindView(roomView)->RPC("RespawPlayer", Respawn("Ann's slot"));
        ASSERT_TRUE(RunUntil([&] { return bob.Creates().size() == 2; }));
        // The id at index 1 of a creation's values names the player, while the view id names this
        // one fighter. A respawn changes the view id, so hits are reported with the player's id.
        annFighter = bob.Creates()[1].viewId;
        annId = bob.Creates()[1].initialValues[1].Int();
        bob.SendCall(roomView, "RespawPlayer", Respawn("Bob's slot", bobLevels, bobRace));
        // Waiting for Bob's creation alone would not be enough, because tests go on to use Ann's
        // copy of his fighter; the third live object is that copy.
        ASSERT_TRUE(
            RunUntil([&] { return bob.Creates().size() == 3 && Networked::live.size() == 3; }));
        bobFighter = bob.Creates()[2].viewId;
        bobId = bob.Creates()[2].initialValues[1].Int();
    }

    // The room Ann creates plays in teams (Ann "T1", Bob "T2", a third player "T1").
    bool teamMode = false;
    // The transformation levels Bob's slot chose and his race.
    std::string bobLevels = "[1]";
    int bobRace = 5;
    // The log, accounts and options are declared before the server that is built from them, so
    // they are destroyed after it.
    standin::EventLog log{false};
    standin::Accounts accounts;
    standin::GameServerOptions options;
    std::unique_ptr<standin::GameServer> server;
    StandinLoop* loop = nullptr;
    GameNetwork* network = nullptr;
    NetworkView* connection = nullptr;
    Inbox inbox;
    WireClient bob;
    std::string annToken, bobToken;
    int roomId = 0;
    uint32_t roomView = 0, annFighter = 0, bobFighter = 0;
    // The players' ids: what creations carry as the network id and hits name.
    int32_t annId = 0, bobId = 0;
};

TEST_F(StandinTest, WebLoginGivesTheAccountAndBearerCheckedCallsRefuseOthers) {
    // The web backend works on the same accounts as the game server, so the tokens from the
    // fixture's Register must match what a web login returns.
    standin::WebBackend web(accounts, log);
    ASSERT_TRUE(web.Start(0));
    auto* php = GameObject::Create("web")->AddComponent<PHPService>();
    php->baseURL = web.BaseURL();
    // Each request is waited for, so that replies cannot swap places.
    struct Outcome {
        // Stays -1 when no reply came in time, which equals none of the expected codes.
        int code = -1;  // 200 on success, else the failure code
        std::string reply;
    };
    // Takes a function that starts a request with the two callbacks it is given, and ticks until
    // one of them has run. The callbacks write to a local variable, so this must not return while
    // a reply can still be expected.
    auto wait = [&](auto send) {
        std::optional<Outcome> outcome;
        send(
            [&](const std::string& reply) {
                outcome = Outcome{200, reply};
            },
            [&](int code) {
                outcome = Outcome{code, ""};
            });
        EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome{});
    };
    auto post = [&](const std::string& path, std::vector<PHPServiceForm> fields) {
        return wait([&](auto ok, auto fail) { php->PostRequest(path, fields, ok, fail, php); });
    };
    auto get = [&](const std::string& path) {
        return wait([&](auto ok, auto fail) {
            php->GetRequest(path, std::vector<PHPServiceForm>{}, ok, fail, php);
        });
    };

    EXPECT_EQ(post("login", {{"token_google", "g-unknown"}}).code, 401)
        << "an unknown player is sent to registration";
    Outcome login = post("login", {{"token_google", "g-ann"}});
    ASSERT_EQ(login.code, 200);
    auto account = FromJsonText<APIUser>(login.reply, "login");
    ASSERT_TRUE(account) << account.ErrorMessage();
    EXPECT_EQ(account.Value().data.userData.userNickname, "Ann");
    EXPECT_EQ(account.Value().data.userData.enabled, 1);
    EXPECT_EQ(account.Value().data.sessionToken.accessToken, annToken);
    EXPECT_GE(account.Value().data.coinData.size(), 1u);
    EXPECT_TRUE(log.Contains("web: login Ann"));

    // Registration: a taken nickname is refused with 422, a fresh one gives its own token.
    EXPECT_EQ(post("register", {{"token_google", "g-cat"}, {"nickname", "Ann"}}).code, 422);
    Outcome cat = post("register", {{"token_google", "g-cat"}, {"nickname", "Cat"}});
    ASSERT_EQ(cat.code, 200);
    auto catAccount = FromJsonText<APIUser>(cat.reply, "register");
    ASSERT_TRUE(catAccount);
    EXPECT_NE(catAccount.Value().data.sessionToken.accessToken, annToken);
    // The nickname is fresh but the key was used by the registration just above, so this checks a
    // different rule from the taken nickname: 405 for a known player, 422 for a name in use.
    EXPECT_EQ(post("register", {{"token_google", "g-cat"}, {"nickname", "Cat2"}}).code, 405);

    // A featured video's thumbnail is a small picture of its own; other ids have none.
    Outcome thumbnail = get("videos/thumbnail/standin-video-1");
    ASSERT_EQ(thumbnail.code, 200);
    // "BM" is the signature that opens a BMP file.
    EXPECT_EQ(thumbnail.reply.substr(0, 2), "BM");
    // A BMP header takes 14 + 40 = 54 bytes, and 32 by 18 pixels of three bytes take 1728, so 1782
    // in all. A row is 96 bytes, a multiple of four, so no padding is added.
    EXPECT_EQ(thumbnail.reply.size(), 54u + 32 * 18 * 3);
    EXPECT_NE(get("videos/thumbnail/standin-video-2").reply, thumbnail.reply);
    EXPECT_EQ(get("videos/thumbnail/no-such-video").code, 404);

    // Bearer-checked: none, a wrong one, then the right one.
    EXPECT_EQ(get("user/coins").code, 401);
    // Initialize sets the authorization value for the requests that follow. The call above it went
    // out before any was set, which is how the case without a token is tested.
    php->Initialize("Bearer not-a-token");
    EXPECT_EQ(get("store/items").code, 401);
    php->Initialize("Bearer " + annToken);
    Outcome coins = get("user/coins");
    ASSERT_EQ(coins.code, 200);
    auto coinTree = ParseJson(coins.reply, "coins");
    ASSERT_TRUE(coinTree);
    EXPECT_TRUE(coinTree.Value()["data"]["coin"].is_array());
    Outcome items = get("store/items");
    ASSERT_EQ(items.code, 200);
    auto catalogue = ParseJson(items.reply, "items");
    ASSERT_TRUE(catalogue);
    EXPECT_FALSE(catalogue.Value()["data"].empty());
    Outcome character = wait(
        [&](auto ok, auto fail) { php->GetRequest("inventory/character/", "2", ok, fail, php); });
    ASSERT_EQ(character.code, 200);
    auto characterTree = ParseJson(character.reply, "character");
    ASSERT_TRUE(characterTree);
    EXPECT_EQ(characterTree.Value()["data"]["character_id"], 2);
    // Character 9 is asked for with the valid token, so the 404 speaks of the character and not of
    // the login.
    EXPECT_EQ(wait([&](auto ok, auto fail) {
                  php->GetRequest("inventory/character/", "9", ok, fail, php);
              }).code,
              404);
}

// Connections that say nothing, or send their request a little at a time, hold no one else up:
// a login is answered at once, and every one of them is closed (the oldest as newer ones come, the
// rest when their time is up).
TEST_F(StandinTest, SilentAndSlowWebClientsHoldUpNoOtherRequest) {
    standin::WebLimits limits;
    // One second keeps the expiry of the idle connections well inside the limit of RunUntil.
    limits.requestSeconds = 1;
    standin::WebBackend web(accounts, log, limits);
    ASSERT_TRUE(web.Start(0));
    std::vector<std::unique_ptr<RawConnection>> idle;
    // All 200 come from the same loopback address, far past the 16 that the log line at the end
    // names, so most of them are pushed out by newer ones and do not wait for their time.
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawConnection>(web.Port()));
        ASSERT_TRUE(idle.back()->Connected());
        // Ten of them (0, 20, up to 180) also send the start of a request without the blank line
        // that ends its headers, so both silent and half-spoken connections are covered.
        if (i % 20 == 0) idle.back()->Send("POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    // Opened after all the idle ones, so it is among the newest. Its header value has no end yet,
    // and the bytes added later only make it longer.
    RawConnection trickle(web.Port());
    trickle.Send("GET /api/startup HTTP/1.1\r\nX-Slow: ");

    auto* php = GameObject::Create("web")->AddComponent<PHPService>();
    php->baseURL = web.BaseURL();
    std::optional<int> code;
    // Real time is measured here, as the engine's game time says nothing about how long the web
    // server kept a request waiting.
    const auto sent = std::chrono::steady_clock::now();
    php->PostRequest(
        "login", std::vector<PHPServiceForm>{{"token_google", "g-ann"}},
        [&](const std::string&) { code = 200; }, PHPService::OnFailCode([&](int c) { code = c; }),
        php);
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, 200);
    // The bound equals requestSeconds: had the login waited for a slow connection to expire, it
    // would have taken at least that long.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count(), 1.0);

    // The condition has a side effect: each evaluation feeds the slow request one more byte. A
    // server that restarted its time limit on every byte would keep that connection open, and the
    // wait would fail.
    EXPECT_TRUE(RunUntil([&] {
        trickle.Send("a");  // a byte at every frame: still not a whole request in time
        return trickle.ClosedByPeer() && std::all_of(idle.begin(), idle.end(), [](const auto& c) {
                   return c->ClosedByPeer();
               });
    }));
    EXPECT_TRUE(log.Contains("web: 127.0.0.1 holds 16 connections"));
}

TEST_F(StandinTest, TwoPlayersInARoomEachGetTheirOwnFighterAndTheOthersCopy) {
    BothInARoomWithFighters();
    // Ann (real client): her own fighter from the owner template, Bob's as a copy.
    NetworkView* annOwn = network->FindView(annFighter);
    NetworkView* bobCopy = network->FindView(bobFighter);
    ASSERT_TRUE(annOwn && bobCopy);
    EXPECT_TRUE(annOwn->IsMine());
    EXPECT_FALSE(bobCopy->IsMine());
    // A creation carries 25 values against the 21 of the request; among those the server adds are
    // the account's name, the player's id and the team.
    ASSERT_EQ(annOwn->InstantiationData().size(), 25u);
    ASSERT_EQ(bobCopy->InstantiationData().size(), 25u);
    const NetArgs& b = bobCopy->InstantiationData();
    EXPECT_EQ(b[0].String(), "Bob") << "the account's name";
    EXPECT_EQ(b[1].Int(), bobId) << "network id";
    EXPECT_EQ(network->LocalPlayerId(), annOwn->InstantiationData()[1].Int())
        << "the welcome's id is the one the server's creations carry";
    EXPECT_NE(annId, bobId);
    // This room is not in team mode. With team mode on, the same place holds "T1" or "T2".
    EXPECT_EQ(b[2].String(), "NT");
    EXPECT_EQ(b[5].String(), "[{\"ItemId\":3}]") << "outfit";
    EXPECT_EQ(b[7].String(), "[1]") << "transformations";
    // These three sit at the same indexes, 8 to 10, in the request.
    EXPECT_EQ((NetArgs{b[8], b[9], b[10]}), (NetArgs{int32_t{2}, int32_t{3}, int32_t{4}}));
    // In the request these were at 15 to 17: the race 5, then 6 and 7.
    EXPECT_EQ((NetArgs{b[17], b[18], b[19]}), (NetArgs{int32_t{5}, int32_t{6}, int32_t{7}}));
    EXPECT_EQ(b[20].String(), "Bob's slot");
    EXPECT_EQ(b[22].Int(), 8) << "transformation id";
    EXPECT_TRUE(RunUntil([&] { return Count(annFighter, "OnSpawnComplete") == 1; }));

    // Bob (bare client): the room, Ann's copy (created before his own spawn), then his own.
    const auto& creates = bob.Creates();
    EXPECT_EQ(creates[0].templateName, "Room");
    EXPECT_EQ(creates[0].initialValues, (NetArgs{int32_t{roomId}}));
    EXPECT_EQ(creates[1].ownership, net::Ownership::Copy);
    // Owner and copy are given identical values, so both sides can build the same fighter; the
    // ownership is what differs.
    EXPECT_EQ(creates[1].initialValues, annOwn->InstantiationData());
    EXPECT_EQ(creates[2].ownership, net::Ownership::Owner);
    EXPECT_EQ(creates[2].initialValues.size(), 25u);
    EXPECT_TRUE(log.Contains("fighter created: Bob"));

    // A third player joining late is given both fighters as copies.
    WireClient cat;
    loop->clients.push_back(&cat);
    cat.Connect(server->Port(), Login("Cat", Register("g-cat", "Cat")));
    ASSERT_TRUE(RunUntil([&] { return cat.Welcomed(); }));
    cat.SendCall(1, "ConnectRoom", {int32_t{roomId}, "secret"});
    cat.SendCall(1, "JoinPlayerToGroup", {int32_t{0}});
    // Cat sends no spawn request, so her three creations are the room and the two fighters already
    // in it, and neither fighter can be her own.
    ASSERT_TRUE(RunUntil([&] { return cat.Creates().size() == 3; }));
    EXPECT_EQ(cat.Creates()[1].ownership, net::Ownership::Copy);
    EXPECT_EQ(cat.Creates()[2].ownership, net::Ownership::Copy);
    // Cat is about to go out of scope, so the loop must let go of her first.
    loop->clients.pop_back();
}

TEST_F(StandinTest, CreationValuesReadCleanlyWithTheClientsReaders) {
    BothInARoomWithFighters();
    const NetArgs& values = network->FindView(bobFighter)->InstantiationData();
    // Starts after the room has been set up and before the first value is read, so that the text
    // holds what the readers below complain about and nothing from the setup.
    LogCapture captured;
    PlayerSpawnData data = PlayerSpawnData::Read(values);
    auto base = FromJsonText<AttributeData>(data.attributeData, "base attributes");
    ASSERT_TRUE(base) << base.ErrorMessage();
    EXPECT_FALSE(base.Value().jumpData.empty()) << "a fighter needs a jump";
    EXPECT_EQ(base.Value().attributeData.size(), 8u);
    auto factors = FromJsonText<std::vector<AttributeFactor>>(data.characterAttribute, "points");
    ASSERT_TRUE(factors) << factors.ErrorMessage();
    ASSERT_EQ(factors.Value().size(), 8u) << "one per attribute type";
    EXPECT_GT(factors.Value()[4].value, 0) << "a fighter that can walk";
    EXPECT_TRUE(FromJsonText<std::vector<APICharacterUpgrade>>(data.upgradeData, "upgrades"));
    EXPECT_TRUE(FromJsonText<std::vector<LocalTechniqueData>>(data.techniqueData, "techniques"));
    EXPECT_TRUE(FromJsonText<std::vector<int>>(data.transformationData, "transformations"));
    EXPECT_EQ(captured.Text(), "") << "no value of the wrong type or shape";

    // A respawn whose JSON values are not lists is dropped as a bad message; so is one whose
    // outfit the clients could not read as one (every client of the room would configure it).
    std::string numbers = "[";
    // 32000 ones make a text of 64001 characters: a list, as the first check asks, but of numbers.
    // The expected message names element 0, where an object should have been.
    for (int i = 0; i < 32000; ++i) numbers += i ? ",1" : "1";
    numbers += "]";
    std::string pieces = "[";
    // 65 valid pieces, one past the limit of 64, so that the count alone is at fault.
    for (int i = 0; i < 65; ++i) pieces += std::string(i ? "," : "") + "{\"ItemId\":1}";
    pieces += "]";
    struct Case {
        // The index in the request to overwrite: 4 is the outfit and 6 is one of the other JSON
        // lists.
        size_t value;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {6, "{not json", "that the view does not take"},
        {4, numbers, "outfit does not read (the outfit: $[0]: expected an object"},
        {4, R"([{"ItemId":1,"Type":"Hair"}])", "outfit does not read (the outfit: $[0].Type:"},
        {4, R"([{"ItemId":1,"Type":999}])", "outfit does not read (the outfit: $[0].Type:"},
        {4, pieces, "outfit has 65 pieces, more than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Counted anew for each case because log lines stay: the two Type cases expect the same
        // text, so for the second of them only the counter shows that it was refused as well.
        int bad = server->BadMessages();
        NetArgs broken = Respawn("Bob's slot");
        broken[c.value] = c.text;
        bob.SendCall(roomView, "RespawPlayer", broken);
        EXPECT_TRUE(RunUntil([&] { return server->BadMessages() == bad + 1; }));
        EXPECT_TRUE(log.Contains(c.logged));
    }
    // Still the room and the two first fighters. A request that had been accepted after all would
    // have made a fourth.
    EXPECT_EQ(bob.Creates().size(), 3u) << "no fighter made from any of them";
}

TEST(StandinEventLog, KeepsOnlyTheLatestLines) {
    standin::EventLog log(false);
    const size_t kept = standin::EventLog::kKeptLines, written = 3 * kept;
    for (size_t i = 0; i < written; ++i) log.Write("line " + std::to_string(i));
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), kept);
    EXPECT_EQ(lines.front(), "line " + std::to_string(written - kept));
    EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));
    // A safe text to search for, since no other number begins with 0 and so no later line contains
    // it.
    EXPECT_FALSE(log.Contains("line 0"));
}

TEST_F(StandinTest, RoomListsHidePasswordsAndJoinsCheckThem) {
    BothInARoomWithFighters();
    // The three requests travel on one connection and are answered in turn, so the replies can be
    // told apart by index: the open list, then the list for maps 1 and 2, then the one for map 7.
    // Ann's room is on map 1.
    bob.SendCall(1, "OpenServerList", {""});
    bob.SendCall(1, "PrivateServerList", {"[1,2]"});
    bob.SendCall(1, "PrivateServerList", {"[7]"});
    ASSERT_TRUE(RunUntil([&] { return bob.CallsNamed("ServerList").size() == 3; }));
    auto lists = bob.CallsNamed("ServerList");
    EXPECT_EQ(lists[0].args[0].String(), "[]") << "a room with a password is not open";
    auto listed = ParseJson(lists[1].args[0].String(), "list");
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed.Value().size(), 1u);
    // The password stays on the server: the list says only that there is one.
    EXPECT_EQ(listed.Value()[0]["P"].get<std::string>(), "");
    EXPECT_TRUE(listed.Value()[0]["HP"].get<bool>());
    // Searches the raw text too, so the password would be found under any other key.
    EXPECT_EQ(lists[1].args[0].String().find("secret"), std::string::npos);
    EXPECT_EQ(listed.Value()[0]["CP"].get<int>(), 2);
    EXPECT_EQ(lists[2].args[0].String(), "[]") << "map filter";

    WireClient cat;
    loop->clients.push_back(&cat);
    cat.Connect(server->Port(), Login("Cat", Register("g-cat", "Cat")));
    ASSERT_TRUE(RunUntil([&] { return cat.Welcomed(); }));
    cat.SendCall(1, "ConnectRoom", {int32_t{roomId}, "guess"});
    // No room has this id. The request follows the wrong password on the same connection, which
    // fixes the order of the two errors.
    cat.SendCall(1, "ConnectRoom", {int32_t{roomId + 50}, ""});
    ASSERT_TRUE(RunUntil([&] { return cat.CallsNamed("Error").size() == 2; }));
    EXPECT_EQ(cat.CallsNamed("Error")[0].args[0].String(), "wrong password");
    EXPECT_EQ(cat.CallsNamed("Error")[1].args[0].String(), "room not found");
    EXPECT_TRUE(cat.CallsNamed("Vesk_ConnectedToRoom").empty());
    loop->clients.pop_back();
}

TEST_F(StandinTest, RoomsAreMadeAndJoinedOnlyWithinTheirRules) {
    // Cat is past the Beginners' levels.
    std::string catToken = Register("g-cat", "Cat");
    // One level past the limit of 25, and set before Cat connects.
    accounts.WithSocialKey("g-cat", [](standin::Account& a) { a.level = 26; });
    WireClient cat;
    loop->clients.push_back(&cat);
    bob.Connect(server->Port(), Login("Bob", bobToken));
    cat.Connect(server->Port(), Login("Cat", catToken));
    ASSERT_TRUE(RunUntil([&] { return bob.Welcomed() && cat.Welcomed(); }));
    struct Case {
        NetArgs args;
        const char* refusal;  // none: the room is made
    };
    // Takes the same ten values in the same order as CreateRoomArgs, but opens up the map, the
    // number of places, the mode and the variant, which the cases vary.
    auto room = [](std::string name, std::string password, int map, int players, int mode,
                   int variant) {
        return NetArgs{std::move(name),
                       std::move(password),
                       int32_t{map},
                       int32_t{players},
                       false,
                       false,
                       true,
                       true,
                       int32_t{mode},
                       int32_t{variant}};
    };
    // Most cases sit just outside a limit: names of 3 and 13 characters, passwords of 2 and 11,
    // rooms for 1 and for 11 players. The accepted room comes last, since Bob is inside it from
    // then on, and as the refused ones made nothing it gets id 1.
    const std::vector<Case> cases = {
        {room("Abc", "", 1, 4, 4, 0), "a room name is 4 to 12 plain characters"},
        {room("Abcdefghijklm", "", 1, 4, 4, 0), "a room name is 4 to 12 plain characters"},
        {room("Arena", "ab", 1, 4, 4, 0), "a room password is 3 to 10 plain characters, or none"},
        {room("Arena", "abcdefghijk", 1, 4, 4, 0),
         "a room password is 3 to 10 plain characters, or none"},
        {room("Arena", "", 9, 4, 4, 0), "unknown map"},
        {room("Arena", "", 1, 4, 4, 1), "unknown map"},
        {room("Arena", "", 1, 1, 4, 0), "this map holds 2 to 10 players"},
        {room("Arena", "", 1, 11, 4, 0), "this map holds 2 to 10 players"},
        {room("Arena", "", 1, 4, 5, 0), "unknown game mode"},
        {room("Starter", "abc", 1, 2, 1, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0].String() + " / " + c.args[1].String());
        // Bob's calls pile up over the cases, so an answer is recognised by one of the two counts
        // growing.
        const size_t errors = bob.CallsNamed("Error").size();
        const size_t entered = bob.CallsNamed("Vesk_ConnectedToRoom").size();
        bob.SendCall(1, "CreateRoom", c.args);
        ASSERT_TRUE(RunUntil([&] {
            return bob.CallsNamed("Error").size() > errors ||
                   bob.CallsNamed("Vesk_ConnectedToRoom").size() > entered;
        }));
        if (c.refusal)
            EXPECT_EQ(bob.CallsNamed("Error").back().args[0].String(), c.refusal);
        else
            EXPECT_EQ(bob.CallsNamed("Vesk_ConnectedToRoom").size(), entered + 1);
    }
    // A Beginners room is not made by, nor joined by, an account past its levels.
    cat.SendCall(1, "CreateRoom", room("Starter", "", 1, 4, 1, 0));
    // Room 1 with its correct password, so nothing but the level can be the reason for the
    // refusal.
    cat.SendCall(1, "ConnectRoom", {int32_t{1}, "abc"});
    ASSERT_TRUE(RunUntil([&] { return cat.CallsNamed("Error").size() == 2; }));
    EXPECT_EQ(cat.CallsNamed("Error")[0].args[0].String(),
              "Beginners rooms are for levels up to 25");
    EXPECT_EQ(cat.CallsNamed("Error")[1].args[0].String(),
              "Beginners rooms are for levels up to 25");
    // A room of two with one place: the next one in fills it, and then it is full.
    WireClient dan, eve;
    loop->clients.push_back(&dan);
    loop->clients.push_back(&eve);
    dan.Connect(server->Port(), Login("Dan", Register("g-dan", "Dan")));
    eve.Connect(server->Port(), Login("Eve", Register("g-eve", "Eve")));
    ASSERT_TRUE(RunUntil([&] { return dan.Welcomed() && eve.Welcomed(); }));
    dan.SendCall(1, "ConnectRoom", {int32_t{1}, "abc"});
    // Dan has to be inside before Eve asks. Bob and Dan then fill both places, and Eve's correct
    // password leaves the full room as the one reason to refuse her.
    ASSERT_TRUE(RunUntil([&] { return dan.CallsNamed("Vesk_ConnectedToRoom").size() == 1; }));
    eve.SendCall(1, "ConnectRoom", {int32_t{1}, "abc"});
    ASSERT_TRUE(RunUntil([&] { return eve.CallsNamed("Error").size() == 1; }));
    EXPECT_EQ(eve.CallsNamed("Error")[0].args[0].String(), "room is full");
    // Whoever asks, the list says only that it asks for a password.
    eve.SendCall(1, "PrivateServerList", {""});
    ASSERT_TRUE(RunUntil([&] { return eve.CallsNamed("ServerList").size() == 1; }));
    const std::string list = eve.CallsNamed("ServerList")[0].args[0].String();
    EXPECT_NE(list.find("\"HP\":true"), std::string::npos) << list;
    EXPECT_EQ(list.find("abc"), std::string::npos) << list;
    // Leaves only Bob and lets go of cat, dan and eve before they are destroyed.
    loop->clients.resize(1);
}

TEST_F(StandinTest, CallsAndStatesGoFromTheOwnerToTheCopiesOnly) {
    BothInARoomWithFighters();
    network->FindView(annFighter)->RPC("Flip", {int32_t{-1}});
    ASSERT_TRUE(RunUntil([&] { return !bob.CallsNamed("OnFlipNetwork").empty(); }));
    auto flip = bob.CallsNamed("OnFlipNetwork")[0];
    EXPECT_EQ(flip.viewId, annFighter);
    EXPECT_EQ(flip.args, (NetArgs{int32_t{-1}}));

    // Ann's owner streams her position; Bob gets it for her view.
    ASSERT_TRUE(RunUntil([&] {
        // States repeat for as long as Ann's view is streamed, so any one for her fighter will do,
        // without a fixed position in the list.
        for (const auto& s : bob.States())
            if (s.viewId == annFighter) return true;
        return false;
    }));
    // Bob's state reaches Ann's copy of his fighter.
    bob.SendState(bobFighter, {Vector3{7, 2, 0}, Vector3{0, 0, 0}});
    // The entry is known to exist because the setup waited for three live objects. For an unknown
    // id, operator[] would insert a null pointer and the next step would follow it.
    ASSERT_TRUE(RunUntil([&] { return !Networked::live[bobFighter]->readPositions.empty(); }));
    EXPECT_EQ(Networked::live[bobFighter]->readPositions[0], (Vector3{7, 2, 0}));

    // Bob may not speak for Ann's fighter: neither a call nor a state gets through.
    int bad = server->BadMessages();
    bob.SendCall(annFighter, "Flip", {int32_t{1}});
    bob.SendState(annFighter, {Vector3{0, 0, 0}, Vector3{0, 0, 0}});
    bob.SendCall(bobFighter, "Flip", {"not a number"});
    // Three messages, three refusals: a call and a state for a fighter Bob does not own, and a
    // call on his own fighter with text where a number belongs.
    ASSERT_TRUE(RunUntil([&] { return server->BadMessages() == bad + 3; }));
    network->FindView(annFighter)->RPC("Flip", {int32_t{1}});
    // Ann's second genuine flip serves as a marker. The count is exactly two, so Bob's attempts in
    // between were not passed on under her fighter's view.
    ASSERT_TRUE(RunUntil([&] { return bob.CallsNamed("OnFlipNetwork").size() == 2; }));
    EXPECT_EQ(Count(annFighter, "OnFlipNetwork"), 0u) << "the owner is not sent its own relay";
}

TEST_F(StandinTest, ReportedHitsAreAnsweredWithDamageUntilDeathAndARespawnOffer) {
    BothInARoomWithFighters();
    // Bob reports Ann's melee hit; the server prices it.
    bob.SendCall(roomView, "NetworkMeleeDamage", {annId, false, Vector2{1, 2}});
    ASSERT_TRUE(RunUntil([&] { return !bob.CallsNamed("OnDamage").empty(); }));
    auto damage = bob.CallsNamed("OnDamage")[0];
    EXPECT_EQ(damage.viewId, bobFighter);
    // The sender of the report is the victim, and the id in it names who struck. A melee costs 0.1
    // of a health of 1, so 0.9 is left.
    EXPECT_EQ(damage.args, (NetArgs{0.1f, annId}));
    // Ann receives this on the room's view and not on the fighter's; it carries the price, the
    // vector Bob reported and the flag.
    ASSERT_TRUE(RunUntil([&] { return Count(roomView, "OnNetworkMeleeDamage") == 1; }));
    EXPECT_EQ(inbox.Named(roomView, "OnNetworkMeleeDamage")[0].args,
              (NetArgs{0.1f, Vector2{1, 2}, false}));
    EXPECT_TRUE(log.Contains("hit reported: Bob by Ann (melee)"));
    EXPECT_TRUE(log.Contains("damage sent: 0.1 to Bob, health 0.9"));

    // Hits that no live opponent made are refused: one's own, an unknown id, a blocked-as-anything.
    network->FindView(roomView)->RPC("NetworkMeleeDamage", {annId, false, Vector2{}});
    bob.SendCall(roomView, "NetworkTechniqueDamage",
                 {int32_t{99999}, false, Vector2{}, int32_t{0}});
    // Both reports are refused without changing Bob's health, which the sums below rely on.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("that is not a live opponent"); }));

    // Four blasts (0.25 each) and a melee take the rest: death, then the respawn offer.
    for (int i = 0; i < 4; ++i)
        bob.SendCall(roomView, "NetworkTechniqueDamage", {annId, false, Vector2{}, int32_t{1}});
    // From 0.9 the health goes to 0.65, 0.40, 0.15 and then below zero, so the fourth blast kills.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("death: Bob defeated by Ann"); }));
    ASSERT_TRUE(RunUntil([&] {
        return Count(roomView, "UpdateLogPVP") == 1 && Count(annFighter, "OnDefeatOpponent") == 1;
    }));
    EXPECT_EQ(inbox.Named(roomView, "UpdateLogPVP")[0].args[0].String(), "Ann");
    EXPECT_EQ(inbox.Named(roomView, "UpdateLogPVP")[0].args[3].String(), "Bob");
    EXPECT_EQ(inbox.Named(annFighter, "OnDefeatOpponent")[0].args, (NetArgs{int32_t{1}}));
    size_t hitsBeforeDeath = bob.CallsNamed("OnDamage").size();
    // One melee and four blasts, all priced, the fatal one included.
    EXPECT_EQ(hitsBeforeDeath, 5u);
    // Reported while Bob is dead. Its lack of effect is checked only after the delay has run, when
    // the server has had plenty of ticks to handle it.
    bob.SendCall(roomView, "NetworkMeleeDamage", {annId, false, Vector2{}});
    // Nothing has been offered at this point, so the offer seen later comes from the delay and not
    // from the death itself.
    EXPECT_TRUE(bob.CallsNamed("SetRespawEnabled").empty());
    // The offer comes after the delay, in game time.
    engine().RunFor(options.respawnDelay + 0.2);
    ASSERT_TRUE(RunUntil([&] { return !bob.CallsNamed("SetRespawEnabled").empty(); }));
    EXPECT_EQ(bob.CallsNamed("OnDamage").size(), hitsBeforeDeath) << "a dead fighter takes no hits";
    // The dead fighter must be gone from Ann's side before Bob asks for the next one.
    ASSERT_TRUE(RunUntil([&] { return network->FindView(bobFighter) == nullptr; }));
    bob.SendCall(roomView, "RespawPlayer", Respawn("Bob's slot"));
    ASSERT_TRUE(RunUntil([&] { return bob.Creates().size() == 4; }));
    EXPECT_EQ(bob.Creates()[3].ownership, net::Ownership::Owner);
    EXPECT_NE(bob.Creates()[3].viewId, bobFighter) << "view ids are never reused";

    // A death the victim reports names a killer who never hit this life: no one is credited.
    bob.SendCall(roomView, "Death", {annId});
    ASSERT_TRUE(RunUntil([&] { return Count(roomView, "Log_OnDefeatHimself") == 1; }));
    // Both counts are still those of the first death, which shows that the second added nothing to
    // Ann's score.
    EXPECT_EQ(Count(roomView, "UpdateLogPVP"), 1u);
    EXPECT_EQ(Count(annFighter, "OnDefeatOpponent"), 1u);
}

TEST_F(StandinTest, AHitBetweenTeamMatesIsNotPriced) {
    // Set before the setup runs, because the value goes into Ann's request to create the room.
    teamMode = true;
    BothInARoomWithFighters();
    WireClient cat;
    loop->clients.push_back(&cat);
    cat.Connect(server->Port(), Login("Cat", Register("g-cat", "Cat")));
    ASSERT_TRUE(RunUntil([&] { return cat.Welcomed(); }));
    cat.SendCall(1, "ConnectRoom", {int32_t{roomId}, "secret"});
    cat.SendCall(1, "JoinPlayerToGroup", {int32_t{0}});
    // The room, Ann's fighter and Bob's, in that order, so that Cat's own fighter becomes index 3
    // and Ann's can be read at index 1.
    ASSERT_TRUE(RunUntil([&] { return cat.Creates().size() == 3; }));
    cat.SendCall(roomView, "RespawPlayer", Respawn("Cat's slot"));
    ASSERT_TRUE(RunUntil([&] { return cat.Creates().size() == 4; }));
    EXPECT_EQ(cat.Creates()[3].initialValues[2].String(), "T1");
    EXPECT_EQ(cat.Creates()[1].initialValues[2].String(), "T1") << "Ann";

    // Cat reports Ann's blow, then Bob does: only the other team's victim is hurt.
    cat.SendCall(roomView, "NetworkMeleeDamage", {annId, false, Vector2{}});
    bob.SendCall(roomView, "NetworkMeleeDamage", {annId, false, Vector2{}});
    ASSERT_TRUE(RunUntil([&] { return !bob.CallsNamed("OnDamage").empty(); }));
    // The two reports travel on different connections, so Bob's damage alone does not show that
    // Cat's was read; the refusal in the log, checked next, does.
    EXPECT_TRUE(cat.CallsNamed("OnDamage").empty());
    EXPECT_TRUE(log.Contains("hit refused: Cat reported a melee hit by Ann, a team mate"));
    loop->clients.pop_back();
}

TEST_F(StandinTest, LoginsAreCheckedAndMalformedMessagesDropped) {
    struct Case {
        const char* what;
        NetArgs login;
        std::string password;
    };
    // Each case is a working login with one thing changed, so that the refusal can be put down to
    // that one thing.
    const Case cases[] = {
        {"an unknown token", Login("Bob", "forged"), ""},
        {"six values", NetArgs{"1", "Bob", int32_t{1}, "", int32_t{0}, "Bearer " + bobToken}, ""},
        {"a score sent as text",
         NetArgs{"1", "Bob", "10", "", int32_t{0}, "Bearer " + bobToken, ""}, ""},
        {"the token without Bearer", NetArgs{"1", "Bob", int32_t{1}, "", int32_t{0}, bobToken, ""},
         ""},
        {"a connection password", Login("Bob", bobToken), "pw"},
    };
    for (const Case& c : cases) {
        // A new client for every case, because a refusal ends the connection attempt and is
        // remembered by the client.
        WireClient client;
        loop->clients.push_back(&client);
        client.Connect(server->Port(), c.login, c.password);
        ASSERT_TRUE(RunUntil([&] { return client.Refused().has_value(); })) << c.what;
        EXPECT_EQ(client.Refused()->code, net::kRefuseApprovalDenied) << c.what;
        EXPECT_FALSE(client.Welcomed()) << c.what;
        loop->clients.pop_back();
    }
    // Three of the cases sent Bob's real token in a malformed login and one sent it with a
    // password, so a refusal that logged its input would show up here.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find(bobToken), std::string::npos) << line;

    // Malformed bytes are dropped with a logged line; the session goes on.
    bob.Connect(server->Port(), Login("Bob", bobToken));
    ASSERT_TRUE(RunUntil([&] { return bob.Welcomed(); }));
    bob.SendRaw({0x10, 0x01, 0x00});                                   // a call cut short
    bob.SendRaw({0x13, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0);  // a state on channel 0
    bob.SendCall(1, "NoSuchCall", {});
    // The two malformed messages and the unknown call each count once.
    ASSERT_TRUE(RunUntil([&] { return server->BadMessages() == 3; }));
    EXPECT_TRUE(log.Contains("dropped a bad message from Bob"));
    // An ordinary request still gets its answer, so dropping bad messages has not upset the
    // session.
    bob.SendCall(1, "GetServerInfos", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return !bob.CallsNamed("GetServerInfos").empty(); }));
    EXPECT_FALSE(bob.Disconnected());

    // More than sixteen within ten seconds end the session.
    for (int i = 0; i < 17; ++i) bob.SendRaw({0xff});
    // Seventeen are enough by themselves to pass the limit of sixteen, whether or not the three
    // earlier ones still fall within the ten seconds.
    EXPECT_TRUE(RunUntil([&] { return bob.Disconnected(); }));
}

TEST_F(StandinTest, AnAccountPlaysInOneGameSessionAtATime) {
    bob.Connect(server->Port(), Login("Bob", bobToken));
    ASSERT_TRUE(RunUntil([&] { return bob.Welcomed(); }));
    WireClient second;
    loop->clients.push_back(&second);
    // The token is valid and has just worked for Bob, so the refusal is due to his open session
    // alone.
    second.Connect(server->Port(), Login("Bob", bobToken));
    ASSERT_TRUE(RunUntil([&] { return second.Refused().has_value(); }));
    EXPECT_EQ(second.Refused()->code, net::kRefuseApprovalDenied);
    EXPECT_TRUE(log.Contains("account Bob is in a game session already"));
    EXPECT_FALSE(bob.Disconnected()) << "the first session goes on";

    // Once the first has ended, the account may play again.
    bob.Disconnect();
    // The server learns of the disconnect only when it is polled. Without this wait the third
    // client could arrive first and be refused like the second.
    ASSERT_TRUE(RunUntil([&] { return server->SessionCount() == 0; }));
    WireClient third;
    loop->clients.push_back(&third);
    third.Connect(server->Port(), Login("Bob", bobToken));
    EXPECT_TRUE(RunUntil([&] { return third.Welcomed(); }));
    loop->clients.resize(1);
}

TEST_F(StandinTest, LeavingTakesTheFighterAwayFromTheOthers) {
    BothInARoomWithFighters();
    connection->RPC("AbandonarPartida", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return Count(1, "AbandonarPartidaCallback") == 1; }));
    // Ann's callback and Bob's notice go over separate connections, so each is waited for by
    // itself.
    ASSERT_TRUE(RunUntil([&] { return !bob.Destroys().empty(); }));
    EXPECT_EQ(bob.Destroys()[0].viewId, annFighter);
    EXPECT_TRUE(log.Contains("left: Ann left room"));
    // Bob's disconnect closes the room.
    bob.Disconnect();
    // Ann has left already, so Bob is the last one in the room.
    ASSERT_TRUE(RunUntil([&] { return server->RoomCount() == 0; }));
}

}  // namespace

// Bob's slot chose no levels: the stand-in gives him his race's line (three levels). The server
// moves him along them and tells everyone; a change past either end is refused without an
// answer, and so is a direct transformation in a room without the option.
TEST_F(StandinTest, TransformationsMoveAlongTheOwnedLevelsAndRefusalsGoUnanswered) {
    // Both are set before the setup, which passes them on in Bob's spawn request.
    bobLevels = "[0]";
    bobRace = 1;
    BothInARoomWithFighters();
    // Index 7 holds the levels the server settled on, which differ from the "[0]" that was asked
    // for.
    EXPECT_EQ(bob.Creates()[2].initialValues[7].String(), "[0,1,2]");
    auto answers = [&] { return bob.CallsNamed("OnRequestTransformation").size(); };
    bob.SendCall(bobFighter, "UpdateTransformation", {false});
    // Refusals send no reply, so the log is the one place where the test can wait for them.
    ASSERT_TRUE(RunUntil([&] {
        return log.Contains("transformation refused: Bob, the fighter is in its base form");
    }));
    bob.SendCall(bobFighter, "UpdateTransformation", {true});
    ASSERT_TRUE(RunUntil([&] { return Count(bobFighter, "OnRequestTransformation") == 1; }));
    EXPECT_EQ(answers(), 1u) << "the owner is answered too";
    // The first value is the new level, here one step up from the base form.
    EXPECT_EQ(inbox.Named(bobFighter, "OnRequestTransformation")[0].args,
              (NetArgs{int32_t{1}, "[]"}));
    bob.SendCall(bobFighter, "UpdateTransformation", {true});
    // Bob is now at level 2, the last of "[0,1,2]", so the next step up has nowhere to go.
    ASSERT_TRUE(RunUntil([&] { return Count(bobFighter, "OnRequestTransformation") == 2; }));
    bob.SendCall(bobFighter, "UpdateTransformation", {true});
    ASSERT_TRUE(RunUntil([&] {
        return log.Contains("transformation refused: Bob, the fighter is at its last level");
    }));
    bob.SendCall(bobFighter, "UpdateTransformation", {false});
    ASSERT_TRUE(RunUntil([&] { return Count(bobFighter, "OnRequestTransformation") == 3; }));
    // Down from 2 to 1. Had the refused step up been counted, this would have shown 2.
    EXPECT_EQ(inbox.Named(bobFighter, "OnRequestTransformation")[2].args[0].Int(), 1);
    // Five requests, of which the first and the fourth were refused.
    EXPECT_EQ(answers(), 3u);

    bob.SendCall(bobFighter, "RequestPropertyTransformation", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] {
        return log.Contains("direct transformation refused: Bob, the room does not allow them");
    }));
    EXPECT_EQ(Count(bobFighter, "OnRequestPropertyTransformation"), 0u);
}

// A stand is relayed to the copies only for a companion the game knows, one at a time; its moves
// only while it is out.
TEST_F(StandinTest, StandCallsReachTheCopiesOnlyForAKnownCompanionThatIsOut) {
    BothInARoomWithFighters();
    // Sent before any stand is out, so it must not reach Ann; the count at the end takes it into
    // account.
    bob.SendCall(bobFighter, "SetStandPos", {Vector2{0.3f, 0}});
    bob.SendCall(bobFighter, "RequestStand", {int32_t{12345}});
    ASSERT_TRUE(
        RunUntil([&] { return log.Contains("stand refused: Bob, no companion has id 12345"); }));
    bob.SendCall(bobFighter, "RequestStand", {int32_t{9001}});
    ASSERT_TRUE(RunUntil([&] { return Count(bobFighter, "OnRequestStand") == 1; }));
    EXPECT_EQ(inbox.Named(bobFighter, "OnRequestStand")[0].args, (NetArgs{int32_t{9001}}));
    // A different companion from the one that is out, so the refusal is about a stand being out
    // already and not about asking for the same one twice.
    bob.SendCall(bobFighter, "RequestStand", {int32_t{9002}});
    ASSERT_TRUE(
        RunUntil([&] { return log.Contains("stand refused: Bob, a stand is already out"); }));
    bob.SendCall(bobFighter, "SetStandPos", {Vector2{0.3f, 0}});
    bob.SendCall(bobFighter, "DisposeStand", {false});
    ASSERT_TRUE(RunUntil([&] { return Count(bobFighter, "OnDisposeStand") == 1; }));
    // The stand has been put away by now, so this move is dropped like the first.
    bob.SendCall(bobFighter, "SetStandPos", {Vector2{-0.4f, 0.1f}});
    // A relayed call after them: what was going to arrive has.
    bob.SendCall(bobFighter, "Flip", {int32_t{1}});
    ASSERT_TRUE(RunUntil([&] { return Count(bobFighter, "OnFlipNetwork") == 1; }));
    // Three moves were sent: before the stand, while it was out and after it was put away. The
    // second is the one that arrives.
    EXPECT_EQ(Count(bobFighter, "OnSetStandPos"), 1u) << "only the move while the stand was out";
    EXPECT_EQ(Count(bobFighter, "OnRequestStand"), 1u);
    EXPECT_TRUE(bob.CallsNamed("OnRequestStand").empty()) << "the owner is not sent its own";
}
