// Scripted opponents against the stand-in's game server in this process, on loopback, with the
// server's clock on the engine's game time.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/TestEngine.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/Bot.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"
#include "tools/standin/WireClient.h"

using namespace platform;

namespace {

struct BotLoop : System {
    standin::GameServer* server = nullptr;
    std::vector<standin::Bot*> bots;
    std::vector<standin::WireClient*> clients;
    void Poll() override {
        double now = Engine::Require().Time();
        server->Poll(now);
        for (auto* bot : bots) bot->Poll(now);
        for (auto* client : clients) client->Poll();
    }
    void WaitForIO(int milliseconds) override { server->WaitForIO(milliseconds); }
};

class BotTest : public testing_support::EngineTest {
public:
    BotTest() { Restart(1); }

    // A fresh world with one bot of that seed.
    void Restart(uint32_t seed) {
        loop = nullptr;
        bot.reset();
        server.reset();
        log = std::make_unique<standin::EventLog>(false);
        accounts = std::make_unique<standin::Accounts>();
        standin::GameServerOptions options;
        options.respawnDelay = 1;
        server = std::make_unique<standin::GameServer>(*accounts, *log, options);
        ASSERT_TRUE(server->Start(0));
        bot = std::make_unique<standin::Bot>(*accounts, *log, 0, seed);
        ASSERT_TRUE(bot->Start(server->Port()));
        loop = engine().GetOrAddSystem<BotLoop>();
        loop->server = server.get();
        loop->bots = {bot.get()};
        loop->clients.clear();
    }

    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : log->Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
    std::string Lines() const {
        std::string all;
        for (const auto& line : log->Lines()) all += line + "\n";
        return all;
    }
    // The bot's own choices, in order: spawn, turns and casts.
    std::vector<std::string> Choices(size_t count) const {
        std::vector<std::string> choices;
        for (const auto& line : log->Lines())
            if (line.find("bot Bot1: turns") == 0 || line.find("bot Bot1: casts") == 0)
                if (choices.size() < count) choices.push_back(line);
        return choices;
    }

    std::unique_ptr<standin::EventLog> log;
    std::unique_ptr<standin::Accounts> accounts;
    std::unique_ptr<standin::GameServer> server;
    std::unique_ptr<standin::Bot> bot;
    BotLoop* loop = nullptr;
};

TEST_F(BotTest, TheBotOpensArenaSpawnsWalksAndCastsAndAPlayerCanDefeatIt) {
    ASSERT_TRUE(engine().RunUntil([&] { return Count("bot Bot1: spawned") == 1; }, 5)) << Lines();
    EXPECT_EQ(Count("room created: 1 \"Arena\" by Bot1"), 1u) << Lines();

    standin::Account account;
    ASSERT_EQ(accounts->Register("g-bob", "Bob", &account),
              standin::Accounts::RegisterResult::Created);
    standin::WireClient bob;
    loop->clients = {&bob};
    bob.Connect(server->Port(),
                {"1", "Bob", int32_t{0}, "", int32_t{0}, "Bearer " + account.accessToken, ""});
    ASSERT_TRUE(engine().RunUntil([&] { return !bob.CallsNamed("ConectadoComSucesso").empty(); }));
    bob.SendCall(net::kConnectionViewId, "OpenServerList", {""});
    ASSERT_TRUE(engine().RunUntil([&] { return !bob.CallsNamed("ServerList").empty(); }));
    EXPECT_NE(bob.CallsNamed("ServerList")[0].args[0].String().find("\"N\":\"Arena\""),
              std::string::npos);
    bob.SendCall(net::kConnectionViewId, "ConnectRoom", {int32_t{1}, ""});
    ASSERT_TRUE(engine().RunUntil([&] { return !bob.CallsNamed("Vesk_ConnectedToRoom").empty(); }));
    bob.SendCall(net::kConnectionViewId, "JoinPlayerToGroup", {int32_t{0}});
    // The room, then the bot's fighter as a copy.
    ASSERT_TRUE(engine().RunUntil([&] { return bob.Creates().size() == 2; })) << Lines();
    uint32_t roomView = bob.Creates()[0].viewId, botView = bob.Creates()[1].viewId;
    EXPECT_EQ(bob.Creates()[1].initialValues[0].String(), "Bot1");
    bob.SendCall(
        roomView, "RespawPlayer",
        {"slot",     "[]",       "[]",       int32_t{1}, "[]",       int32_t{1}, "[]",
         "[]",       int32_t{0}, int32_t{0}, int32_t{0}, int32_t{1}, int32_t{1}, int32_t{0},
         int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0}, int32_t{0}, "",         int32_t{0}});
    ASSERT_TRUE(engine().RunUntil([&] { return bob.Creates().size() == 3; }));
    uint32_t bobView = bob.Creates()[2].viewId;
    EXPECT_TRUE(engine().RunUntil([&] { return Count("bot Bot1: sees Bob's fighter") == 1; }));

