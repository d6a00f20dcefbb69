// arena-standin: stand-in web backend and game server on loopback, for running the client on one
// machine and for end-to-end tests.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standin/Accounts.h"
#include "tools/standin/Bot.h"
#include "tools/standin/Catalogue.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"
#include "tools/standin/SampleData.h"
#include "tools/standin/WebBackend.h"

namespace {

// Written by the signal handler and read by the main loop. volatile sig_atomic_t is a type that
// the language lets a handler set while the interrupted code reads it.
volatile std::sig_atomic_t stopRequested = 0;

// Does nothing but set the flag, since printing, locking or allocating is not allowed in a signal
// handler. The main loop sees it at its next test and leaves in the ordinary way.
void RequestStop(int) {
    stopRequested = 1;
}

// Printed whole by --help. The defaults and ranges in it are plain text, repeated from main's
// variables and its option table, so a change to 8080, 5055 or the limit of 8 bots has to be made
// in both places.
constexpr const char* kHelp =
    R"(Usage: arena-standin [--port-web N] [--port-game N] [--bots N] [--seed N] [--data DIR]
                     [--catalogue FILE] [--ranked-bot-wait N]

Stand-in servers for the game client, on 127.0.0.1 only. They keep everything in memory: the
accounts, what they own and their coin balances are lost when the program ends. They answer what
the client asks; they are not the real services.

  --port-web N      port of the web backend (HTTP), 0 picks a free one (default 8080)
  --port-game N     port of the game server (ENet, docs/protocol.md), 0 picks a free one
                    (default 5055)
  --bots N          N scripted opponents, 0 to 8 (default 0)
  --seed N          the seed of the opponents' choices (default 1)
  --ranked-bot-wait N  seconds a player waits alone in the ranked queue before a ranked bot
                    comes to meet it, 0 for never (default 3)
  --data DIR        the client's authored data, read for the races' attributes, the opponents'
                    outfit and melee steps and the arena's floor (default: the data folder of
                    the source tree it was built from)
  --catalogue FILE  what the web backend offers and hands out (default: the sample in
                    tools/standin/data/catalogue.json); a bad file is an error naming the key
  --help            this text

It prints the chosen ports ("web backend: <base URL>", "game server: 127.0.0.1:<port>"), then one
line per notable event (login, purchase, room created, joined, fighter created, hit reported,
damage sent, death, respawn offered, left, dropped bad messages; "bot <name>: ..." for the
opponents). Ctrl-C ends it.

Scripted opponents ("Bot1", "Bot2", ...) are clients of the game server like players, each with
an account of its own. Each waits in the open room "Arena" (the first one opens it, on map 1 for
four players; the others join it), spawns, walks the open floor around the arena's middle (x -6 to 6 on the sample map) sending its
position ten times a second, turns, dashes to every second to fourth spot it picks while an
opponent is there (a second at 1.8 times its walking speed, its "EnableDashAura" on, then off),
casts the first technique every 2 to 5 s toward the nearest opponent, strikes in melee (the steps "CO1" to "CO3" in turn, with "EnableCollider") an opponent
within 1 unit every 0.4 to 1 s, reports the hits it suffers (an opponent's technique cast toward
it within 8 units, a melee step within 1.5), reports its death and takes the respawn offer.
Where it walks, when it casts and when it dashes follow from the seed; the timing of the rest follows the clock
and the players.

