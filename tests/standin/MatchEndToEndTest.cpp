// The client and the stand-in as two processes, the way scripts/run starts them: the client's
// scripted match against the stand-in with one scripted opponent; and two clients against the
// stand-in as three processes.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/StandinProcess.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UnconnectedSeams.h"

using testing_support::Addresses;
using testing_support::ChildProcess;
using testing_support::InOrder;
using testing_support::OnlyWaitingSeamsUnconnected;
using testing_support::StartStandin;

namespace {

// A player of its own install (its user folder), by nickname.
std::vector<std::string> ClientArguments(const Addresses& at, const std::string& nickname,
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
            "--nickname",
            nickname};
}

// Generous bounds on real time: the fight itself is a few seconds of game time, but CI runs the
// default and the sanitizer builds at once. The script's own step limits are in game time.
constexpr double kRunSeconds = 240;

TEST(MatchEndToEnd, TheScriptedPlayerWalksJumpsCastsHitsTheBotAndIsHitByItsShotThenLeaves) {
    ChildProcess standin(ARENA_STANDIN_PROGRAM,
                         {"--port-web", "0", "--port-game", "0", "--bots", "1", "--seed", "3"});
    Addresses at = StartStandin(standin);
    testing_support::TempDir userDir;
    ASSERT_FALSE(at.web.empty() || at.game.empty()) << standin.Output();
    // The opponent waits in its room before the player arrives.
    ASSERT_TRUE(standin.WaitFor("standin: bot Bot1: spawned")) << standin.Output();

    {
        ChildProcess client(ARENA_CLIENT_PROGRAM, ClientArguments(at, "alice01", userDir), true);
        EXPECT_EQ(client.WaitForExit(kRunSeconds), 0) << client.Output();
        EXPECT_TRUE(InOrder(
            client.Output(),
            {"match: start-up window: the start-up data is in; pressed \"Play\"",
             "match: title menu: pressed \"Login\"",
             "match: sign-in: this player has no account yet; the registration form follows",
             "match: registration: typed the nickname alice01 and pressed \"Register\"",
             "match: registered and signed in as alice01", "match: title menu: pressed \"Lobby\"",
             "match: lobby: the player card shows, level 1; pressed \"Play\"",
             "match: connected to the game server at " + at.game +
                 "; the play window offers Lobby, Versus and Disconnect",
             "match: account: 3 character(s) with 3 skin(s), 0 item(s), 3 coin balance(s); on "
             "offer 4 item(s), 4 skin(s), 5 technique(s)",
             "match: play window: pressed \"Lobby\"", "match: in the walkable lobby (room ",
             "match: walked to the room door at x 1; pressed its button",
             "match: room list: 1 open room(s)", "match: joining room 1 \"Arena\" (1/4)",
             "match: in the match of room 1", "match: spawned: the own fighter is created",
             "match: sees the opponents' fighters: Bot1",
             "match: charged its soul points to 10.0: the transformation is offered",
             "match: transformed: level 1", "match: called its stand companion: Aster",
             // Charging by the spawn point, the fighter may have been pushed by the bot's blows.
             "match: walked toward Bot1: x ", "match: jumped: up to y",
             "match: charged its energy to", "; the camera shook while it charged",
             "match: cast its first technique", "match: struck in melee",
             "match: sees Bot1's fighter move: x ", "match: sees Bot1's fighter hit: health",
             "match: sees Bot1's technique fly: x ", "match: hit by Bot1's technique at x ",
             "match: defeated at x ", "match: pressed \"Spawn\" in the arena's dialog",
             "match: respawned: a new fighter at x ", "match: dashed: x ", "match: left the match",
             "match: disconnected; the scripted match is complete"}));
        // The slot's companion is the stand it calls.
        EXPECT_TRUE(InOrder(client.Output(), {"match: equipped the companion Aster for its stand",
                                              "match: spawned: the own fighter is created"}));
        // The bot dashes now and then while someone is there to see it.
        EXPECT_TRUE(InOrder(client.Output(),
                            {"match: sees the opponents' fighters: Bot1",
                             "match: sees Bot1's fighter dash at x ", "match: left the match"}));
        EXPECT_TRUE(OnlyWaitingSeamsUnconnected(client.Output()));
    }
    EXPECT_TRUE(standin.WaitFor("standin: left: alice01 disconnected")) << standin.Output();
    const std::string& log = standin.Output();
    EXPECT_TRUE(InOrder(
        log, {"standin: bot Bot1: opens the room \"Arena\"",
              "standin: room created: 1 \"Arena\" by Bot1",
              "standin: fighter created: Bot1 as 1001 in room 1",
              "standin: web: login of an unregistered player (401)",
              "standin: web: registered alice01", "standin: login: alice01",
              // The walkable lobby first (its room takes view 1002), then the door to "Arena".
              "standin: lobby opened: room 2", "standin: joined: alice01 entered room 2",
              "standin: joined group: alice01 in room 2",
              "standin: fighter created: alice01 as 1003 in room 2",
              "standin: joined: alice01 entered room 1", "standin: joined group: alice01 in room 1",
              "standin: fighter created: alice01 as 1004 in room 1",
              "standin: bot Bot1: sees alice01's fighter 1004"}));
    // The player's moves reach the server with their arguments, and the bot answers them.
    EXPECT_TRUE(InOrder(
        log, {"standin: fighter created: alice01 as 1004", "standin: cast: alice01 technique ",
              "standin: melee: alice01 strikes CO1", "standin: left: alice01 left room 1"}));
    // The server moves the fighter up its line and tells the bot's client of the stand.
    EXPECT_TRUE(InOrder(
        log,
        {"standin: fighter created: alice01 as 1004", "standin: transformation: alice01 to level 1",
         "standin: stand: alice01 calls companion 9001", "standin: melee: alice01 strikes CO1",
         "standin: left: alice01 left room 1"}));
    // The bot reports the first of them that met it (the cast, or else a blow), and the server
    // prices it.
    EXPECT_TRUE(InOrder(log, {"standin: cast: alice01 technique ", "standin: bot Bot1: reports a ",
                              "standin: hit reported: Bot1 by alice01 (",
                              "standin: damage sent: 0.", "standin: left: alice01 left room 1"}));
    // The pit's defeat is the player's own (no opponent had hit that life), then its respawn.
    EXPECT_TRUE(
        InOrder(log, {"standin: death: alice01 defeated", "standin: respawn offered: alice01",
                      "standin: fighter created: alice01 as 1005 in room 1",
                      "standin: left: alice01 left room 1"}));
    // The bot's shot that the player's client saw meet its fighter is reported by that client.
    EXPECT_TRUE(InOrder(log, {"standin: cast: Bot1 technique 101",
                              "standin: hit reported: alice01 by Bot1 (technique)",
                              "standin: left: alice01 left room 1"}));
    // The bot strikes back; whether its blows land is up to the player's client.
    EXPECT_TRUE(InOrder(
        log, {"standin: fighter created: alice01 as 1004", "standin: melee: Bot1 strikes CO",
              "standin: left: alice01 left room 1", "standin: bot Bot1: sees alice01's fighter go",
              "standin: left: alice01 disconnected"}));
    // States still in flight when the server has taken the fighter away are dropped; nothing
    // the client sent before it left a room is (the walkable lobby's, then the match's).
    const size_t leftLobby = log.find("left: alice01 left room 2");
    const size_t enteredMatch = log.find("joined: alice01 entered room 1");
    ASSERT_NE(enteredMatch, std::string::npos) << log;
    const size_t firstDrop = log.find("dropped a bad message");
    if (firstDrop < enteredMatch) {
        EXPECT_GT(firstDrop, leftLobby) << log;
    }
    // The lobby's fighter keeps sending until the client hears of the move, so its last states
    // may still arrive after the server put the player in the match, before the match's group.
    const size_t joinedMatchGroup = log.find("joined group: alice01 in room 1", enteredMatch);
    ASSERT_NE(joinedMatchGroup, std::string::npos) << log;
    EXPECT_GT(log.find("dropped a bad message", joinedMatchGroup),
              log.find("left: alice01 left room 1"))
        << log;
    EXPECT_EQ(log.find("room closed: 1"), std::string::npos) << "the bot keeps its room open";

    // A second run of the same player signs in to the account it registered.
    {
        ChildProcess client(ARENA_CLIENT_PROGRAM, ClientArguments(at, "alice01", userDir), true);
        EXPECT_EQ(client.WaitForExit(kRunSeconds), 0) << client.Output();
        EXPECT_TRUE(
            InOrder(client.Output(), {"match: title menu: pressed \"Login\"",
                                      "match: signed in as alice01", "match: joining room 1"}));
        EXPECT_TRUE(OnlyWaitingSeamsUnconnected(client.Output()));
    }
    EXPECT_TRUE(standin.WaitFor("standin: web: login alice01")) << standin.Output();

    // Her nickname is all another player knows of her, and it signs no one in as her: the account
    // key is her install's platform id. Given as the id, her name makes a new account.
    {
        testing_support::TempDir otherInstall;
        auto arguments = ClientArguments(at, "mallory", otherInstall);
        arguments.insert(arguments.end(), {"--player-id", "alice01"});
        ChildProcess client(ARENA_CLIENT_PROGRAM, arguments, true);
        EXPECT_TRUE(client.WaitFor("match: registered and signed in as mallory", 60))
            << client.Output();
        client.Stop(SIGTERM);
    }
    EXPECT_EQ(standin.Stop(SIGTERM), 0);

    // With the servers gone, the step that fails is named and the exit code says so: the
    // start-up window cannot fetch its data and tells the player.
    ChildProcess client(ARENA_CLIENT_PROGRAM, ClientArguments(at, "alice01", userDir), true);
    EXPECT_EQ(client.WaitForExit(60), 1) << client.Output();
    EXPECT_TRUE(InOrder(client.Output(), {"match: FAILED at start-up window: the start-up window "
                                          "says: Check your internet connection"}));
    EXPECT_TRUE(OnlyWaitingSeamsUnconnected(client.Output()));
}