    // It walks (its states move) and casts at the player.
    ASSERT_TRUE(engine().RunUntil(
        [&] {
            bool moved = false;
            for (const auto& state : bob.States())
                moved |= state.viewId == botView &&
                         state.values[0].Vec3().x != bob.Creates()[1].position.x;
            return moved && !bob.CallsNamed("OnSyncTechnique").empty();
        },
        10));
    // Its states carry the server's time, so that a copy takes each newer one.
    std::set<double> stamps;
    for (const auto& state : bob.States())
        if (state.viewId == botView && state.timestamp > 0) stamps.insert(state.timestamp);
    EXPECT_GE(stamps.size(), 2u);
    // As a player's client casts it: the wind-up's animation with its spark and helper figure,
    // the launch of the technique's step from the hand in its colours, and the step's end.
    auto wind = bob.CallsNamed("OnSyncAnimation").at(0);
    EXPECT_EQ(wind.viewId, botView);
    EXPECT_EQ(wind.args, (NetArgs{"special_1", int32_t{1}, false, "[4,2]", int32_t{1}}));
    auto cast = bob.CallsNamed("OnSyncTechnique")[0];
    EXPECT_EQ(cast.viewId, botView);
    EXPECT_EQ(cast.args[0].Int(), 101);
    EXPECT_EQ(cast.args[1].Int(), 2) << "the first launch counts 2";
    const int facing = cast.args[6].Int();
    EXPECT_FLOAT_EQ(cast.args[3].Vec2().x, static_cast<float>(facing));
    EXPECT_FLOAT_EQ(cast.args[2].Vec2().y, 0.6f);
    EXPECT_EQ(cast.args[8].String(), "[4,2]");
    EXPECT_EQ(cast.args[9].Int(), 1);
    ASSERT_TRUE(engine().RunUntil(
        [&] { return !bob.CallsNamed("OnFinishTechniqueImmediatly").empty(); }, 2));
    EXPECT_EQ(bob.CallsNamed("OnFinishTechniqueImmediatly")[0].args, (NetArgs{true, int32_t{2}}));
    // With someone to see it, it dashes now and then: its copy's dash aura goes on, then off.
    ASSERT_TRUE(engine().RunUntil([&] { return bob.CallsNamed("EnableDashAura").size() >= 2; }, 10))
        << Lines();
    auto aura = bob.CallsNamed("EnableDashAura");
    EXPECT_EQ(aura[0].viewId, botView);
    EXPECT_TRUE(aura[0].args[0].Bool());
    EXPECT_FALSE(aura[1].args[0].Bool());
    EXPECT_GE(Count("bot Bot1: dashes "), 1u);
    // Its copies are told when it starts to walk, as a player's client tells them, so that they
    // show it running.
    auto played = bob.CallsNamed("OnSynchronizeAnimation");
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0].viewId, botView);
    EXPECT_EQ(played[0].args[0].String(), "R");

    // Bob stands two units left of the bot and casts to the right until it falls; the bot
    // reports each hit and the server prices it.
    for (int attempt = 0; attempt < 40 && Count("death: Bot1") == 0; ++attempt) {
        float botX = 0;
        for (const auto& state : bob.States())
            if (state.viewId == botView) botX = state.values[0].Vec3().x;
        bob.SendState(bobView, {Vector3{botX - 2, 1, 0}, Vector3{0, 0, 0}});
        size_t hits = Count("hit reported: Bot1 by Bob (technique)");
        engine().RunUntil([&] { return false; }, 0.05);
        bob.SendCall(bobView, "SyncTechnique",
                     {int32_t{1}, int32_t{attempt}, Vector2{botX + 6, 1}, Vector2{1, 0}, int32_t{0},
                      int32_t{0}, int32_t{1}, 0.0f, "[]", int32_t{0}});
        engine().RunUntil([&] { return Count("hit reported: Bot1 by Bob (technique)") > hits; },
                          0.5);
    }
    ASSERT_EQ(Count("death: Bot1 defeated by Bob"), 1u) << Lines();
    EXPECT_GE(Count("bot Bot1: reports a technique hit by Bob"), 7u);
    EXPECT_EQ(Count("bot Bot1: defeated"), 1u);
    // It takes the respawn offer and comes back.
    EXPECT_TRUE(engine().RunUntil([&] { return Count("fighter created: Bot1") == 2; }, 10))
        << Lines();
    EXPECT_EQ(server->BadMessages(), 0);
}

TEST_F(BotTest, ItsChoicesFollowFromTheSeed) {
    auto run = [&](uint32_t seed) {
        Restart(seed);
        EXPECT_TRUE(engine().RunUntil([&] { return Choices(8).size() == 8; }, 20)) << Lines();
        return Choices(8);
    };
    auto first = run(5);
    EXPECT_EQ(run(5), first);
    EXPECT_NE(run(6), first);
}

}  // namespace
