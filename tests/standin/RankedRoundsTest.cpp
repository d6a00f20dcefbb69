// Ranked rounds on the stand-in's game server, played by two bare clients on loopback, with the
// server's clock on the engine's game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Json.h"
#include "platform/engine/Engine.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"
#include "tools/standin/WireClient.h"

using namespace platform;
using standin::WireClient;

namespace {

// Polls the server on game time, then the two clients, in each tick. The clients are members of
// the fixture, so the pointers to them need no upkeep.
struct Loop : System {
    standin::GameServer* server = nullptr;
    std::vector<WireClient*> clients;
    void Poll() override {
        server->Poll(Engine::Require().Time());
        for (WireClient* client : clients) client->Poll();
    }
    void WaitForIO(int milliseconds) override { server->WaitForIO(milliseconds); }
};

// A text that does not parse is recorded as a failure with the text itself, and an empty value is
// returned so that the test can go on.
Json Parse(const std::string& text) {
    auto parsed = ParseJson(text, "a reply");
    EXPECT_TRUE(parsed) << text;
    return parsed ? parsed.Value() : Json{};
}

// The 21 positional arguments of RespawPlayer. Only the slot differs between the callers; the rest
// are fixed fillers. The integers are written as int32_t so that each argument carries that exact
// type.
NetArgs Respawn(const std::string& slot) {
    return {slot,       "[]",       "[]",       int32_t{1}, "[]",       int32_t{1}, "[]",
            "[]",       int32_t{0}, int32_t{0}, int32_t{0}, int32_t{1}, int32_t{1}, int32_t{0},
            int32_t{0}, int32_t{1}, int32_t{1}, int32_t{1}, int32_t{0}, "",         int32_t{0}};
}

class RankedRoundsTest : public testing_support::EngineTest {
public:
    // The round's length is set before the server is made from the options, and StartRound expects
    // the same 5 s back from the server. The start is checked with EXPECT because an ASSERT cannot
    // be used in a constructor.
    RankedRoundsTest() {
        options.roundSeconds = 5;
        server = std::make_unique<standin::GameServer>(accounts, log, options);
        EXPECT_TRUE(server->Start(0));
        auto* loop = engine().AddSystem<Loop>();
        loop->server = server.get();
        loop->clients = {&ann, &bob};
    }

    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 5.0); }
    // Counts all calls since the client was made. The tests therefore compare with a count taken
    // earlier, or with a running total such as the third OnKO.
    static size_t Count(const WireClient& c, std::string_view method) {
        return c.CallsNamed(method).size();
    }
    // Gives an empty list when the call has not come, so a comparison fails instead of reading
    // past the end. Code that indexes the result waits for the call first.
    static NetArgs Last(const WireClient& c, std::string_view method) {
        auto calls = c.CallsNamed(method);
        return calls.empty() ? NetArgs{} : calls.back().args;
    }
    // Looks in Ann's record for either player: she is told of Bob's fighter too, under the same
    // view id as in his own record. The id is the second initial value. 0 means that no such
    // fighter was found.
    int PlayerId(const WireClient& c) {
        // The network id the server gave this player's last fighter.
        int id = 0;
        for (const auto& create : ann.Creates())
            if (create.templateName == "Player" && create.viewId == FighterOf(c))
                id = create.initialValues[1].Int();
        return id;
    }
    // Searches from the newest object back, so after a respawn it gives the present fighter and
    // not the one of an earlier round. 0 means that the client owns nothing yet.
    uint32_t FighterOf(const WireClient& c) {
        for (auto it = c.Creates().rbegin(); it != c.Creates().rend(); ++it)
            if (it->ownership == net::Ownership::Owner) return it->viewId;
        return 0;
    }

    // Both sign in and queue for a ranked match; the server pairs them in a ranked room of two,
    // and both enter its match.
    void BothInTheRankedRoom() {
        // The user ids are kept in the fixture, so that the test can look up the credited accounts
        // after the match. A failed ASSERT in this helper leaves only the helper, which is why the
        // tests ask HasFatalFailure after calling it.
        standin::Account a, b;
        ASSERT_EQ(accounts.Register("g-ann", "Ann", &a),
                  standin::Accounts::RegisterResult::Created);
        ASSERT_EQ(accounts.Register("g-bob", "Bob", &b),
                  standin::Accounts::RegisterResult::Created);
        annAccount = a.userId;
        bobAccount = b.userId;
        ann.Connect(server->Port(),
                    {"1", "Ann", int32_t{0}, "", int32_t{0}, "Bearer " + a.accessToken, ""});
        bob.Connect(server->Port(),
                    {"1", "Bob", int32_t{0}, "", int32_t{0}, "Bearer " + b.accessToken, ""});
        ASSERT_TRUE(RunUntil([&] {
            return Count(ann, "ConectadoComSucesso") && Count(bob, "ConectadoComSucesso");
        }));
        EnterTogether(1);
    }
    // Both queue; the server puts them into one ranked room, whose match both enter.
    void EnterTogether(size_t entries) {
        // entries is the total of room entries each client should have by then, not the number of
        // new ones: 1 for the first match, 2 for a rematch in the same test.
        for (WireClient* c : {&ann, &bob}) c->SendCall(1, "RequestRankedMatch", {int32_t{1}});
        ASSERT_TRUE(RunUntil([&] {
            return Count(ann, "Vesk_ConnectedToRoom") == entries &&
                   Count(bob, "Vesk_ConnectedToRoom") == entries;
        }));
        const NetArgs entered = Last(ann, "Vesk_ConnectedToRoom");
        EXPECT_TRUE(entered[1].Bool()) << "a ranked room";
        EXPECT_EQ(Parse(entered[0].String())["MP"], 2) << "of two players";
        // Taken before joining, so that the wait ends on a new object and not on one left from an
        // earlier match. Its view id becomes roomView, which both clients then use, since they
        // share the room.
        const size_t creates = ann.Creates().size();
        for (WireClient* c : {&ann, &bob}) c->SendCall(1, "JoinPlayerToGroup", {int32_t{0}});
        ASSERT_TRUE(RunUntil([&] { return ann.Creates().size() > creates; }));
        roomView = ann.Creates().back().viewId;
    }
    // Needs the roomView that EnterTogether sets.
    void Both(const char* method, NetArgs args) {
        for (WireClient* c : {&ann, &bob}) c->SendCall(roomView, method, args);
    }
    // A round up to the fight: both ready, both spawn, both intros over.
    void StartRound(int32_t expectedRound) {
        // Both counts are taken before anything is sent, so the waits below look for exactly one
        // more call whatever round this is.
        const size_t rounds = Count(ann, "OnReadyToRankedMode");
        const size_t starts = Count(ann, "OnInitializeRound");
        Both("ReadyToRankedMode", {true});
        ASSERT_TRUE(RunUntil([&] {
            return Count(ann, "OnReadyToRankedMode") == rounds + 1 &&
                   Count(bob, "OnReadyToRankedMode") == rounds + 1;
        }));
        // The number is counted from 0 and goes up after a tie as well: the four rounds of the
        // long test are announced as 0, 1, 2 and 3.
        EXPECT_EQ(Last(ann, "OnReadyToRankedMode"), (NetArgs{expectedRound}));
        ann.SendCall(roomView, "RespawPlayer", Respawn("Ann's slot"));
        bob.SendCall(roomView, "RespawPlayer", Respawn("Bob's slot"));
        ann.SendCall(roomView, "OnIntroComplete", {true});
        // Only Ann's intro is over here. The short run would let a round that starts too early
        // show itself before Bob's intro ends.
        engine().RunFor(0.2);
        EXPECT_EQ(Count(ann, "OnInitializeRound"), starts) << "the round waits for both intros";
        bob.SendCall(roomView, "OnIntroComplete", {true});
        ASSERT_TRUE(RunUntil([&] { return Count(bob, "OnInitializeRound") == starts + 1; }));
        // The second argument is the round's length in seconds, the 5 set in the constructor.
        EXPECT_EQ(Last(bob, "OnInitializeRound"), (NetArgs{true, 5.0f}));
    }
    // Both have shown the round's end; the round's winner comes.
    void EndRound() {
        // Waits for both clients, so that a test can then read the result from either one.
        const size_t results = Count(ann, "OnUserWinRound");
        Both("OnExitRoundMessage", {true});
        ASSERT_TRUE(RunUntil([&] {
            return Count(ann, "OnUserWinRound") == results + 1 &&
                   Count(bob, "OnUserWinRound") == results + 1;
        }));
    }

    standin::EventLog log{false};
    standin::Accounts accounts;
    standin::GameServerOptions options;
    std::unique_ptr<standin::GameServer> server;
    WireClient ann, bob;
    uint32_t roomView = 0;
    int annAccount = 0, bobAccount = 0;
};

