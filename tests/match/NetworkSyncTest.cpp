#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

    // A state for the copy on B, with its server timestamp.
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
    // Stamps before the server's now, as relayed states are.
    double t = server->Now() - 5;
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

TEST_F(NetworkSyncTest, TeleportsSnapAndNoStampMovesTheStreamsTimeBack) {
    CreateAsFighter();
    double t = server->Now() - 5;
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

    // A teleport stamped before the last state snaps without letting older states back in.
    In(b, [&] { copy->NetworkSync()->Teleport({-3, 2, 0}, t - 2); });
    EXPECT_EQ(Pos(copy), (Vector3{-3, 2, 0}));
    EXPECT_EQ(copy->NetworkSync()->serverLastTimestamp, t + 0.1);

    // A state stamped ahead of the server's clock is taken, and counts as stamped now: the states
    // written after it are still newer.
    StateToB({4, 0, 0}, {}, server->Now() + 100);
    ASSERT_TRUE(RunUntil([&] { return copy->NetworkSync()->pos == Vector3{4, 0, 0}; }));
    EXPECT_LT(copy->NetworkSync()->serverLastTimestamp, server->Now() + 1);
    RunPaced(0.05);
    StateToB({6, 0, 0}, {}, server->Now());
    EXPECT_TRUE(RunUntil([&] { return copy->NetworkSync()->pos == Vector3{6, 0, 0}; }));
}

// Each row is a fighter of its own: a first state places its copy at (0, -1), then a state of
// (pos, vel) stamped `age` seconds ago steers it to pos + vel × age (the age at most 0.5 s, the
// speed at most 50 units per second), where it stands.
TEST_F(NetworkSyncTest, TheCopySettlesWhereTheStatesVelocityCarriedItByItsAge) {
    struct Row {
        const char* name;
        Vector3 pos, vel;
        double age;
        Vector3 settles;
    };
    const std::vector<Row> rows = {
        {"at rest", {3, 1, 0}, {}, 0.3, {3, 1, 0}},
        {"a quarter second old", {0, 0, 0}, {2, 0, 0}, 0.25, {0.5f, 0, 0}},
        {"up and to the left", {1, 1, 0}, {-1, 3, 0}, 0.1, {0.9f, 1.3f, 0}},
        {"older than half a second", {0, 0, 0}, {2, 0, 0}, 2.0, {1, 0, 0}},
        {"faster than a fighter moves", {0, 0, 0}, {1000, 0, 0}, 0.1, {5, 0, 0}},
        {"stamped in the future", {2, 0, 0}, {4, 0, 0}, -1.0, {2, 0, 0}},
    };
    server->ForwardStates(false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const uint32_t view = kFighterView + 100 + static_cast<uint32_t>(i);
        server->CreateForAll(view, a.number, "Player",
                             FighterValues("F" + std::to_string(i), 100 + static_cast<int>(i)));
        ASSERT_TRUE(RunUntil([&] { return Fighter(b, view) != nullptr; }));
        BasePlayerInstance* f = Fighter(b, view);
        double now = server->Now();
        server->SendStateTo(b.number, view, {Vector3{0, -1, 0}, Vector3{}}, now - 10);
        ASSERT_TRUE(RunUntil([&] { return f->NetworkSync()->serverLastTimestamp == now - 10; }));
        ASSERT_EQ(Pos(f), (Vector3{0, -1, 0}));
        // Stamped to be `age` old by B's clock when it arrives, a frame from now.
        double arrival =
            In(b, [] { return GameNetwork::Instance().ServerTime(); }) + Engine::kDefaultFrameTime;
        server->SendStateTo(b.number, view, {row.pos, row.vel}, arrival - row.age);
        ASSERT_TRUE(RunUntil([&] { return f->NetworkSync()->pos == row.pos; }));
        In(b, [&] { b.engine->RunFor(4.0, 0.02); });
        float slack = 0.01f + 0.01f * std::min(row.vel.Magnitude(), 50.0f);
        EXPECT_NEAR(Pos(f).x, row.settles.x, slack);
        EXPECT_NEAR(Pos(f).y, row.settles.y, slack);
        Vector3 settled = Pos(f);
        In(b, [&] { b.engine->RunFor(1.0, 0.02); });
        EXPECT_LT(Vector3::Distance(Pos(f), settled), 1e-4f) << "it stands";
    }
}