// Two players and the server as three processes, with no bot: each fights the other by name.
TEST(MatchEndToEnd, TwoPlayersEachSeeTheOthersFighterAndShotsCreatedMovingAndHit) {
    ChildProcess standin(ARENA_STANDIN_PROGRAM, {"--port-web", "0", "--port-game", "0"});
    Addresses at = StartStandin(standin);
    ASSERT_FALSE(at.web.empty() || at.game.empty()) << standin.Output();
    testing_support::TempDir aliceDir, bobDir;
    auto arguments = [&](const std::string& player, const std::string& opponent,
                         const testing_support::TempDir& dir) {
        auto list = ClientArguments(at, player, dir);
        list.insert(list.end(), {"--opponent", opponent});
        return list;
    };
    ChildProcess alice(ARENA_CLIENT_PROGRAM, arguments("alice01", "bobby01", aliceDir), true);
    // Alice opens the room; Bob comes once it is there, so that both are in one room.
    // The walkable lobby, where both pass, is room 1.
    ASSERT_TRUE(standin.WaitFor("standin: room created: 2 \"Arena\" by alice01", 60))
        << standin.Output() << alice.Output();
    ChildProcess bob(ARENA_CLIENT_PROGRAM, arguments("bobby01", "alice01", bobDir), true);
    EXPECT_EQ(alice.WaitForExit(kRunSeconds), 0) << alice.Output();
    EXPECT_EQ(bob.WaitForExit(kRunSeconds), 0) << bob.Output();

    EXPECT_TRUE(InOrder(
        alice.Output(),
        {"match: play window: pressed \"Lobby\"", "match: in the walkable lobby (room ",
         "match: walked to the room door at x 1; pressed its button",
         "match: room list: 0 open room(s)",
         "match: no room \"Arena\" to join: pressed \"Create room\"",
         "match: map picker: pressed Training Grounds",
         "match: room form: named the room \"Arena\" for 4 players; pressed \"Create room\"",
         "match: spawned: the own fighter is created",
         "match: sees the opponents' fighters: bobby01", "match: walked toward bobby01",
         "match: dashed: x ", "match: struck in melee",
         "match: sees bobby01's fighter move: x -2.0 to",
         "match: sees bobby01's fighter hit: health", "match: sees bobby01's technique fly: x ",
         "match: hit by bobby01's technique at x ", "match: hit: health", "match: left the match",
         "match: disconnected"}));
    EXPECT_TRUE(InOrder(
        bob.Output(),
        {"match: joining room 2 \"Arena\" (1/4)", "match: spawned: the own fighter is created",
         "match: sees the opponents' fighters: alice01", "match: walked toward alice01",
         "match: dashed: x ", "match: struck in melee",
         "match: sees alice01's fighter move: x -4.0 to",
         "match: sees alice01's fighter hit: health", "match: sees alice01's technique fly: x ",
         "match: hit by alice01's technique at x ", "match: hit: health", "match: left the match",
         "match: disconnected"}));
    // Each sees the other's dash, transformation and stand on its copy.
    EXPECT_TRUE(
        InOrder(alice.Output(), {"match: sees bobby01's fighter dash at x ", "match: left"}));
    EXPECT_TRUE(InOrder(bob.Output(), {"match: sees alice01's fighter dash at x ", "match: left"}));
    for (const auto& [client, other] : {std::pair{&alice, "bobby01"}, std::pair{&bob, "alice01"}}) {
        SCOPED_TRACE(other);
        const std::string name = other;
        EXPECT_TRUE(InOrder(client->Output(), {"match: transformed: level 1",
                                               "match: called its stand companion: Aster",
                                               "match: walked toward " + name, "match: left"}));
        EXPECT_TRUE(
            InOrder(client->Output(),
                    {"match: sees " + name + "'s fighter transform: level 1", "match: left"}));
        EXPECT_TRUE(InOrder(
            client->Output(),
            {"match: sees " + name + "'s stand companion beside its fighter", "match: left"}));
    }
    EXPECT_TRUE(OnlyWaitingSeamsUnconnected(alice.Output()));
    EXPECT_TRUE(OnlyWaitingSeamsUnconnected(bob.Output()));
    EXPECT_TRUE(standin.WaitFor("standin: room closed: 2")) << standin.Output();
    const std::string& log = standin.Output();
    EXPECT_EQ(log.find("standin: bot "), std::string::npos) << "no bot without --bots";
    for (const auto& [victim, attacker] :
         {std::pair{"bobby01", "alice01"}, std::pair{"alice01", "bobby01"}}) {
        SCOPED_TRACE(victim);
        EXPECT_TRUE(InOrder(
            log, {std::string("standin: fighter created: ") + victim,
                  std::string("standin: melee: ") + attacker + " strikes CO1",
                  std::string("standin: hit reported: ") + victim + " by " + attacker + " (melee)",
                  std::string("standin: damage sent: 0.1 to ") + victim,
                  std::string("standin: left: ") + victim + " disconnected"}));
        // Each one's shots flew on the other's client, where they met the other's fighter.
        EXPECT_TRUE(InOrder(log, {std::string("standin: cast: ") + attacker + " technique 101",
                                  std::string("standin: hit reported: ") + victim + " by " +
                                      attacker + " (technique)",
                                  std::string("standin: damage sent: 0.15 to ") + victim,
                                  std::string("standin: left: ") + victim + " disconnected"}));
    }
    EXPECT_EQ(standin.Stop(SIGTERM), 0);
}

