#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerRigidbody.h"
#include "match/NetworkSync.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/net/GameNetwork.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/MatchClients.h"

using namespace platform;
using testing_support::LoopbackGameServer;
using testing_support::MatchClientsTest;

namespace {

constexpr uint32_t kFighterView = 2000;

// The 25 creation values of a fighter, in their types.
NetArgs FighterValues(const std::string& name, int networkId) {
    return {name, networkId, "",   "[]", 0, "[]", "[]", "[]", 0, 0, 0,  0, 0,
            "",   "{}",      "[]", 0,    1, 1,    1,    name, 0, 0, "", 0};
}

class NetworkSyncTest : public MatchClientsTest {
protected:
    void SetUp() override {
        ConnectBoth();
        if (HasFatalFailure()) return;
        MakeArenas();
        CreateRoom();
    }

    BasePlayerInstance* Fighter(Client& client, uint32_t view = kFighterView) {
        return In(client, [view]() -> BasePlayerInstance* {
            NetworkView* v = GameNetwork::Instance().FindView(view);
            return v ? v->GetComponent<BasePlayerInstance>() : nullptr;
        });
    }

    // A's fighter on both clients: the owner on A, a copy on B.
    void CreateAsFighter(Vector3 at = {}) {
        // The copy moves by the test's states only, unless a test forwards the owner's.
        server->ForwardStates(false);
        server->CreateForAll(kFighterView, a.number, "Player", FighterValues("Ann", 7), at);
        ASSERT_TRUE(RunUntil([&] { return Fighter(a) && Fighter(b); }));
        owner = Fighter(a);
        copy = Fighter(b);
        ASSERT_TRUE(owner->IsNetworkClient());
        ASSERT_FALSE(copy->IsNetworkClient());
        In(a, [&] { owner->ControllerRigidbody()->RB()->SetGravityScale(0); });
    }

    Vector3 Pos(BasePlayerInstance* f) { return f->transform->Position(); }

    // A state for the copy on B, stamped `age` seconds before the server's now.
    void StateToB(Vector3 pos, Vector3 vel, double stamp) {
        server->SendStateTo(b.number, kFighterView, {pos, vel}, stamp);
    }

    BasePlayerInstance* owner = nullptr;
    BasePlayerInstance* copy = nullptr;
};

TEST_F(NetworkSyncTest, TheOwnerWritesPositionThenItsBodysVelocityPerSecond) {
    CreateAsFighter({1, 2, 0});
    In(a, [&] { owner->ControllerRigidbody()->RB()->SetVelocity({3, -1}); });
    size_t before = server->StatesFrom(a.number).size();
    RunPaced(0.5);
    auto states = server->StatesFrom(a.number);
    ASSERT_GT(states.size(), before + 2);
    const net::State& last = states.back();
    EXPECT_EQ(last.viewId, kFighterView);
    ASSERT_EQ(last.values.size(), 2u);
    ASSERT_TRUE(last.values[0].Is<Vector3>());
    EXPECT_EQ(last.values[1], NetValue(Vector3{3, -1, 0}));
    EXPECT_GT(last.values[0].Vec3().x, 1.5f);
    // The copy never writes: B sent no state.
    EXPECT_TRUE(server->StatesFrom(b.number).empty());
}

TEST_F(NetworkSyncTest, StatesApplyInTimestampOrderAndSteerAtBoundedSpeed) {
    CreateAsFighter();
    double t = server->Now();
    // The first state places the copy exactly on its (here unmoving) target.
    StateToB({5, 0, 0}, {}, t);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->serverLastTimestamp == t; }));
    EXPECT_EQ(Pos(copy), (Vector3{5, 0, 0}));

    // Older and equal stamps change nothing, whatever they carry.
    StateToB({-50, 0, 0}, {}, t - 0.5);
    StateToB({-60, 0, 0}, {}, t);
    StateToB({8, 0, 0}, {}, t + 0.1);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->serverLastTimestamp == t + 0.1; }));
    NetworkSync* sync = copy->NetworkSync();
    EXPECT_EQ(sync->target, (Vector3{8, 0, 0}));
    EXPECT_NEAR(sync->targetDistance, 3 - (Pos(copy).x - 5), 1e-4f);

    // 3 units away: 4.6 per second until 1 unit is left, then 4.6 × the distance left.
    Vector3 from = Pos(copy);
    In(b, [&] { b.engine->Tick(0.1); });
    EXPECT_NEAR(Pos(copy).x - from.x, 0.46f, 1e-4f);
    In(b, [&] { b.engine->RunFor(0.4, 0.1); });
    EXPECT_NEAR(Pos(copy).x, from.x + 2.3f, 1e-3f);
    float left = 8 - Pos(copy).x;
    ASSERT_LT(left, 1.0f);
    In(b, [&] { b.engine->Tick(0.01); });
    EXPECT_NEAR(8 - Pos(copy).x, left - left * 4.6f * 0.01f, 1e-4f);
}

TEST_F(NetworkSyncTest, ATeleportSnapsAndOutranksOlderStates) {
    CreateAsFighter();
    double t = server->Now();
    StateToB({1, 0, 0}, {}, t - 1);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->serverLastTimestamp == t - 1; }));
    In(b, [&] { copy->NetworkSync()->Teleport({20, 5, 0}, t); });
    EXPECT_EQ(Pos(copy), (Vector3{20, 5, 0}));
    StateToB({0, 0, 0}, {}, t - 0.1);
    StateToB({21, 5, 0}, {}, t + 0.1);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->serverLastTimestamp == t + 0.1; }));
    // It steers from the teleport point toward the newer state.
    In(b, [&] { b.engine->Tick(0.05); });
    EXPECT_GT(Pos(copy).x, 20.0f);
    EXPECT_LT(Pos(copy).x, 21.0f);
}