TEST_F(RankedRoundsTest, RoundsByDefeatTimeAndTieToAMatchWinnerAndItsCreditedResult) {
    BothInTheRankedRoom();
    if (HasFatalFailure()) return;

    // Round 1: Bob falls; both hear Ann won it by a knock-out.
    StartRound(0);
    if (HasFatalFailure()) return;
    // Read after StartRound, because the id belongs to the fighter spawned for this round.
    const int bobId = PlayerId(bob);
    bob.SendCall(roomView, "Death", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnKO") == 1 && Count(bob, "OnKO") == 1; }));
    // The arguments are the loser's id, whether the receiver won, and whether time decided it. Ann
    // and Bob get the same id, Bob's, with opposite second values.
    EXPECT_EQ(Last(ann, "OnKO"), (NetArgs{int32_t{bobId}, true, false}));
    EXPECT_EQ(Last(bob, "OnKO"), (NetArgs{int32_t{bobId}, false, false}));
    EXPECT_EQ(Count(bob, "SetRespawEnabled"), 0u) << "no respawn in a ranked round";
    EndRound();
    EXPECT_EQ(Last(bob, "OnUserWinRound"), (NetArgs{"Ann", false}));

    // Round 2: Bob hits Ann once, and the time runs out: Bob has more health.
    StartRound(1);
    if (HasFatalFailure()) return;
    const int annId = PlayerId(ann);
    // Sent by Ann, the one who is hit, and naming Bob as the one who hit her. The single hit is
    // enough to leave her with less health when the time runs out.
    ann.SendCall(roomView, "NetworkMeleeDamage", {int32_t{PlayerId(bob)}, false, Vector2{}});
    // 4.5 s is still within the 5 s round, so the count must stay at the one knock-out of round 1.
    engine().RunFor(4.5);
    EXPECT_EQ(Count(ann, "OnKO"), 1u) << "not before the round's 5 s";
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnKO") == 2; }));
    // The same three arguments as before, now with Ann as the loser, seen from her own side, and
    // with the time flag set.
    EXPECT_EQ(Last(ann, "OnKO"), (NetArgs{int32_t{annId}, false, true}));
    EndRound();
    EXPECT_EQ(Last(ann, "OnUserWinRound"), (NetArgs{"Bob", false}));

    // Round 3: nobody is hurt before the time runs out: a tie, without a winner.
    StartRound(2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnTie") == 1 && Count(bob, "OnTie") == 1; }));
    EndRound();
    // A tie sends an empty name and true; the rounds that were won sent the winner's name and
    // false.
    EXPECT_EQ(Last(ann, "OnUserWinRound"), (NetArgs{"", true}));

    // Round 4, numbered "next round" for the clients: Bob falls again, and Ann has two.
    StartRound(3);
    if (HasFatalFailure()) return;
    bob.SendCall(roomView, "Death", {int32_t{0}});
    // The third OnKO belongs to round 4: rounds 1 and 2 gave one each, and the tie of round 3 was
    // told by OnTie instead.
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnKO") == 3; }));
    EndRound();
    // With two rounds won by Ann and one by Bob, being ready again brings the match's winner where
    // it brought a new round before.
    Both("ReadyToRankedMode", {true});
    ASSERT_TRUE(RunUntil(
        [&] { return Count(ann, "OnUserWinMatch") == 1 && Count(bob, "OnUserWinMatch") == 1; }));
    EXPECT_EQ(Last(bob, "OnUserWinMatch"), (NetArgs{"Ann"}));

    // The score request answers each with its result and credits its account.
    Both("RequestScoreOnServer", {false});
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnRoomResult") && Count(bob, "OnRoomResult"); }));
    auto annResult = Parse(Last(ann, "OnRoomResult")[0].String());
    auto bobResult = Parse(Last(bob, "OnRoomResult")[0].String());
    EXPECT_EQ(annResult["coin"], Parse(R"([{"coin_id":1,"amount":100}])"));
    // Ann lost round 2 on time, and that does not count as a death. Bob's two are his falls in
    // rounds 1 and 4.
    EXPECT_EQ(annResult["characters"][0]["death"], 0);
    EXPECT_EQ(bobResult["characters"][0]["death"], 2);
    EXPECT_EQ(bobResult["coin"][0]["amount"], 30);
    // The accounts are read directly, to show that the result was stored and not merely sent to
    // the clients.
    accounts.WithUserId(annAccount, [](standin::Account& account) {
        EXPECT_EQ(account.experience, 120);
        EXPECT_EQ(account.level, 2) << "a win crosses the first level";
        EXPECT_EQ(account.score, 10);
    });
    accounts.WithUserId(bobAccount, [](standin::Account& account) {
        EXPECT_EQ(account.level, 1);
        EXPECT_EQ(account.death, 2);
    });
    // A second request is not credited twice.
    ann.SendCall(roomView, "RequestScoreOnServer", {false});
    // Runs on for a while, since a second answer that must not come cannot be waited for.
    engine().RunFor(0.3);
    EXPECT_EQ(Count(ann, "OnRoomResult"), 1u);

    // Back in the menu, the room is left.
    for (WireClient* c : {&ann, &bob}) c->SendCall(1, "OnConnectToLobby", {int32_t{0}});
    // The room goes once both players have left it.
    ASSERT_TRUE(RunUntil([&] { return server->RoomCount() == 0; }));
}

TEST_F(RankedRoundsTest, AnOpponentWhoLeavesGivesTheMatchToTheOtherOrCancelsItBeforeItsStart) {
    BothInTheRankedRoom();
    if (HasFatalFailure()) return;
    StartRound(0);
    if (HasFatalFailure()) return;
    // Bob leaves after the round has begun, which is what makes this a win for Ann and not a
    // cancelled match.
    bob.SendCall(1, "AbandonarPartida", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnOpponentLeftRankedMatch") == 1; }));
    // The win is announced in answer to this call by the player who stayed.
    ann.SendCall(roomView, "CheckForWinner", {true});
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnUserWinMatch") == 1; }));
    EXPECT_EQ(Last(ann, "OnUserWinMatch"), (NetArgs{"Ann"}));
    EXPECT_EQ(Count(ann, "OnCancelMatch"), 0u);

    // A new ranked match whose second player leaves before the first round: cancelled.
    ann.SendCall(1, "AbandonarPartida", {int32_t{0}});
    // The old room has to be gone first, so that the next pairing is a new match.
    ASSERT_TRUE(RunUntil([&] { return server->RoomCount() == 0; }));
    EnterTogether(2);
    if (HasFatalFailure()) return;
    // No StartRound comes before this, so no round has been played and the match is cancelled
    // without a winner.
    bob.SendCall(1, "AbandonarPartida", {int32_t{0}});
    ASSERT_TRUE(RunUntil([&] { return Count(ann, "OnCancelMatch") == 1; }));
}

}  // namespace