// The versus road: the play window's "Versus", the ranked queue, where the stand-in's ranked bot
// meets the player, and the ranked match's rounds to their end: rounds won and lost, the match
// won, the result windows and the level-up window, then the menu.
TEST(MatchEndToEnd, TheVersusRoadPlaysARankedMatchAgainstTheRankedBotToItsResultAndLevelsUp) {
    ChildProcess standin(ARENA_STANDIN_PROGRAM, {"--port-web", "0", "--port-game", "0"});
    Addresses at = StartStandin(standin);
    ASSERT_FALSE(at.web.empty() || at.game.empty()) << standin.Output();
    testing_support::TempDir userDir;
    auto arguments = ClientArguments(at, "alice01", userDir);
    arguments.insert(arguments.end(), {"--road", "versus"});
    ChildProcess client(ARENA_CLIENT_PROGRAM, arguments, true);
    EXPECT_EQ(client.WaitForExit(kRunSeconds), 0) << client.Output();
    EXPECT_TRUE(InOrder(
        client.Output(),
        {"match: play window: pressed \"Versus\"", "match: spawned: the own fighter is created",
         "match: round 1 fights ", ": holds its ground", "match: round 1 won: alice01 wins",
         ": walks into the pit", "match: round 2 lost: ", "match: round 3 won: alice01 wins",
         "match: match result: alice01 wins the match!",
         "match: game over window: Statistics; Rewards; Kill 0, Death 1, Score 10, 0%; "
         "Icons/Generics/[Icon][1] Trophy x10; coins/gold x100",
         "match: level-up window: You reached a new level!; Reward; coins/gold x100",
         "match: back in the menu scene after the ranked match", "match: disconnected"}));
    EXPECT_TRUE(OnlyWaitingSeamsUnconnected(client.Output()));
    EXPECT_TRUE(standin.WaitFor("standin: ranked: scored alice01 (winner)", 30))
        << standin.Output();
    EXPECT_TRUE(InOrder(standin.Output(), {"falls: the round goes to its opponent",
                                           "standin: ranked: alice01 wins the match in room ",
                                           "standin: ranked: scored alice01 (winner)"}));
    EXPECT_EQ(standin.Stop(SIGTERM), 0);
}

