// arena-standin: stand-in web backend and game server on loopback, for running the client on one
// machine and for end-to-end tests.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/GameServer.h"
#include "tools/standin/WebBackend.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

constexpr const char* kHelp = R"(Usage: arena-standin [--port-web N] [--port-game N]

Stand-in servers for the game client, on 127.0.0.1 only, with an in-memory world that is lost when
the program ends. They answer what the client asks; they are not the real services.

  --port-web N    port of the web backend (HTTP), 0 picks a free one (default 8080)
  --port-game N   port of the game server (ENet, docs/protocol.md), 0 picks a free one
                  (default 5055)
  --help          this text

It prints the chosen ports ("web backend: <base URL>", "game server: 127.0.0.1:<port>"), then one
line per notable event (login, room created, joined, fighter created, hit reported, damage sent,
death, respawn offered, left, dropped bad messages). Ctrl-C ends it.

What it does:
  web backend, under /api/: login ("token_google"; 401 for an unknown player), register
  ("token_google", "nickname"), startup, user/data, user/coins, store/items, inventory/items,
  inventory/character/<slot 1-3>; every call but login, register and startup needs the bearer
  token that login or register gave out (401 otherwise).
  game server: checks the handshake (version, the seven login values and their types, the bearer
  token of a registered account); lists, creates and joins rooms (passwords are checked here and
  never listed); creates each player's fighter on "RespawPlayer" for its owner and as copies for
  the others, and the others' fighters for a newcomer; relays a fighter's calls and states, only
  from its owner; prices reported hits itself (melee 0.1 of full health, techniques 0.15 / 0.25 /
  0.05 by kind, a quarter when blocked), answers them with "OnDamage", counts health down to a
  death, logs the defeat, and offers the respawn 3 s later; answers the inventory, score and
  queue-cancel requests at once; drops malformed and unauthorised messages, and ends a session
  after more than 16 of them in 10 s.

What it does NOT do:
  no persistence, no TLS or encrypted game session, no purchases, gift codes, guilds, skins,
  techniques or transformations on the web side; no scripted opponents yet; no ranked queue,
  rounds, timers, match results or scores; no walkable lobby, dimensions, mobs, tiles, gadgets
  or loot; no check of movement (states are relayed as the owner writes them).
)";

bool ReadPort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

double Clock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    int webPort = 8080, gamePort = 5055;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        int* target = option == "--port-web"    ? &webPort
                      : option == "--port-game" ? &gamePort
                                                : nullptr;
        if (!target) {
            std::fprintf(stderr, "arena-standin: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
        if (i + 1 >= argc || !ReadPort(argv[i + 1], *target)) {
            std::fprintf(stderr, "arena-standin: %s needs a port from 0 to 65535\n", argv[i]);
            return 2;
        }
        ++i;
    }

    standin::EventLog log(true);
    standin::Accounts accounts;
    standin::WebBackend web(accounts, log);
    if (!web.Start(webPort)) {
        std::fprintf(stderr, "arena-standin: cannot serve the web backend on 127.0.0.1:%d\n",
                     webPort);
        return 1;
    }
    standin::GameServer game(accounts, log);
    if (!game.Start(gamePort)) {
        std::fprintf(stderr, "arena-standin: cannot serve the game on 127.0.0.1:%d\n", gamePort);
        return 1;
    }
    std::printf("web backend: %s\ngame server: 127.0.0.1:%d\n", web.BaseURL().c_str(), game.Port());
    std::fflush(stdout);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const double epoch = Clock();
    while (!stopRequested) {
        game.Poll(Clock() - epoch);
        game.WaitForIO(10);
    }
    std::printf("stopped\n");
    return 0;
}
