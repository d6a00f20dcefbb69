// The program in its window against the stand-in with one scripted opponent, as scripts/run
// starts them: the window clicks its own way in (start-up window, registration, lobby), enters
// the arena, spawns and sees the bot's fighter; a frame of it is kept as the README's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/window/Window.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StandinProcess.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UnconnectedSeams.h"

using testing_support::Addresses;
using testing_support::ChildProcess;
using testing_support::InOrder;
using testing_support::StartStandin;

namespace {

std::vector<std::string> ClientArguments(const testing_support::TempDir& userDir,
                                         std::vector<std::string> more) {
    std::vector<std::string> args{"--data", ARENA_SOURCE_DIR "/data", "--user-dir",
                                  userDir.Path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(WindowPlay, ThePlayerSignsInJoinsTheBotsRoomSpawnsAndSeesTheBot) {
    if (!platform::WindowSystem::DisplayAvailable())
        GTEST_SKIP() << "no display: the window tests run under `xvfb-run -a`";
    ChildProcess standin(ARENA_STANDIN_PROGRAM,
                         {"--port-web", "0", "--port-game", "0", "--bots", "1", "--seed", "3"});
    Addresses at = StartStandin(standin);
    ASSERT_FALSE(at.web.empty() || at.game.empty()) << standin.Output();
    ASSERT_TRUE(standin.WaitFor("standin: bot Bot1: spawned")) << standin.Output();

    testing_support::TempDir userDir;
    // The character is made first, in the slot windows, by the scripted player of the same
    // install; the window's play then starts with it, as a player who made it earlier would.
    ChildProcess maker(ARENA_CLIENT_PROGRAM,
                       ClientArguments(userDir, {"--headless", "--web", at.web, "--game", at.game,
                                                 "--nickname", "wendy01"}));
    ASSERT_EQ(maker.WaitForExit(90), 0) << maker.Output();
    ASSERT_TRUE(InOrder(maker.Output(), {"match: made the character wendy01 (slot 1)"}));
    // The picture stays in the test's own folder: a test leaves the source tree as it found it.
    std::filesystem::path picture = userDir.Path() / "screenshot.png";
    ChildProcess client(ARENA_CLIENT_PROGRAM,
                        ClientArguments(userDir, {"--web", at.web, "--game", at.game, "--nickname",
                                                  "wendy01", "--click-through", "--frames", "900",
                                                  "--screenshot", picture.string()}),
                        true);
    EXPECT_EQ(client.WaitForExit(90), 0) << client.Output();
    EXPECT_TRUE(InOrder(
        client.Output(),
        {"window: ", "play: start-up window: the start-up data is in; pressed \"Play\"",
         "play: signed in as wendy01",
         "play: lobby: the player card shows, level 1; pressed \"Play\"",
         "play: playing from the lobby as wendy01", "play: plays the character wendy01 (slot 1)",
         "play: play window: pressed \"Lobby\"", "play: in the walkable lobby (room ",
         "play: walked to the room door at x 1; pressed its button",
         "play: room list: 1 open room(s)", "play: joining room 1 \"Arena\" (1/4)",
         "play: spawned: the own fighter is created", "play: sees the opponents' fighters: Bot1",
         // The keys of the stock fighter: its one technique (id 1) is on E; no dash yet.
         "play: In the arena as wendy01 against Bot1   |   A / D walk   Space jump   P melee   E "
         "technique   O charge   S block\n",
         "stopped after 900 frames"}));
    EXPECT_EQ(client.Output().find("FAILED"), std::string::npos) << client.Output();
    EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(client.Output()));
    EXPECT_TRUE(standin.WaitFor("standin: web: registered wendy01", 2)) << standin.Output();
    // The last frame of the arena with both fighters, as `--screenshot` keeps it.
    ASSERT_TRUE(std::filesystem::is_regular_file(picture)) << client.Output();
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

}  // namespace