// Two players and the server as three processes, queued for versus, play a ranked match of
// rounds to its result: both see the same round winners and the same match winner, then the
// result windows, and the winner's level-up window.
TEST(MatchEndToEnd, TwoPlayersQueuedForVersusPlayTheRankedMatchAndEachSeesTheSameWinner) {
    ChildProcess standin(ARENA_STANDIN_PROGRAM,
                         {"--port-web", "0", "--port-game", "0", "--ranked-bot-wait", "0"});
    Addresses at = StartStandin(standin);
    ASSERT_FALSE(at.web.empty() || at.game.empty()) << standin.Output();
    testing_support::TempDir aliceDir, bobDir;
    auto arguments = [&](const std::string& player, const testing_support::TempDir& dir) {
        auto list = ClientArguments(at, player, dir);
        list.insert(list.end(), {"--road", "versus"});
        return list;
    };
    ChildProcess alice(ARENA_CLIENT_PROGRAM, arguments("alice01", aliceDir), true);
    ASSERT_TRUE(standin.WaitFor("standin: ranked queue: alice01 waits", 60))
        << standin.Output() << alice.Output();
    ChildProcess bob(ARENA_CLIENT_PROGRAM, arguments("bobby01", bobDir), true);
    EXPECT_EQ(alice.WaitForExit(kRunSeconds), 0) << alice.Output();
    EXPECT_EQ(bob.WaitForExit(kRunSeconds), 0) << bob.Output();
    // Bob, the second player, loses the first and the third round; Alice the second.
    EXPECT_TRUE(
        InOrder(alice.Output(),
                {"match: round 1 fights bobby01: holds its ground",
                 "match: round 1 won: alice01 wins the round!",
                 "match: round 2 fights bobby01: walks into the pit",
                 "match: round 2 lost: bobby01 wins the round!",
                 "match: round 3 won: alice01 wins the round!",
                 "match: match result: alice01 wins the match!",
                 "match: level-up window: You reached a new level!; Reward; coins/gold x100",
                 "match: back in the menu scene after the ranked match", "match: disconnected"}));
    EXPECT_TRUE(
        InOrder(bob.Output(),
                {"match: round 1 lost: alice01 wins the round!",
                 "match: round 2 won: bobby01 wins the round!",
                 "match: round 3 lost: alice01 wins the round!",
                 "match: match result: alice01 wins the match!",
                 "match: game over window: Statistics; Rewards; Kill 0, Death 2, Score 2, "
                 "0%; Icons/Generics/[Icon][1] Trophy x2; coins/gold x30",
                 "match: back in the menu scene after the ranked match", "match: disconnected"}));
    EXPECT_EQ(bob.Output().find("level-up window"), std::string::npos)
        << "the loser's experience stays within its level";
    EXPECT_TRUE(OnlyWaitingSeamsUnconnected(alice.Output()));
    EXPECT_TRUE(OnlyWaitingSeamsUnconnected(bob.Output()));
    EXPECT_EQ(standin.Output().find("standin: bot "), std::string::npos) << "no bot came";
    EXPECT_EQ(standin.Stop(SIGTERM), 0);
}