What it does:
  web backend, under /api/ (docs/protocol.md, "Web backend", lists every call): login
  ("token_google", the player's platform id; 401 for an unknown one) and register ("token_google",
  "nickname"), which answer the whole account: its balances and its server characters (every
  account starts with the catalogue's default characters, each in its first skin, with the
  techniques that come with it, and the catalogue's starting balances); startup, news,
  adverts/coins and the featured videos' thumbnails (videos/thumbnail/<id>, small generated
  pictures) before sign-in; after it, with the bearer token that login or register gave out
  (401 otherwise): user/data and user/coins; the item catalogue (store/items), owned items
  (inventory/items) and purchases (store/items/purchase: the price in the named coin times the
  amount, 1 to 99; coin 3 grants for nothing, as rewards do); server characters
  (inventory/character/<id>), skins on offer and owned, their purchase and equipping; the next
  transformation level's price and its purchase; attribute upgrades; techniques on offer and their
  purchase; gift codes (code/<code>, once per account); advert credits (adverts/credit), wheel
  debits (coins/reduce) and several rewards at once (rewards/multiple, a JSON body); the level-up
  table (levelup). It refuses a purchase or debit the balance does not cover with 402, what is
  unknown or not owned with 404, and a request it cannot take (a missing number, something owned
  already, a coin an offer is not sold for, a code used already) with 422, each with the error
  record {"message", "code"} under "data". One request per connection; a request must be whole
  within 5 s of connecting; an address holding 16 connections, or 256 in all, loses its oldest
  unfinished one to each new one.
  game server: checks the handshake (version, the seven login values and their types, the bearer
  token of a registered account, one game session per account at a time); lists, creates and
  joins rooms (passwords are checked here and never listed); creates each player's fighter on
  "RespawPlayer" for its owner and as copies for the others, and the others' fighters for a
  newcomer (with the base attribute record and the attribute values of the sample race; the
  lists the request carries must read, and its outfit as the clients read one, of at most 64
  pieces); relays a fighter's calls and states, only from its owner; prices reported hits itself
  (melee 0.1 of full health, techniques 0.15 / 0.25 / 0.05 by kind, a quarter when blocked; none
  between team mates), answers them with "OnDamage", counts health down to a death, logs the
  defeat, and offers the respawn 3 s later; answers the inventory, score and queue-cancel
  requests at once; drops malformed and unauthorised messages, and ends a session after more
  than 16 of them in 10 s.
  walkable lobby: "ConnectOnLobby" puts the player into the one lobby room (on map 1, never
  listed), as the lobby.
  ranked queue: "RequestRankedMatch" queues the player; the two who have waited longest are put
  into a ranked room of two together (never listed); a player who has waited 3 s alone (--ranked-bot-wait) is met by
  a ranked bot ("Bot<N>", a scripted opponent that queues, plays the rounds taking its falls by
  turns, asks for its score and leaves the server). "OnCancelRankedMatch" takes the player out of
  the queue and is answered.
  ranked rounds: once both players have joined the room's group and sent "ReadyToRankedMode",
  each is told "OnReadyToRankedMode" with the round and spawns; each round has its intro and a
  60 s timer and ends by a defeat or by time (more health wins; equal health is a tie); the first
  to win two rounds wins the match (a player who leaves gives it to the other, or cancels it
  before its first round), and the score request answers the match result and credits the
  account: the winner 100 gold, 120 experience and 10 points, the loser 30 gold, 40 experience
  and 2 points (a level every 100 experience, which the web backend's account record shows).
  A port already in use (by another stand-in, say) is an error: it prints why and exits with 1.
  It keeps its latest 4,096 event lines in memory; all are printed.

What it does NOT do:
  no persistence, no TLS or encrypted game session; on the web side no guilds, no character
  store or character purchases, no daily gifts; no
  dimensions, mobs, tiles, gadgets or loot; no check of movement (states are
  relayed as the owner writes them) or of hits (a hit its victim reports from a live opponent of
  the other team is believed); spent attribute points are not added to a fighter's attribute
  values. The sign-in credential is the platform id the client sends, which the stand-in cannot
  verify (see docs/protocol.md). Opponents do not jump, block, transform, chat or aim; their shots
  and strikes hit only where the opponent's own client sees them hit (it reports the hit), and
  they judge hits on themselves by distance alone.
)";