TEST_F(NetworkSyncTest, WithoutNewStatesTheCopyFollowsTheLastVelocityForHalfASecondThenStands) {
    CreateAsFighter();
    double t = server->Now();
    StateToB({0, 0, 0}, {2, 1, 0}, t);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->serverLastTimestamp == t; }));
    // The state's age on arrival counts toward the half second.
    float carried = copy->NetworkSync()->deltaTime;
    In(b, [&] { b.engine->RunFor(3.0, 0.02); });
    Vector3 stood = Pos(copy);
    EXPECT_NEAR(stood.x, 2 * 0.5f, 0.02f) << "after " << carried << " s of age";
    EXPECT_NEAR(stood.y, 1 * 0.5f, 0.01f);
    In(b, [&] { b.engine->RunFor(1.0, 0.02); });
    EXPECT_EQ(Pos(copy), stood);
}

TEST_F(NetworkSyncTest, AStateThatIsNotPositionAndVelocityIsDroppedAsBad) {
    CreateAsFighter({2, 2, 0});
    double t = server->Now();
    StateToB({4, 0, 0}, {}, t);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->serverLastTimestamp == t; }));
    server->SendStateTo(b.number, kFighterView, {"east"}, t + 1);
    server->SendStateTo(b.number, kFighterView, {Vector3{9, 9, 0}}, t + 2);
    StateToB({4, 1, 0}, {}, t + 3);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->serverLastTimestamp == t + 3; }));
    EXPECT_EQ(copy->NetworkSync()->target, (Vector3{4, 1, 0}));
}

// A's fighter runs a path of three legs on its body; B's copy is measured against it every frame
// while the server loses every 4th state, sends every 3rd twice and holds every 5th back behind
// the next.
TEST_F(NetworkSyncTest, TheCopyFollowsTheOwnerThroughLostDuplicatedAndReorderedStates) {
    CreateAsFighter({0, 0, 0});
    server->ForwardStates(true);
    server->SetStateFaults({4, 3, 5});
    struct Leg {
        Vector2 velocity;
        double seconds;
    };
    // The rest leg is long enough for the copy to settle also when a loaded machine stalls frames.
    const std::vector<Leg> legs = {{{3, 0}, 1.5}, {{-2, 2}, 1.5}, {{0, 0}, 1.6}};
    // Let the first states through, so that the copy has placed itself.
    RunPaced(0.3);
    size_t firstBytes = server->StateBytes();
    size_t firstStates = server->StatesFrom(a.number).size();
    double streamed = 0;
    float worstSteady = 0, worstAfterTurn = 0;
    // A frame the machine stalled (paced by the wall clock, it jumps ahead) is the host's, not
    // the stream's: the error is not sampled until the stream has had time to catch up.
    double sinceStall = 1;
    for (const Leg& leg : legs) {
        In(a, [&] { owner->ControllerRigidbody()->RB()->SetVelocity(leg.velocity); });
        double sinceTurn = 0;
        RunPaced(leg.seconds, [&](double dt) {
            sinceStall = dt > 0.05 ? 0 : sinceStall + dt;
            if (sinceStall >= 0.3) {
                float error = Vector3::Distance(Pos(owner), Pos(copy));
                float& worst = sinceTurn < 0.6 ? worstAfterTurn : worstSteady;
                worst = std::max(worst, error);
            }
            sinceTurn += dt;
        });
        streamed += leg.seconds;
    }
    EXPECT_GT(server->DroppedStates(), 3);
    EXPECT_LT(worstSteady, 0.4f) << "while the velocity holds";
    EXPECT_LT(worstAfterTurn, 1.8f) << "within 0.6 s of a change of velocity";
    EXPECT_LT(Vector3::Distance(Pos(owner), Pos(copy)), 0.05f) << "at rest";

    // The stream's cost on the wire, per fighter.
    double states = static_cast<double>(server->StatesFrom(a.number).size() - firstStates);
    double bytes = static_cast<double>(server->StateBytes() - firstBytes);
    RecordProperty("states_per_second", std::to_string(states / streamed));
    RecordProperty("state_bytes_per_second", std::to_string(bytes / streamed));
    EXPECT_LT(bytes / streamed, 1024.0);
    std::printf(
        "stream: %.1f states/s, %.0f message bytes/s, worst %.3f steady, %.3f after a turn\n",
        states / streamed, bytes / streamed, worstSteady, worstAfterTurn);
}

TEST_F(NetworkSyncTest, MobStatesAreFollowedInArrivalOrder) {
    In(b, [] {
        Resources::Register("Test Mob", [](GameObject& root) {
            root.AddComponent<NetworkView>();
            root.AddComponent<MobNetworkSync>();
        });
    });
    server->CreateForAll(3000, LoopbackGameServer::kNoClient, "Test Mob", {});
    MobNetworkSync* mob = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        mob = In(b, []() -> MobNetworkSync* {
            NetworkView* v = GameNetwork::Instance().FindView(3000);
            return v ? v->GetComponent<MobNetworkSync>() : nullptr;
        });
        return mob != nullptr;
    }));
    double t = server->Now();
    server->SendStateTo(b.number, 3000, {Vector3{4, 0, 0}}, t);
    server->SendStateTo(b.number, 3000, {Vector3{0, 3, 0}}, t - 1);
    ASSERT_TRUE(RunUntil([&] { return mob->target == Vector3{0, 3, 0}; }));
    In(b, [&] { b.engine->RunFor(3.0, 0.02); });
    EXPECT_NEAR(Vector3::Distance(mob->transform->Position(), {0, 3, 0}), 0, 0.01f);
}

}  // namespace