// The server goes away mid-match without a word: the client sees its session lost, and the
// script names that as the reason, not the fighters that went with the session.
TEST(MatchEndToEnd, ASessionLostMidMatchIsReportedAsTheLostSession) {
    ChildProcess standin(ARENA_STANDIN_PROGRAM,
                         {"--port-web", "0", "--port-game", "0", "--bots", "1", "--seed", "3"});
    Addresses at = StartStandin(standin);
    ASSERT_FALSE(at.web.empty() || at.game.empty()) << standin.Output();
    ASSERT_TRUE(standin.WaitFor("standin: bot Bot1: spawned")) << standin.Output();
    testing_support::TempDir userDir;
    ChildProcess client(ARENA_CLIENT_PROGRAM, ClientArguments(at, "alice01", userDir), true);
    ASSERT_TRUE(client.WaitFor("match: spawned: the own fighter is created", kRunSeconds))
        << client.Output();
    standin.Stop(SIGKILL);
    EXPECT_EQ(client.WaitForExit(kRunSeconds), 1) << client.Output();
    EXPECT_TRUE(std::regex_search(
        client.Output(), std::regex("match: FAILED at [a-z ]+: the session ended \\(lost\\)")))
        << client.Output();
    EXPECT_EQ(client.Output().find("went away"), std::string::npos) << client.Output();
}