// Reads a whole decimal number from 0 to `maximum`; `number` is written only on success, so a
// refused text leaves the default in place.
bool ReadNumber(const char* text, long maximum, long& number) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // strtol leaves `end` at the first character it could not use, so "80x" stops at the x and is
    // refused. An empty text would otherwise pass as 0, because `end` then rests on the
    // terminator; the test of text[0] catches it.
    if (!text[0] || *end || value < 0 || value > maximum) return false;
    number = value;
    return true;
}

// Seconds on the steady clock, which does not jump when the system time is changed. Its zero point
// is arbitrary, so only differences between two readings mean anything.
double Clock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    // All long, because the option table below points at them and ReadNumber stores through those
    // pointers. They are narrowed later, which the maxima in the table allow.
    long webPort = 8080, gamePort = 5055, botCount = 0, seed = 1, rankedBotWait = 3;
    std::filesystem::path dataDir = standin::DefaultDataDir();
    std::filesystem::path catalogueFile = standin::Catalogue::ShippedFile();
    // Arguments are taken from left to right: a repeated option keeps its last value, and --help
    // ends the program before anything after it is looked at. A command line that cannot be read
    // exits with 2, a failure to load or start with 1.
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (option == "--data") {
            // The value is whatever comes next, even if it looks like an option: "--data --bots"
            // names a folder called "--bots". Only a missing or empty value is refused.
            if (i + 1 >= argc || !argv[i + 1][0]) {
                std::fprintf(stderr, "arena-standin: --data needs a folder\n");
                return 2;
            }
            dataDir = argv[++i];
            continue;
        }
        if (option == "--catalogue") {
            if (i + 1 >= argc || !argv[i + 1][0]) {
                std::fprintf(stderr, "arena-standin: --catalogue needs a file\n");
                return 2;
            }
            catalogueFile = argv[++i];
            continue;
        }
        // One row for each numeric option: where its value goes, the largest value accepted, and
        // the words that complete the "needs" message. With "--bots 9", 9 is over the row's
        // maximum of 8, so the program prints "--bots needs a number from 0 to 8" and exits with
        // 2.
        struct Number {
            const char* name;
            long* target;
            long maximum;
            const char* wanted;
        };
        const Number numbers[] = {
            {"--port-web", &webPort, 65535, "a port from 0 to 65535"},
            {"--port-game", &gamePort, 65535, "a port from 0 to 65535"},
            {"--bots", &botCount, 8, "a number from 0 to 8"},
            {"--seed", &seed, 0x7fffffff, "a number from 0 to 2147483647"},
            {"--ranked-bot-wait", &rankedBotWait, 3600, "a number of seconds from 0 to 3600"}};
        const Number* number = nullptr;
        for (const Number& n : numbers)
            if (option == n.name) number = &n;
        if (!number) {
            std::fprintf(stderr, "arena-standin: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
        // `i` still stands on the option's name here, so the message can print it; it moves past
        // the value only after the value has been accepted.
        if (i + 1 >= argc || !ReadNumber(argv[i + 1], number->maximum, *number->target)) {
            std::fprintf(stderr, "arena-standin: %s needs %s\n", argv[i], number->wanted);
            return 2;
        }
        ++i;
    }

    // The data and the catalogue are both read before a port is opened, so a bad folder or file
    // ends the program before any client could connect.
    auto sample = standin::LoadSampleData(dataDir);
    if (!sample) {
        std::fprintf(stderr, "arena-standin: cannot read the client's data: %s\n",
                     sample.ErrorMessage().c_str());
        return 1;
    }
    std::string catalogueError;
    auto catalogue = standin::Catalogue::Load(catalogueFile, &catalogueError);
    if (!catalogue) {
        std::fprintf(stderr, "arena-standin: cannot read the catalogue: %s\n",
                     catalogueError.c_str());
        return 1;
    }
    standin::EventLog log(true);
    standin::Accounts accounts;
    // The catalogue is moved into the backend, so the local one must not be used after this line.
    standin::WebBackend web(accounts, std::move(*catalogue), log);
    if (!web.Start(static_cast<int>(webPort))) {
        std::fprintf(stderr, "arena-standin: cannot serve the web backend on 127.0.0.1:%ld\n",
                     webPort);
        return 1;
    }
    // Holds the opponents asked for with --bots as well as the ranked ones added while the program
    // runs. It is declared before `options` and `game` so that it outlives the callback that adds
    // to it.
    std::vector<std::unique_ptr<standin::Bot>> bots;
    // Numbers the bots of both kinds from one counter and never goes down, so a number is not used
    // again after its bot has been removed. With --bots 2 the first two take 0 and 1, and the
    // first ranked bot gets 2.
    int botsMade = 0;
    // The callback below is made before the server has a port, so it captures this variable by
    // reference and reads the value filled in after game.Start. With --port-game 0 the real port
    // is not known any earlier.
    int gamePortBound = 0;
    standin::GameServerOptions options;
    options.sample = sample.Value();
    // A player alone in the ranked queue meets a bot of its own after a while.
    options.rankedBotWait = static_cast<double>(rankedBotWait);
    // The callback captures main's locals by reference. Those it uses are declared above `game`,
    // and locals are destroyed in reverse order, so they are still there for as long as the server
    // is. A wait of 0 sets no callback.
    if (rankedBotWait > 0)
        options.wantsRankedBot = [&] {
            auto bot = std::make_unique<standin::Bot>(accounts, log, botsMade++,
                                                      static_cast<uint32_t>(seed), sample.Value());
            bot->PlayRanked();
            // A ranked bot that cannot start is simply dropped when its pointer goes out of scope,
            // and the server runs on. A --bots opponent that cannot start ends the program
            // instead.
            if (bot->Start(gamePortBound)) bots.push_back(std::move(bot));
        };
    // The options have to be complete by now, callback included, since they are handed over in the
    // constructor.
    standin::GameServer game(accounts, log, options);
    if (!game.Start(static_cast<int>(gamePort))) {
        std::fprintf(stderr, "arena-standin: cannot serve the game on 127.0.0.1:%ld\n", gamePort);
        return 1;
    }
    gamePortBound = game.Port();
    // Printed only once both servers have started, with the ports really bound, so a script that
    // passed 0 can read them here.
    std::printf("web backend: %s\ngame server: 127.0.0.1:%d\n", web.BaseURL().c_str(), game.Port());
    // Output to a pipe is buffered in blocks; without the flush a script waiting for the ports
    // might not see them until much later.
    std::fflush(stdout);

    if (botCount > 0)
        log.Write("scripted opponents: " + std::to_string(botCount) + ", seed " +
                  std::to_string(seed));
    // Runs after game.Start because each bot is given the bound port to connect to. All get the
    // same seed and differ by their number.
    for (long i = 0; i < botCount; ++i) {
        bots.push_back(std::make_unique<standin::Bot>(accounts, log, botsMade++,
                                                      static_cast<uint32_t>(seed), sample.Value()));
        if (!bots.back()->Start(game.Port())) return 1;
    }

    // Installed only after the setup, so until then Ctrl-C has its default effect and ends the
    // process at once.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Server and bots are given seconds since this moment, on one shared time line that starts
    // near 0.
    const double epoch = Clock();
    while (!stopRequested) {
        game.Poll(Clock() - epoch);
        // Goes by index, not by iterator, because the ranked callback appends to `bots` and an
        // append may move the vector's storage.
        for (size_t i = 0; i < bots.size(); ++i) bots[i]->Poll(Clock() - epoch);
        // Finished bots are destroyed here, after the loop over them, so that no element shifts
        // while the others are being polled.
        std::erase_if(bots, [](const auto& bot) { return bot->Finished(); });
        // Keeps the loop from spinning when nothing happens. The wait is halved while there are
        // bots, because they act only when this loop polls them.
        game.WaitForIO(bots.empty() ? 10 : 5);
    }
    std::printf("stopped\n");
    // Returning, rather than calling exit, runs the destructors of the locals: the game server
    // goes first, then the bots, then the web backend.
    return 0;
}
