// The client and the stand-in as two processes, the way scripts/run starts them: the client's
// scripted match against the stand-in with one scripted opponent.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/StandinProcess.h"
#include "tests/support/TestEngine.h"

using testing_support::Addresses;
using testing_support::ChildProcess;
using testing_support::InOrder;
using testing_support::StartStandin;

namespace {

std::vector<std::string> ClientArguments(const Addresses& at, const std::string& playerId,
                                         const testing_support::TempDir& userDir) {
    return {"--headless",
            "--data",
            ARENA_SOURCE_DIR "/data",
            "--user-dir",
            userDir.Path().string(),
            "--web",
            at.web,
            "--game",
            at.game,
            "--player-id",
            playerId};
}

TEST(MatchEndToEnd, TheScriptedPlayerSignsInJoinsTheBotsRoomEntersTheMatchAndLeaves) {
    ChildProcess standin(ARENA_STANDIN_PROGRAM,
                         {"--port-web", "0", "--port-game", "0", "--bots", "1", "--seed", "3"});
    Addresses at = StartStandin(standin);
    testing_support::TempDir userDir;
    ASSERT_FALSE(at.web.empty() || at.game.empty()) << standin.Output();
    // The opponent waits in its room before the player arrives.
    ASSERT_TRUE(standin.WaitFor("standin: bot Bot1: spawned")) << standin.Output();

    {
        ChildProcess client(ARENA_CLIENT_PROGRAM, ClientArguments(at, "alice", userDir), true);
        EXPECT_EQ(client.WaitForExit(60), 0) << client.Output();
        EXPECT_TRUE(
            InOrder(client.Output(),
                    {"match: registered and signed in as alice",
                     "match: connected to the game server at " + at.game,
                     "match: room list: 1 open room(s)", "match: joining room 1 \"Arena\" (1/4)",
                     "match: in the match of room 1", "match: spawned: the own fighter is created",
                     "match: sees the opponents' fighters: Bot1", "match: left the match",
                     "match: disconnected; the scripted match is complete"}));
    }
    EXPECT_TRUE(standin.WaitFor("standin: left: alice disconnected")) << standin.Output();
    EXPECT_TRUE(InOrder(
        standin.Output(),
        {"standin: bot Bot1: opens the room \"Arena\"",
         "standin: room created: 1 \"Arena\" by Bot1",
         "standin: fighter created: Bot1 as 1001 in room 1",
         "standin: web: login of an unregistered player (401)", "standin: web: registered alice",
         "standin: login: alice", "standin: joined: alice entered room 1",
         "standin: joined group: alice in room 1",
         "standin: fighter created: alice as 1002 in room 1",
         "standin: bot Bot1: sees alice's fighter 1002", "standin: left: alice left room 1",
         "standin: bot Bot1: sees alice's fighter go", "standin: left: alice disconnected"}));
    // States still in flight when the server has taken the fighter away are dropped; nothing
    // the client sent before it left is.
    EXPECT_GT(standin.Output().find("dropped a bad message"),
              standin.Output().find("left: alice left room 1"))
        << standin.Output();
    EXPECT_EQ(standin.Output().find("room closed: 1"), std::string::npos)
        << "the bot keeps its room open";

    // A second run of the same player signs in to the account it registered.
    {
        ChildProcess client(ARENA_CLIENT_PROGRAM, ClientArguments(at, "alice", userDir), true);
        EXPECT_EQ(client.WaitForExit(60), 0) << client.Output();
        EXPECT_TRUE(
            InOrder(client.Output(), {"match: signed in as alice", "match: joining room 1"}));
    }
    EXPECT_TRUE(standin.WaitFor("standin: web: login alice")) << standin.Output();
    EXPECT_EQ(standin.Stop(SIGTERM), 0);

    // With the servers gone, the step that fails is named and the exit code says so.
    ChildProcess client(ARENA_CLIENT_PROGRAM, ClientArguments(at, "alice", userDir), true);
    EXPECT_EQ(client.WaitForExit(60), 1) << client.Output();
    EXPECT_TRUE(
        InOrder(client.Output(), {"match: FAILED at sign-in: the web backend did not answer"}));
}

TEST(MatchEndToEnd, ServerOptionsAreCheckedBeforeAnythingStarts) {
    const std::vector<std::vector<std::string>> bad = {
        {"--web", "ftp://127.0.0.1/api/"}, {"--web", "http://"},     {"--game", "127.0.0.1"},
        {"--game", "127.0.0.1:0"},         {"--game", "host:70000"}, {"--game", "a b:5055"},
        {"--player-id", "no spaces"},      {"--player-id", ""},
    };
    for (const auto& arguments : bad) {
        ChildProcess client(ARENA_CLIENT_PROGRAM, arguments, true);
        EXPECT_EQ(client.WaitForExit(30), 2) << arguments[0] << " " << arguments[1] << "\n"
                                             << client.Output();
    }
}

}  // namespace