TEST(MatchEndToEnd, ServerOptionsAreCheckedBeforeAnythingStarts) {
    const std::vector<std::vector<std::string>> bad = {
        {"--web", "ftp://127.0.0.1/api/"},
        {"--web", "http://"},
        {"--game", "127.0.0.1"},
        {"--game", "127.0.0.1:0"},
        {"--game", "host:70000"},
        {"--game", "a b:5055"},
        {"--player-id", "no spaces"},
        {"--player-id", ""},
        {"--opponent", "two words"},
        {"--opponent", "seventeen-letters"},
        {"--nickname", "ab"},
        {"--nickname", "two words"},
        {"--road", "sideways"},
    };
    for (const auto& arguments : bad) {
        ChildProcess client(ARENA_CLIENT_PROGRAM, arguments, true);
        EXPECT_EQ(client.WaitForExit(30), 2) << arguments[0] << " " << arguments[1] << "\n"
                                             << client.Output();
    }
    // What scripts/run asks before it starts the stand-in: the options alone, nothing run.
    ChildProcess good(ARENA_CLIENT_PROGRAM,
                      {"--check-options", "--headless", "--nickname", "alice01", "--game", "h:1"},
                      true);
    EXPECT_EQ(good.WaitForExit(30), 0) << good.Output();
    EXPECT_EQ(good.Output(), "");
    ChildProcess typo(ARENA_CLIENT_PROGRAM, {"--check-options", "--headles"}, true);
    EXPECT_EQ(typo.WaitForExit(30), 2) << typo.Output();
}

}  // namespace