// A peer's wild values (the wire carries finite numbers only): the copy never holds a value that
// is not finite, stays in the world, and the next sound state brings it back, at once (snapped)
// or at its steering speed.
TEST_F(NetworkSyncTest, WildStatesNeitherBreakNorStrandTheCopy) {
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Row {
        const char* name;
        Vector3 pos, vel;
    };
    const std::vector<Row> rows = {
        {"position at the float maximum", {kMax, kMax, 0}, {}},
        {"position and velocity at the float maximum", {-kMax, 0, 0}, {kMax, kMax, kMax}},
        {"velocity 1e30", {}, {1e30f, -1e30f, 0}},
        {"velocity 1000", {}, {1000, 0, 0}},
    };
    server->ForwardStates(false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const uint32_t view = kFighterView + 200 + static_cast<uint32_t>(i);
        server->CreateForAll(view, a.number, "Player",
                             FighterValues("W" + std::to_string(i), 200 + static_cast<int>(i)));
        ASSERT_TRUE(RunUntil([&] { return Fighter(b, view) != nullptr; }));
        BasePlayerInstance* f = Fighter(b, view);
        double now = server->Now();
        server->SendStateTo(b.number, view, {Vector3{1, 0, 0}, Vector3{}}, now - 0.3);
        server->SendStateTo(b.number, view, {row.pos, row.vel}, now - 0.2);
        ASSERT_TRUE(RunUntil([&] { return f->NetworkSync()->serverLastTimestamp >= now - 0.3; }));
        bool sound = true;
        float farthest = 0;
        auto watch = [&](double seconds) {
            for (double at = 0; at < seconds; at += 0.02) {
                In(b, [&] { b.engine->Tick(0.02); });
                Vector3 p = Pos(f);
                sound = sound && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
                farthest = std::max(farthest, std::fabs(p.x) + std::fabs(p.y));
            }
        };
        watch(1.0);
        EXPECT_TRUE(sound) << "at " << Pos(f).x << ", " << Pos(f).y;
        EXPECT_LE(farthest, 2 * NetworkSync::kWorldLimit);
        server->SendStateTo(b.number, view, {Vector3{-1, 2, 0}, Vector3{}}, now - 0.1);
        ASSERT_TRUE(RunUntil([&] { return f->NetworkSync()->pos == Vector3{-1, 2, 0}; }));
        // From 10 units away at most, at 4.6 units per second.
        watch(3.0);
        EXPECT_TRUE(sound);
        EXPECT_LT(Vector3::Distance(Pos(f), {-1, 2, 0}), 0.01f);
    }
}

TEST_F(NetworkSyncTest, AStateThatIsNotPositionAndVelocityIsDroppedAsBad) {
    CreateAsFighter({2, 2, 0});
    double t = server->Now() - 5;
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
    const std::vector<Leg> legs = {{{3, 0}, 1.5}, {{-2, 2}, 1.5}, {{0, 0}, 1.6}};
    // Let the first states through, so that the copy has placed itself.
    RunPaced(0.3);
    size_t firstBytes = server->StateBytes();
    size_t firstStates = server->StatesFrom(a.number).size();
    double streamed = 0;
    float worstSteady = 0, worstAfterTurn = 0;
    for (const Leg& leg : legs) {
        In(a, [&] { owner->ControllerRigidbody()->RB()->SetVelocity(leg.velocity); });
        double sinceTurn = 0;
        RunPaced(leg.seconds, [&](double dt) {
            float error = Vector3::Distance(Pos(owner), Pos(copy));
            float& worst = sinceTurn < 0.6 ? worstAfterTurn : worstSteady;
            worst = std::max(worst, error);
            sinceTurn += dt;
        });
        streamed += leg.seconds;
    }
    EXPECT_GT(server->DroppedStates(), 3);
    // While the owner runs at 3 units per second its copy trails its target by 3 / 4.6 (the
    // arrival law), and the target the owner by up to 0.2 s of running when a state is lost.
    EXPECT_LT(worstSteady, 1.5f) << "while the velocity holds";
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
