/*
 * Runs the real GameNetwork client against a loopback server inside the same engine and checks
 * both ends of the conversation. A test usually arranges the server's behaviour, connects, lets
 * the server send or the client call, and then ticks the engine until a condition holds, because
 * nothing arrives without the loop running. The fixture counts the connection callbacks and owns
 * the view with id 1, the usual target of server calls. Since the reliable channel keeps its
 * order, a harmless call sent last often serves as a marker that everything before it has been
 * handled. States travel on another channel and need a separate wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::LoopbackGameServer;

namespace {

// A networked object that records what the network gives it and writes a fixed state.
struct Recorder : NetworkBehaviour {
    // One entry for each creation message delivered to this object, so a test can check that it
    // was told exactly once.
    std::vector<NetMessageInfo> instantiated;
    // Positions with the timestamp of their state; the velocity is read but not kept.
    std::vector<std::pair<Vector3, double>> readStates;
    Vector3 position{4, 5, 0};

    void OnNetworkInstantiate(const NetMessageInfo& info) override { instantiated.push_back(info); }
    // One function serves both directions, so the reading order must match the writing order:
    // position first, then velocity. A state is recorded only if both values can be read. One that
    // holds a text in place of the position fails at the first read and leaves the list as it was.
    void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) override {
        if (stream.IsWriting()) {
            stream.SendNext(position);
            stream.SendNext(Vector3{1, 0, 0});
            return;
        }
        Vector3 pos, vel;
        if (stream.ReceiveNext(pos) && stream.ReceiveNext(vel))
            readStates.emplace_back(pos, info.timestamp);
    }
};

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" occurs twice in "aaa". An empty needle would match at each position including the end,
// giving the length plus one.
int Occurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

// Holds a server, the client under test and a record of its callbacks. The pointers belong to the
// current engine and become stale when it restarts, so a test that loops over cases calls Restart,
// which sets them again, and only then arranges the server and its own handlers.
class GameNetworkTest : public EngineTest {
public:
    GameNetworkTest() { Prepare(); }

    // Runs from the constructor and again after each engine restart, so everything it touches must
    // be reset here, including the callback records. Settings changed by a test have to be applied
    // after this, or the values below replace them.
    void Prepare() {
        server = engine().AddSystem<LoopbackGameServer>();
        network = &GameNetwork::Instance();
        // These limits are kept well below the five seconds that RunUntil waits, so that failed
        // and lost connections show up as callbacks and not as a test that times out.
        network->settings.connectTimeout = 0.5;
        network->settings.handshakeTimeout = 0.5;
        network->settings.peerTimeoutMinimumMs = 300;
        network->settings.peerTimeoutMaximumMs = 600;
        connected = 0;
        failures.clear();
        disconnects.clear();
        network->Connected().Add([this] { ++connected; });
        network->ConnectFailed().Add([this](int code) { failures.push_back(code); });
        network->Disconnected().Add([this](int reason) { disconnects.push_back(reason); });
        connection = GameObject::Create("connection")->AddComponent<NetworkView>();
        // Server calls in these tests are addressed to view 1, so the id has to be fixed by hand
        // instead of coming from a creation message.
        connection->SetStaticViewId(1);
    }

    void Restart() {
        RestartEngine();
        Prepare();
    }

    // Waits for either outcome, so a refused login fails at once and not after the full wait. It
    // expects exactly one connection since the counter was last cleared: a test that connects
    // again through this helper must set the counter to 0 first. A failed assertion leaves only
    // this helper, not the calling test.
    void Connect(NetArgs login = {"1"}) {
        network->Connect(LoopbackGameServer::kAddress, server->Port(), "", std::move(login));
        ASSERT_TRUE(engine().RunUntil([&] { return connected > 0 || !failures.empty(); }));
        ASSERT_EQ(connected, 1);
    }

    // Returns false if the condition still does not hold after five seconds, so callers wrap it in
    // an assertion.
    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 5.0); }

    LoopbackGameServer* server = nullptr;
    GameNetwork* network = nullptr;
    NetworkView* connection = nullptr;
    int connected = 0;
    std::vector<int> failures;
    std::vector<int> disconnects;
};

TEST_F(GameNetworkTest, HandshakeCarriesVersionPasswordAndTypedLoginValuesInOrder) {
    // Mixes texts and whole numbers, with an empty text and a zero among them, so that a value
    // dropped, reordered or converted on the way makes the comparison with the server's copy fail.
    NetArgs login = {"1", "Nick", 120, "", 0, "Bearer secret-token", "Guild"};
    LogCapture log;
    Connect(login);
    ASSERT_EQ(server->Hellos().size(), 1u);
    const auto& hello = server->Hellos()[0];
    EXPECT_EQ(hello.protocolVersion, net::kProtocolVersion);
    EXPECT_EQ(hello.capabilities, 0u);
    EXPECT_EQ(hello.password, "");
    EXPECT_EQ(hello.loginValues, login);
    EXPECT_TRUE(network->IsConnected());
    // Login values can carry credentials, so none of them may appear in the log. The capture was
    // started before connecting to cover the whole handshake.
    EXPECT_FALSE(log.Contains("secret-token"));
    EXPECT_FALSE(log.Contains("Nick"));
}

// The welcome names the player; each session has its own id, and none is known between sessions.
TEST_F(GameNetworkTest, TheWelcomeGivesThePlayersOwnIdForItsSession) {
    EXPECT_EQ(network->LocalPlayerId(), -1);
    std::vector<int> idsSeen;
    // These handlers record the id as seen inside each callback, which is the moment the game
    // would read it.
    network->Connected().Add([&] { idsSeen.push_back(network->LocalPlayerId()); });
    network->Disconnected().Add([&](int) { idsSeen.push_back(network->LocalPlayerId()); });
    server->WelcomeWithPlayerId(42);
    network->Connect(LoopbackGameServer::kAddress, server->Port(), "", {"1"});
    EXPECT_EQ(network->LocalPlayerId(), -1) << "known only from the connected callback on";
    ASSERT_TRUE(RunUntil([&] { return connected == 1; }));
    EXPECT_EQ(network->LocalPlayerId(), 42);
    network->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
    // Zero is a valid player id, which is why "not known" is -1 and cannot be tested as a false
    // value.
    server->WelcomeWithPlayerId(0);
    network->Connect(LoopbackGameServer::kAddress, server->Port(), "", {"1"});
    ASSERT_TRUE(RunUntil([&] { return connected == 2; }));
    server->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return disconnects.size() == 2; }));
    // The sequence reads: 42 inside the first connected callback, -1 already inside the
    // disconnected one, then 0 and -1 for the second session. The first session is ended by the
    // client and the second by the server, and both must clear the id.
    EXPECT_EQ(idsSeen, (std::vector<int>{42, -1, 0, -1}));
    EXPECT_EQ(network->LocalPlayerId(), -1);
}

TEST_F(GameNetworkTest, ServerTimeFollowsTheServerClock) {
    Connect();
    ASSERT_TRUE(RunUntil([&] { return server->TimeRequests() > 0; }));
    // The wait above only proves that the server received a time request. The reply still has to
    // travel back, hence the extra tenth of a second.
    engine().RunFor(0.1);
    EXPECT_NEAR(network->ServerTime(), server->Now(), 0.05);
}

TEST_F(GameNetworkTest, EachSessionEstimatesTheClockOfItsOwnServer) {
    Connect();
    ASSERT_TRUE(RunUntil([&] { return server->TimeRequests() > 0; }));
    network->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
    // Moves the server's clock by far more than the tolerance below, so an estimate carried over
    // from the first session would miss by about 1000 instead of 0.05.
    server->ShiftClock(1000);
    network->Connect(LoopbackGameServer::kAddress, server->Port(), "", {"1"});
    EXPECT_EQ(network->ServerTime(), 0) << "an estimate of the last server's clock";
    ASSERT_TRUE(RunUntil([&] { return connected == 2; }));
    // The estimate must already be usable when the connection is reported; the same check is
    // repeated below after a further time request.
    EXPECT_NEAR(network->ServerTime(), server->Now(), 0.05);
    ASSERT_TRUE(RunUntil([&] { return server->TimeRequests() > 1; }));
    engine().RunFor(0.1);
    EXPECT_NEAR(network->ServerTime(), server->Now(), 0.05);
}

TEST_F(GameNetworkTest, EachWayOfFailingToConnectReportsItsCode) {
    struct Case {
        const char* name;
        std::function<void(GameNetworkTest&)> arrange;
        int code;
    };
    // The codes are written as numbers, so a changed constant in the client would fail here and
    // not pass unnoticed.
    std::vector<Case> cases = {
        {"server full",
         [](GameNetworkTest& t) { t.server->RefuseLogins(net::kRefuseServerFull, "full"); }, 71},
        {"login denied",
         [](GameNetworkTest& t) { t.server->RefuseLogins(net::kRefuseApprovalDenied); }, 81},
        {"version refused",
         [](GameNetworkTest& t) { t.server->RefuseLogins(net::kRefuseIncompatibleVersion); }, 64},
        {"welcome of version 1", [](GameNetworkTest& t) { t.server->WelcomeWithVersion(1); }, 64},
        {"welcome of a later version", [](GameNetworkTest& t) { t.server->WelcomeWithVersion(3); },
         64},
        {"no answer to the login", [](GameNetworkTest& t) { t.server->IgnoreLogins(); }, 70},
        // Bit 0 would promise an encrypted session that is not there.
        {"welcome with capabilities the hello did not offer",
         [](GameNetworkTest& t) {
             t.server->WelcomeWithCapabilities(net::kCapabilityEncryptedSession);
         },
         64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.arrange(*this);
        network->Connect(LoopbackGameServer::kAddress, server->Port(), "", {"1"});
        ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
        // Keeps the loop running after the first failure, so that a second report, a late
        // connection or a stray disconnected callback would still be caught by the exact checks
        // below.
        engine().RunFor(0.2);
        EXPECT_EQ(failures, std::vector<int>{c.code});
        EXPECT_EQ(connected, 0);
        EXPECT_TRUE(disconnects.empty());
        EXPECT_EQ(network->GetStatus(), GameNetwork::Status::Disconnected);
        // The server learns why the client left.
        if (c.code == 64 && std::string(c.name) != "version refused") {
            // These are the cases in which the client itself rejects the welcome. With "version
            // refused" the code is the same, but the refusal comes from the server, so the client
            // has no reason of its own to send.
            ASSERT_TRUE(RunUntil([&] { return server->LastDisconnectData().has_value(); }));
            EXPECT_EQ(*server->LastDisconnectData(), net::kDisconnectIncompatible);
        }
    }
}

TEST_F(GameNetworkTest, NobodyListeningIsConnectionFailed) {
    int port;
    {
        // Lives only for this block. Its destruction frees the port, which leaves a valid number
        // that nobody listens on.
        LoopbackGameServer closed;
        port = closed.Port();
    }
    network->Connect(LoopbackGameServer::kAddress, port, "", {"1"});
    ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures, std::vector<int>{NetConnectError::kConnectionFailed});
}

TEST_F(GameNetworkTest, ConnectingTwiceReportsAlreadyConnectedAndKeepsTheSession) {
    Connect();
    network->Connect(LoopbackGameServer::kAddress, server->Port(), "", {"1"});
    EXPECT_TRUE(failures.empty()) << "reported inside the call";
    // The failure is delivered by the loop and not from inside Connect, so the caller is not
    // re-entered by its own callback. The unchanged number of hellos below shows that no second
    // login went out.
    engine().Tick();
    EXPECT_EQ(failures, std::vector<int>{NetConnectError::kAlreadyConnected});
    EXPECT_TRUE(network->IsConnected());
    EXPECT_EQ(server->Hellos().size(), 1u);
}

TEST_F(GameNetworkTest, ServerCallsReachTheirViewsHandlerWithTypedArgumentsAndTimestamp) {
    std::vector<std::string> got;
    double stamp = -1;
    // The template arguments state the types a call must carry, in order. The handler may take a
    // NetMessageInfo after them, as here, or leave it out, as the second view does.
    connection->On<std::string, int32_t, bool, float, Vector2, std::vector<int32_t>>(
        "Everything", [&](const std::string& s, int32_t i, bool b, float f, Vector2 v,
                          const std::vector<int32_t>& list, const NetMessageInfo& info) {
            // Puts the arguments into one text for a single comparison: to_string prints floats
            // with six decimals, so 0.5 becomes 0.500000, and the final 2 is the length of the
            // list.
            got.push_back(s + "," + std::to_string(i) + "," + (b ? "t" : "f") + "," +
                          std::to_string(f) + "," + std::to_string(v.x) + "," +
                          std::to_string(list.size()));
            stamp = info.timestamp;
        });
    auto* other = GameObject::Create("other")->AddComponent<NetworkView>();
    // This view listens for the same method name, so the test also shows that calls are routed by
    // view id and not by name alone.
    other->SetStaticViewId(2);
    int otherCalls = 0;
    other->On<>("Everything", [&] { ++otherCalls; });
    Connect();
    double before = server->Now();
    server->SendCall(1, "Everything",
                     {"x", 7, true, 0.5f, Vector2{2, 3}, std::vector<int32_t>{1, 2}});
    server->SendCall(2, "Everything", {});
    ASSERT_TRUE(RunUntil([&] { return !got.empty() && otherCalls == 1; }));
    EXPECT_EQ(got, std::vector<std::string>{"x,7,t,0.500000,2.000000,2"});
    // The timestamp is a reading of the server's clock, so it must lie between a reading taken
    // before the send and one taken after delivery.
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, server->Now());
}

TEST_F(GameNetworkTest, BadMessagesAreDroppedWithALogLineAndTheSessionGoesOn) {
    int good = 0;
    connection->On<int32_t>("Good", [&](int32_t) { ++good; });
    connection->On<std::string, int32_t>(
        "Typed", [&](const std::string&, int32_t) { ADD_FAILURE() << "ran"; });
    Connect();
    // Encodes a well-formed call; the malformed messages below are mostly made by damaging its
    // bytes.
    auto call = [](uint32_t view, const char* method, NetArgs args) {
        return net::Encode(net::Call{view, method, 0, std::move(args)}).Value();
    };
    std::vector<uint8_t> valid = call(1, "Good", {1});
    // The message ends with a four-byte integer. Cutting two bytes leaves two where the reader
    // needs four.
    std::vector<uint8_t> truncated(valid.begin(), valid.end() - 2);
    std::vector<uint8_t> oversizedCount = call(1, "Good", {});
    // With no arguments the argument count is the last byte, so overwriting it announces 200
    // values, above the limit of 64.
    oversizedCount.back() = 200;
    std::vector<uint8_t> wrongTag = valid;
    // The last argument takes five bytes, a type tag and four bytes of value, so the tag sits five
    // from the end.
    wrongTag[wrongTag.size() - 5] = 0x09;
    // Messages that the encoder refuses to write, patched after encoding.
    auto toView1 = [](std::vector<uint8_t> bytes) {
        // The view id occupies bytes 1 to 4 with the lowest byte first, after the byte for the
        // kind. Writing 1, 0, 0, 0 turns id 1000 into id 1.
        bytes[1] = 1;
        bytes[2] = bytes[3] = bytes[4] = 0;
        return bytes;
    };
    std::vector<uint8_t> destroyStatic = toView1(net::Encode(net::Destroy{1000, 0}).Value());
    std::vector<uint8_t> stateStatic = toView1(net::Encode(net::State{1000, 0, {}}).Value());
    std::vector<uint8_t> ownershipTwo =
        net::Encode(net::Create{1000, net::Ownership::Copy, "Thing", 0, {}, {}}).Value();
    // The ownership byte follows the four bytes of the view id.
    ownershipTwo[5] = 2;
    // The reason is a piece of the log line that only the intended check would write, so a message
    // dropped for some other cause fails its case.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint8_t channel;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"truncated", truncated, 0, "needs 4 bytes"},
        {"oversized count", oversizedCount, 0, "more than 64"},
        {"wrong type tag", wrongTag, 0, "unknown type tag 0x09"},
        {"unknown view", call(77, "Good", {1}), 0, "unknown view 77"},
        {"unknown method", call(1, "Nope", {}), 0, "has no call 'Nope'"},
        {"wrong argument types", call(1, "Typed", {1, "x"}), 0, "expected (s, i)"},
        {"call on the state channel", valid, 1, "CALL on channel 1"},
        {"client-only kind", net::Encode(net::TimeRequest{1}).Value(), 0, "not sent by a server"},
        {"second welcome", net::Encode(net::Welcome{net::kProtocolVersion, 0, 1, 1}).Value(), 0,
         "WELCOME after the welcome"},
        {"refuse after the welcome", net::Encode(net::Refuse{71, "full"}).Value(), 0,
         "REFUSE after the welcome"},
        {"time reply to no request", net::Encode(net::TimeReply{12345.5, 1}).Value(), 0,
         "a time reply to no request of ours"},
        {"ownership other than 0 or 1", ownershipTwo, 0, "ownership 2 is not 0 or 1"},
        // The connection lives for the whole run: the server can neither end nor write it.
        {"destroy of the connection view", destroyStatic, 0, "destroy of static view 1"},
        {"state for the connection view", stateStatic, 1, "state for static view 1"},
    };
    // All the cases run in one session, so its limit on bad messages has to leave room for every
    // one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        int before = good;
        server->SendRaw(c.bytes, c.channel);
        // A valid call follows each bad message. Its handler running exactly once more proves that
        // the session still reads what comes next.
        server->SendCall(1, "Good", {1});
        // The state channel is unordered against the reliable one: wait for both.
        ASSERT_TRUE(RunUntil([&] { return good == before + 1 && log.Contains(c.reason); }))
            << log.Text();
        EXPECT_TRUE(log.Contains("dropped a bad message")) << log.Text();
        EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
        EXPECT_TRUE(log.Contains("bytes)")) << "no hex dump: " << log.Text();
        EXPECT_TRUE(network->IsConnected());
    }
    // View 1 must survive the destroy and the state that were aimed at it.
    EXPECT_EQ(network->FindView(1), connection);
}

TEST_F(GameNetworkTest, ACreationOfAnUnknownTemplateIsDroppedOnceAndItsViewIgnoredQuietly) {
    // After the failed creation, 13 messages follow for the missing view: six calls, six states
    // and a destroy. If they counted as bad, this limit of 3 would end the session.
    network->settings.badMessageLimit = 3;
    int pings = 0;
    connection->On<>("Ping", [&] { ++pings; });
    Connect();
    LogCapture log;
    server->SendCreate(1000, net::Ownership::Copy, "From A Newer Server", {1});
    for (int i = 0; i < 6; ++i) {
        server->SendCall(1000, "Anything", {i});
        server->SendState(1000, {Vector3{}});
    }
    server->SendDestroy(1000);
    // Marks the end of the reliable messages: once it has run, the creation, the calls and the
    // destroy before it have been handled.
    server->SendCall(1, "Ping", {});
    ASSERT_TRUE(RunUntil([&] { return pings == 1; })) << log.Text();
    engine().RunFor(0.2);  // the unordered states
    EXPECT_TRUE(network->IsConnected()) << log.Text();
    EXPECT_FALSE(log.Contains("bad message")) << log.Text();
    EXPECT_EQ(Occurrences(log.Text(), "unknown template 'From A Newer Server'"), 1) << log.Text();
    EXPECT_EQ(network->FindView(1000), nullptr);
}

// A server that creates 2,000 objects at once: the client makes as many as a match can hold,
// refuses the rest with one line, drops their messages quietly, and has room again once some go.
TEST_F(GameNetworkTest, CreationsPastWhatAMatchCanHoldAreRefusedWithOneLine) {
    Resources::Register("Thing", [](GameObject& root) { root.AddComponent<Recorder>(); });
    int pings = 0;
    connection->On<>("Ping", [&] { ++pings; });
    Connect();
    LogCapture log;
    const int limit = network->settings.maxCreatedObjects;
    const uint32_t first = net::kFirstCreatedViewId;
    for (uint32_t i = 0; i < 2000; ++i)
        server->SendCreate(first + i, net::Ownership::Copy, "Thing", {});
    // The first id past the limit. With a limit of 10, the ids from first to first + 9 would be
    // made and first + 10 refused. The limit must stay below the 2000 creations sent for this to
    // test anything.
    const uint32_t refused = first + static_cast<uint32_t>(limit);
    server->SendCall(refused, "Anything", {1});
    server->SendState(refused, {Vector3{}, Vector3{}});
    // Aimed at another refused id than the call and the state, so that the destroy cannot hide how
    // those two are treated.
    server->SendDestroy(refused + 1);
    server->SendCall(1, "Ping", {});
    ASSERT_TRUE(RunUntil([&] { return pings == 1; }));
    engine().RunFor(0.2);  // the unordered state
    // The last object within the limit exists and the next one does not, which pins the limit
    // exactly.
    EXPECT_NE(network->FindView(refused - 1), nullptr);
    EXPECT_EQ(network->FindView(refused), nullptr);
    EXPECT_EQ(network->FindView(first + 1999), nullptr);
    EXPECT_EQ(Occurrences(log.Text(), "objects at once"), 1) << log.Text();
    EXPECT_FALSE(log.Contains("bad message")) << log.Text();
    EXPECT_TRUE(network->IsConnected());

    // One goes: the next creation is made.
    server->SendDestroy(first);
    // Uses an id beyond the 2000 already sent, because an id seen earlier in the session cannot be
    // created again.
    server->SendCreate(first + 5000, net::Ownership::Copy, "Thing", {});
    ASSERT_TRUE(RunUntil([&] { return network->FindView(first + 5000) != nullptr; }));
    EXPECT_EQ(Occurrences(log.Text(), "objects at once"), 1);
}

TEST_F(GameNetworkTest, ObjectsOfAnEndedSessionAreRemovedBeforeTheGameHearsOfTheEnd) {
    struct Case {
        const char* name;
        std::function<void(GameNetworkTest&)> end;
    };
    std::vector<Case> cases = {
        {"the server ends it", [](GameNetworkTest& t) { t.server->Disconnect(); }},
        {"the client ends it", [](GameNetworkTest& t) { t.network->Disconnect(); }},
        {"it is lost", [](GameNetworkTest& t) { t.server->Drop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Registered again for each case, after the restart and before the server can name the
        // template.
        Resources::Register("Thing", [](GameObject& root) {
            root.AddComponent<NetworkView>()->On<>("Poke", [] { ADD_FAILURE() << "ran"; });
        });
        Connect();
        server->SendCreate(1000, net::Ownership::Copy, "Thing", {});
        ASSERT_TRUE(RunUntil([&] { return network->FindView(1000) != nullptr; }));
        // The handle turns false once its object is destroyed, so it can be tested after the end,
        // when a plain pointer would dangle.
        Handle<GameObject> object(network->FindView(1000)->gameObject);
        // Starts as true, so the case also fails if the callback never runs to overwrite it.
        bool aliveAtTheEnd = true;
        network->Disconnected().Add([&](int) { aliveAtTheEnd = static_cast<bool>(object); });
        c.end(*this);
        ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
        EXPECT_FALSE(aliveAtTheEnd);
        EXPECT_FALSE(object);
        EXPECT_EQ(network->FindView(1000), nullptr);
        EXPECT_EQ(network->FindView(1), connection) << "static views stay";
    }
}

TEST_F(GameNetworkTest, AnOversizedCallIsNotSentAndTheSessionGoesOn) {
    Connect();
    LogCapture log;
    // Two texts of this length are sent in one call, and together they are more than a message may
    // hold.
    std::string big(net::kMaxStringBytes, 'x');
    NetArgs args = {big, big};
    EXPECT_FALSE(connection->RPC("Huge", args));
    EXPECT_TRUE(log.Contains("not sent")) << log.Text();
    // A call that fits must still go through. Its arrival also shows that the oversized one, sent
    // earlier, is not merely delayed.
    EXPECT_TRUE(connection->RPC("Small", {1}));
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("Small") == 1; }));
    EXPECT_EQ(server->CountCalls("Huge"), 0u);
    EXPECT_EQ(server->BadMessages(), 0);
    EXPECT_TRUE(network->IsConnected());
}

// ENet discards a packet over its limit without acknowledging it: the reliable channel stalls
// behind it until the sender gives the peer up, and the client sees the session as lost.
TEST_F(GameNetworkTest, AServerMessageOverTheLimitIsNeverDeliveredAndTheSessionIsLost) {
    int pings = 0, oversized = 0;
    connection->On<>("Ping", [&] { ++pings; });
    connection->On<>("Oversized", [&] { ++oversized; });
    // Here it is the server that has to give up waiting for an acknowledgement, so its own timeout
    // is shortened; the client's settings do not affect that.
    server->SetPeerTimeout(300, 600);
    Connect();
    server->SendOversized(net::kMaxMessageBytes + 1);
    server->SendCall(1, "Ping", {});
    ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(disconnects, std::vector<int>{NetDisconnectReason::kLost});
    EXPECT_EQ(oversized, 0);
    // The ping was sent behind the oversized message on the same ordered channel, so it must not
    // overtake it.
    EXPECT_EQ(pings, 0);
}

TEST_F(GameNetworkTest, AHostNameIsLookedUpOffTheLoopWithinTheConnectTimeout) {
    // A resolver that answers only when the test lets it, as a slow name server would.
    struct Gate {
        // Guards both flags, which are shared between the test and the thread that runs the
        // resolver.
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        bool finished = false;
    };
    // Shared ownership, since a look-up can outlive the connection attempt that started it. The
    // resolver holds its own reference, so the gate stays valid even if the test leaves early.
    auto gate = std::make_shared<Gate>();
    // Lets the blocked resolver return and then waits for it to finish, for at most five seconds.
    // The wait gives up the mutex meanwhile, without which the resolver could not wake and set its
    // flag.
    auto release = [gate] {
        std::unique_lock lock(gate->mutex);
        gate->open = true;
        gate->changed.notify_all();
        gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->finished; });
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> lookUp;  // empty: the system's
        const char* host;
        bool connects;
    };
    std::vector<Case> cases = {
        {"no such name", {}, "name.invalid", false},
        {"a name server that does not answer",
         [gate](const std::string&) {
             std::unique_lock lock(gate->mutex);
             // The five-second limit ends this wait even if the test fails early and release is
             // not called.
             gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->open; });
             gate->finished = true;
             gate->changed.notify_all();
             return std::string();
         },
         "slow.example", false},
        {"a name of this machine", [](const std::string&) { return std::string("127.0.0.1"); },
         "game.example", true},
        {"a numeric address",
         [](const std::string&) {
             ADD_FAILURE() << "looked up";
             return std::string();
         },
         "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Set after Restart, which puts the shorter default of the fixture back.
        network->settings.connectTimeout = 1.0;
        network->settings.lookUpHost = c.lookUp;
        auto start = std::chrono::steady_clock::now();
        auto seconds = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        network->Connect(c.host, server->Port(), "", {"1"});
        EXPECT_LT(seconds(), 0.5) << "the look-up ran inside Connect";
        int ticks = 0;
        double last = seconds(), longestGap = 0;
        // The condition is evaluated as the loop runs, so the time between two evaluations shows
        // how long the loop was held up. A look-up on the loop's thread would appear as one long
        // gap.
        ASSERT_TRUE(engine().RunUntil(
            [&] {
                ++ticks;
                longestGap = std::max(longestGap, seconds() - last);
                last = seconds();
                return connected > 0 || !failures.empty();
            },
            5.0));
        double took = seconds();
        if (c.connects) {
            EXPECT_EQ(connected, 1);
            EXPECT_EQ(server->Hellos().size(), 1u);
        } else {
            EXPECT_EQ(failures, std::vector<int>{NetConnectError::kConnectionFailed});
            // The look-up counts against the connect timeout: a resolver that blocks for five
            // seconds must still lead to a failure after about one.
            EXPECT_LT(took, network->settings.connectTimeout + 0.5);
        }
        EXPECT_LT(longestGap, 0.5) << "the loop stood still";
        // Selects only the blocked resolver. The system's look-up may fail at once, and then few
        // ticks are normal.
        if (c.lookUp && !c.connects) {
            EXPECT_GT(ticks, 50) << "the loop stood still";
        }
    }
    // Done after the loop, so that the resolver stays blocked for as long as its case is running.
    release();
}

// The test server is the second implementation of the server's side; these are its HELLO rules.
TEST_F(GameNetworkTest, TheServerAnswersOneHelloByItsRules) {
    using testing_support::LoopbackRawPeer;
    auto hello = [](uint16_t version, uint32_t capabilities) {
        return net::Encode(net::Hello{version, capabilities, "", {"1"}}).Value();
    };
    auto call = net::Encode(net::Call{1, "Early", 0, {}}).Value();
    struct Case {
        const char* name;
        // The messages sent in order, the kinds of answer expected, the reason for the disconnect
        // and the number of messages the server counts as bad. No disconnect reason means that the
        // peer must still be connected at the end.
        std::vector<std::vector<uint8_t>> send;
        std::vector<net::Kind> answers;
        std::optional<uint32_t> disconnect;
        int bad;
    };
    std::vector<Case> cases = {
        {"no hello", {}, {}, net::kDisconnectHandshakeTimeout, 0},
        {"a call before the hello", {call}, {}, net::kDisconnectHandshakeTimeout, 1},
        {"version 1", {hello(1, 0)}, {net::Kind::Refuse}, net::kDisconnectRefused, 0},
        // Its fields after the version are that version's: refused on the version alone.
        {"a later version",
         {{0x01, 0x03, 0x00, 0xde, 0xad}},
         {net::Kind::Refuse},
         net::kDisconnectRefused,
         0},
        {"a second hello",
         {hello(net::kProtocolVersion, 0), hello(net::kProtocolVersion, 0)},
         {net::Kind::Welcome},
         std::nullopt,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The server is new after each restart, so its hello timeout has to be shortened again for
        // the cases that wait for it.
        server->SetHelloTimeout(0.3);
        // A bare peer sends exactly the bytes it is given, which allows handshakes that the real
        // client would not produce.
        auto* peer = engine().AddSystem<LoopbackRawPeer>(server->Port());
        ASSERT_TRUE(RunUntil([&] { return peer->Connected(); }));
        for (const auto& bytes : c.send) peer->Send(bytes);
        ASSERT_TRUE(RunUntil([&] {
            return peer->Received().size() >= c.answers.size() && server->BadMessages() >= c.bad &&
                   (!c.disconnect || peer->DisconnectData().has_value());
        }));
        // The wait above ends as soon as enough has arrived. This extra time lets a surplus answer
        // or a late disconnect appear before the exact comparisons.
        engine().RunFor(0.1);
        std::vector<net::Kind> kinds;
        for (const auto& m : peer->Received()) kinds.push_back(net::KindOf(m));
        EXPECT_EQ(kinds, c.answers);
        EXPECT_EQ(peer->DisconnectData(), c.disconnect);
        EXPECT_EQ(server->BadMessages(), c.bad);
        if (!kinds.empty() && kinds[0] == net::Kind::Refuse) {
            EXPECT_EQ(std::get<net::Refuse>(peer->Received()[0]).code,
                      net::kRefuseIncompatibleVersion);
        }
    }
    // A flag the server does not implement is not in the session.
    Restart();
    auto* peer = engine().AddSystem<LoopbackRawPeer>(server->Port());
    ASSERT_TRUE(RunUntil([&] { return peer->Connected(); }));
    // The hello offers a capability and the welcome must come back with none, so the offer alone
    // does not switch it on.
    peer->Send(hello(net::kProtocolVersion, net::kCapabilityEncryptedSession));
    ASSERT_TRUE(RunUntil([&] { return !peer->Received().empty(); }));
    ASSERT_EQ(net::KindOf(peer->Received()[0]), net::Kind::Welcome);
    EXPECT_EQ(std::get<net::Welcome>(peer->Received()[0]).capabilities, 0u);
}

TEST_F(GameNetworkTest, APeerThatKeepsSendingBadMessagesIsDisconnected) {
    network->settings.badMessageLimit = 5;
    Connect();
    LogCapture log;
    // Sends one more than the limit of 5.
    for (int i = 0; i < 6; ++i) server->SendRaw({0x7f, 0x00});
    ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
    // The two sides see different reasons: the game is told of an ordinary disconnect, while the
    // server receives the protocol violation.
    EXPECT_EQ(disconnects, std::vector<int>{NetDisconnectReason::kDisconnected});
    ASSERT_TRUE(RunUntil([&] { return server->LastDisconnectData().has_value(); }));
    EXPECT_EQ(*server->LastDisconnectData(), net::kDisconnectProtocolViolation);
    EXPECT_TRUE(log.Contains("ending the session"));
}

TEST_F(GameNetworkTest, TheServersEndOfTheSessionReachesTheCallbackWithItsReason) {
    struct Case {
        const char* name;
        std::function<void(LoopbackGameServer&)> end;
        int reason;
    };
    std::vector<Case> cases = {
        {"closed", [](LoopbackGameServer& s) { s.Disconnect(net::kDisconnectNormal); },
         NetDisconnectReason::kDisconnected},
        {"redirect", [](LoopbackGameServer& s) { s.Disconnect(net::kDisconnectRedirect); },
         NetDisconnectReason::kRedirecting},
        {"lost", [](LoopbackGameServer& s) { s.Drop(); }, NetDisconnectReason::kLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::vector<std::string> order;
        // Both handlers write to one list, which keeps the order in which the game hears of the
        // last call and of the end.
        connection->On<>("Last", [&] { order.push_back("call"); });
        network->Disconnected().Add([&](int) { order.push_back("disconnected"); });
        Connect();
        server->SendCall(1, "Last", {});
        // Ends the session with no tick after the call, so the call is still on its way when the
        // end is requested. A dropped connection gives no promise about it, which is why the order
        // is not checked for that case.
        c.end(*server);
        ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
        EXPECT_EQ(disconnects, std::vector<int>{c.reason});
        EXPECT_FALSE(network->IsConnected());
        // What the server said before it ended the session still reaches the game, in order.
        if (c.reason != NetDisconnectReason::kLost) {
            EXPECT_EQ(order, (std::vector<std::string>{"call", "disconnected"}));
        }
    }
}

TEST_F(GameNetworkTest, ClientDisconnectEndsTheSessionWithReasonOneAfterItsLastCall) {
    Connect();
    EXPECT_TRUE(connection->RPC("Bye", {0}));
    // Follows the call with no tick between them, so disconnecting must first deliver what is
    // already queued.
    network->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
    EXPECT_EQ(disconnects, std::vector<int>{NetDisconnectReason::kDisconnected});
    ASSERT_TRUE(RunUntil([&] { return server->LastDisconnectData().has_value(); }));
    EXPECT_EQ(*server->LastDisconnectData(), net::kDisconnectNormal);
    EXPECT_EQ(server->CountCalls("Bye"), 1u);
}

TEST_F(GameNetworkTest, ACallSentWhileDisconnectedIsDroppedAndNeverArrivesLater) {
    LogCapture log;
    // The false result tells the caller that the call was discarded; it is not kept for a later
    // connection.
    EXPECT_FALSE(connection->RPC("Early", {1}));
    EXPECT_TRUE(log.Contains("call 'Early' not sent"));
    Connect();
    EXPECT_TRUE(connection->RPC("Late", {2}));
    // The later call travels the same way, so once it has arrived an earlier one that had been
    // queued would have arrived too.
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("Late") == 1; }));
    EXPECT_EQ(server->CountCalls("Early"), 0u);
    auto late = server->CallsNamed("Late")[0];
    EXPECT_EQ(late.viewId, 1u);
    EXPECT_EQ(late.args, (NetArgs{2}));
}

TEST_F(GameNetworkTest, CreatedObjectsGetTheirTemplateViewIdAndInitialValuesAndStreamStates) {
    // The owner's template has no NetworkView while the copy's adds its own. Both objects are
    // found by view id below, so a template may leave the component out.
    Resources::Register("Thing Owner", [](GameObject& root) { root.AddComponent<Recorder>(); });
    Resources::Register("Thing Copy", [](GameObject& root) {
        root.AddComponent<NetworkView>();
        root.AddComponent<Recorder>();
    });
    // The server names only "Thing"; the ownership in the creation message selects which of the
    // two templates the client builds.
    network->RegisterPrefab("Thing", "Thing Owner", "Thing Copy");
    network->settings.stateSendRate = 50;
    Connect();
    server->SendCreate(1000, net::Ownership::Owner, "Thing", {"me", 7}, Vector3{1, 2, 0});
    server->SendCreate(1001, net::Ownership::Copy, "Thing", {"other", 8});
    ASSERT_TRUE(RunUntil([&] { return network->FindView(1000) && network->FindView(1001); }));

    NetworkView* mine = network->FindView(1000);
    NetworkView* copy = network->FindView(1001);
    EXPECT_EQ(mine->gameObject->Name(), "Thing Owner");
    EXPECT_TRUE(mine->IsMine());
    EXPECT_EQ(mine->InstantiationData(), (NetArgs{"me", 7}));
    EXPECT_EQ(mine->gameObject->transform.Position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(copy->gameObject->Name(), "Thing Copy");
    EXPECT_FALSE(copy->IsMine());
    auto* copyRecorder = copy->GetComponent<Recorder>();
    ASSERT_EQ(copyRecorder->instantiated.size(), 1u);
    EXPECT_EQ(copyRecorder->instantiated[0].viewId, 1001u);

    // The owner's state goes to the server; the copy reads the server's with its timestamp.
    ASSERT_TRUE(RunUntil([&] { return !server->States().empty(); }));
    EXPECT_EQ(server->States()[0].viewId, 1000u);
    // The values come from the Recorder's own fields and not from the position in the creation
    // message, which was (1, 2, 0).
    EXPECT_EQ(server->States()[0].values, (NetArgs{Vector3{4, 5, 0}, Vector3{1, 0, 0}}));
    for (const auto& s : server->States()) EXPECT_NE(s.viewId, 1001u) << "a copy wrote its state";
    server->SendState(1001, {Vector3{9, 9, 0}, Vector3{}}, 42.5);
    ASSERT_TRUE(RunUntil([&] { return !copyRecorder->readStates.empty(); }));
    EXPECT_EQ(copyRecorder->readStates[0].first, (Vector3{9, 9, 0}));
    // The timestamp must reach the object exactly as the server sent it.
    EXPECT_EQ(copyRecorder->readStates[0].second, 42.5);

    // A state for our own object, and one the copy cannot read, are bad.
    LogCapture log;
    server->SendState(1000, {Vector3{}, Vector3{}});
    server->SendState(1001, {"not a position"});
    ASSERT_TRUE(RunUntil([&] {
        return log.Contains("which we own") && log.Contains("that its object cannot read");
    })) << log.Text();
    // Still one entry: the text in place of a position stopped the Recorder at its first read.
    EXPECT_EQ(copyRecorder->readStates.size(), 1u);
    server->SendDestroy(1001);
    ASSERT_TRUE(RunUntil([&] { return network->FindView(1001) == nullptr; }));

    // Calls to the destroyed view are dropped quietly; its id cannot be created again.
    LogCapture after;
    server->SendCall(1001, "Anything", {});
    server->SendCreate(1001, net::Ownership::Copy, "Thing", {});
    server->SendCreate(1002, net::Ownership::Copy, "Unknown Template", {});
    server->SendCall(1, "Ping", {});
    int pings = 0;
    // Registering after the sends is early enough, because the messages are not handled until the
    // loop runs again.
    connection->On<>("Ping", [&] { ++pings; });
    ASSERT_TRUE(RunUntil([&] { return pings == 1; }));
    EXPECT_FALSE(after.Contains("bad message: call 'Anything'")) << after.Text();
    EXPECT_TRUE(after.Contains("already in use"));
    EXPECT_TRUE(after.Contains("unknown template 'Unknown Template'"));
}

TEST_F(GameNetworkTest, CreatedViewIdsStartAfreshWithEachSession) {
    Resources::Register("Thing", [](GameObject&) {});
    Connect();
    server->SendCreate(1000, net::Ownership::Copy, "Thing", {});
    ASSERT_TRUE(RunUntil([&] { return network->FindView(1000) != nullptr; }));
    Handle<NetworkView> old(network->FindView(1000));
    server->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return !disconnects.empty(); }));
    // Connect expects the counter to go from 0 to 1, so the first session's count is cleared.
    connected = 0;
    Connect();
    LogCapture log;
    // Reuses the id of the first session. Within one session this would be refused as already in
    // use.
    server->SendCreate(1000, net::Ownership::Copy, "Thing", {});
    ASSERT_TRUE(RunUntil([&] { return network->FindView(1000) != nullptr; })) << log.Text();
    EXPECT_FALSE(old) << "the object of the earlier session is still there";
    EXPECT_FALSE(log.Contains("already in use"));
}

TEST_F(GameNetworkTest, MessagesWaitForAPendingSceneLoadSoThatCreationsLandInTheNewScene) {
    engine().RegisterScene("First", [] {});
    engine().RegisterScene("Second", [] {});
    Resources::Register("Thing", [](GameObject&) {});
    // The connection view has to survive both scene loads; otherwise its handler would be gone
    // before the server's call arrives.
    GameObject::DontDestroyOnLoad(connection->gameObject);
    SceneManager::LoadScene("First");
    // A scene load waits for the loop, so this tick makes "First" the active scene before the
    // session starts.
    engine().Tick();
    connection->On<>("Travel", [] { SceneManager::LoadScene("Second"); });
    Connect();
    server->SendCall(1, "Travel", {});
    // Sent directly behind the call that requests the scene change, so it can arrive while the
    // load is pending. If it were handled then, the object would be built in "First" and removed
    // with it.
    server->SendCreate(1000, net::Ownership::Copy, "Thing", {});
    ASSERT_TRUE(RunUntil([&] { return network->FindView(1000) != nullptr; }));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    // One more tick would expose a load that took effect only after the object was created.
    engine().Tick();
    EXPECT_NE(network->FindView(1000), nullptr) << "the creation was removed by the scene load";
}

}  // namespace
