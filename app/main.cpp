// arena-client: creates the engine (with a window when there is a display), loads the first scene
// with the service hub and the start-up window and runs the loop. In a window the player clicks
// through the title menu into the lobby and from there into the arena; headless, the scripted
// match goes the same way unless told to run a number of frames.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/MatchEntry.h"
#include "app/ScriptedMatch.h"
#include "app/ServerOptions.h"
#include "app/WindowPlay.h"
#include "core/StaticComponents.h"
#include "game/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/Audio.h"
#include "platform/services/PlatformSignIn.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Window.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
    gStop = 1;
}

struct Options {
    bool headless = false;
    long frames = 0;  // 0: until stopped
    std::filesystem::path userDir;
    std::filesystem::path dataDir = "data";
    ServerOptions servers;
    std::string playerId;  // empty: this install's own
    std::string nickname = "player1";
    std::filesystem::path screenshot;
    std::string opponent;
    MatchEntry::Road road = MatchEntry::Road::Arena;
    bool developerKeys = false;
    bool clickThrough = false;
    bool checkOnly = false;
};

// Player ids and nicknames the options take: letters, digits, - and _.
bool PlainName(std::string_view name, size_t shortest, size_t longest) {
    return name.size() >= shortest && name.size() <= longest &&
           name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
               "0123456789-_") == std::string_view::npos;
}

void PrintUsage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: arena-client [--headless] [--frames N] [--user-dir DIR] [--data DIR]\n"
        "                    [--web URL] [--game HOST:PORT] [--nickname NAME] [--player-id ID]\n"
        "                    [--opponent NAME] [--screenshot FILE] [--developer-keys]\n"
        "                    [--click-through] [--road arena|versus]\n"
        "  --headless        run without a window (also when there is no display); plays the\n"
        "                    scripted match unless --frames is given\n"
        "  --frames N        stop after N frames (default: run until interrupted)\n"
        "  --user-dir DIR    where settings are kept (default: $XDG_DATA_HOME/arena-client)\n"
        "  --data DIR        the authored data folder (default: ./data)\n"
        "  --web URL         the web backend's base address, in place of the data's\n"
        "  --game HOST:PORT  the game server, in place of the data's host list\n"
        "  --nickname NAME   the name the scripted player (or --click-through) registers a new\n"
        "                    account with, which other players see: 7 to 12 letters, digits,\n"
        "                    - or _ (default: player1)\n"
        "  --player-id ID    sign in as this platform player id in place of this install's own\n"
        "                    (kept in the settings store); whoever knows it signs in as you\n"
        "  --opponent NAME   the scripted match waits for this player's fighter and fights it\n"
        "                    until each has hit the other (default: the first player already in\n"
        "                    the room, until it is seen hit)\n"
        "  --road arena      the scripted match (or --click-through) presses \"Lobby\", walks to\n"
        "                    the walkable lobby's room door and joins the room \"Arena\" in its\n"
        "                    browser (the default)\n"
        "  --road versus     it presses \"Versus\" in the play window and fights the ranked\n"
        "                    match the queue finds (a player, or the stand-in's bot after a wait)\n"
        "  --screenshot FILE with a window, keep its last frame as a PNG image\n"
        "  --click-through   in a window, the program presses the way in's buttons itself (the\n"
        "                    start-up window's Play, the title menu's Login and the\n"
        "                    registration form, the lobby's Play), as the scripted match does\n"
        "  --developer-keys  the test keys work: F1 to F12, 9 and 0 (game-server shortcuts,\n"
        "                    F6 disconnects), Z (hurts the own fighter), X (the stand\n"
        "                    companion), O (the dialog's theme)\n"
        "  --check-options   check the other options, then stop (0 when they are good)\n");
}

std::filesystem::path DefaultUserDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "arena-client";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "arena-client";
    return std::filesystem::current_path() / ".arena-client";
}

// Returns the exit code to stop with, or -1 to go on.
int Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "arena-client: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--click-through") {
            options.clickThrough = true;
        } else if (arg == "--developer-keys") {
            options.developerKeys = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return 2;
            char* end = nullptr;
            long frames = std::strtol(v, &end, 10);
            if (!end || *end || frames <= 0) {
                std::fprintf(stderr, "arena-client: --frames wants a positive number, not '%s'\n",
                             v);
                return 2;
            }
            options.frames = frames;
        } else if (arg == "--user-dir") {
            const char* v = value("--user-dir");
            if (!v) return 2;
            options.userDir = v;
        } else if (arg == "--data") {
            const char* v = value("--data");
            if (!v) return 2;
            options.dataDir = v;
        } else if (arg == "--web" || arg == "--game") {
            const char* v = value(argv[i]);
            if (!v) return 2;
            std::string error =
                arg == "--web" ? options.servers.SetWebURL(v) : options.servers.SetGameAddress(v);
            if (!error.empty()) {
                std::fprintf(stderr, "arena-client: %s\n", error.c_str());
                return 2;
            }
        } else if (arg == "--player-id") {
            const char* v = value("--player-id");
            if (!v) return 2;
            if (!PlainName(v, 1, 64)) {
                std::fprintf(stderr,
                             "arena-client: --player-id wants 1 to 64 letters, digits, - or _\n");
                return 2;
            }
            options.playerId = v;
        } else if (arg == "--nickname") {
            const char* v = value("--nickname");
            if (!v) return 2;
            // As the registration form takes it.
            if (!PlainName(v, 7, 12)) {
                std::fprintf(stderr,
                             "arena-client: --nickname wants 7 to 12 letters, digits, - or _\n");
                return 2;
            }
            options.nickname = v;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return 2;
            options.screenshot = v;
        } else if (arg == "--opponent") {
            const char* v = value("--opponent");
            if (!v) return 2;
            if (!PlainName(v, 1, 16)) {
                std::fprintf(stderr,
                             "arena-client: --opponent wants a nickname: 1 to 16 letters, digits, "
                             "- or _\n");
                return 2;
            }
            options.opponent = v;
        } else if (arg == "--road") {
            const char* v = value("--road");
            if (!v) return 2;
            if (std::string_view(v) == "arena") {
                options.road = MatchEntry::Road::Arena;
            } else if (std::string_view(v) == "versus") {
                options.road = MatchEntry::Road::Versus;
            } else {
                std::fprintf(stderr, "arena-client: --road wants arena or versus, not '%s'\n", v);
                return 2;
            }
        } else if (arg == "--check-options") {
            options.checkOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "arena-client: unknown option '%s'\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }
    if (options.userDir.empty()) options.userDir = DefaultUserDir();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = Parse(argc, argv, options); code >= 0) return code;
    if (options.checkOnly) return 0;

    if (!options.headless && !platform::WindowSystem::DisplayAvailable()) {
        platform::Log::Info("no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
        options.headless = true;
    }

    // The data loads and is checked on a thread of its own while the window opens (which waits
    // mostly on the graphics driver); the window shows only once the data is known good.
    auto loading = std::async(std::launch::async,
                              [dataDir = options.dataDir] { return LoadGameContent(dataDir); });

    platform::EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.userDir = options.userDir;
    engineOptions.dataDir = options.dataDir;
    auto owned = std::make_unique<platform::Engine>(engineOptions);
    platform::WindowSystem* window = nullptr;
    if (!options.headless) {
        platform::WindowOptions windowOptions;
        windowOptions.spriteDir = options.dataDir / "sprites";
        windowOptions.hidden = true;
        auto opened = platform::WindowSystem::Open(*owned, windowOptions);
        if (opened) {
            window = opened.Value();
        } else {
            // As without a display: headless, and the scripted match unless frames were asked.
            platform::Log::Warning(opened.ErrorMessage(), "; running headless");
            options.headless = true;
            engineOptions.headless = true;
            owned.reset();
            owned = std::make_unique<platform::Engine>(engineOptions);
        }
    }
    auto content = loading.get();
    if (!content) {
        std::fprintf(stderr, "arena-client: cannot start: %s\n", content.ErrorMessage().c_str());
        return 1;
    }
    if (window) window->Show();
    // The options' servers go into a copy of the content; the loaded data stays as authored.
    auto edited = std::make_shared<GameContent>(*content.Value());
    options.servers.ApplyTo(*edited);
    std::shared_ptr<const GameContent> gameContent = std::move(edited);

    const bool scripted = options.headless && options.frames == 0;
    platform::Engine& engine = *owned;
    const platform::SettingsStore& store =
        engine.GetOrAddSystem<platform::SettingsSystem>()->Store();
    platform::Log::Info("settings store: ", store.File().string(),
                        store.IsPersistent() ? "" : " (not in use: this run keeps nothing)");

    if (auto registered = RegisterGameContent(gameContent); !registered) {
        std::fprintf(stderr, "arena-client: cannot start: %s\n", registered.ErrorMessage().c_str());
        return 1;
    }
    // The platform sign-in signs in as the given player, else as this install's own.
    platform::PlatformSignIn::Instance().UsePlayerId(options.playerId);
    platform::Handle<ScriptedMatch> match;
    platform::Handle<WindowPlay> play;
    platform::SceneManager::SceneLoaded().Add([&](const platform::Scene& scene) {
        platform::Log::Info("scene loaded: ", scene.name, " (build index ", scene.buildIndex, ")");
        StaticComponents* hub = StaticComponents::instance.Get();
        if (hub) {
            options.servers.ApplyTo(*hub);
            hub->developerKeys = options.developerKeys;
        }
        if (!hub || match.Get() || play.Get()) return;
        // The player, kept across scene loads.
        auto start = [&]<class Player>(const char* name) {
            auto* object = platform::GameObject::Create(name);
            platform::GameObject::DontDestroyOnLoad(object);
            Player* player = object->template AddComponent<Player>();
            player->nickname = options.nickname;
            return player;
        };
        if (scripted) {
            match = start.operator()<ScriptedMatch>("Scripted Match");
            match->opponentName = options.opponent;
            match->road = options.road;
        } else if (window) {
            play = start.operator()<WindowPlay>("Play");
            play->clickThrough = options.clickThrough;
            play->road = options.road;
        }
    });
    platform::SceneManager::LoadScene(0);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Frames follow the target frame rate in real time (the thread sleeps between them; with a
    // window, presenting also waits for the display's refresh); game time advances by the frame
    // length and the engine runs its fixed steps of 0.02 s inside.
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (long frame = 0; !gStop && (options.frames == 0 || frame < options.frames); ++frame) {
        if (window && window->QuitRequested()) break;
        if (match.Get() && match.Get()->Finished()) break;
        int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
        double dt = 1.0 / fps;
        engine.Tick(dt);
        // Sound from SDL2_mixer: on the device in a window, into nothing (in time) without one.
        // Opened once the first frame is drawn, which needs no sound (finding no device can take
        // long). A device that does not open leaves the game silent, never stopped.
        if (frame == 0) {
            platform::AudioOptions audioOptions;
            audioOptions.clipDir = options.dataDir / "sounds";
            if (options.headless) audioOptions.driver = "dummy";
            if (auto mixer = platform::AudioSystem::OpenMixer(engine, audioOptions); !mixer)
                platform::Log::Warning("no sound: ", mixer.ErrorMessage(),
                                       "; the game plays silently");
        }
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;  // fell behind: do not rush to catch up
        }
    }
    // A picture that was asked for and not kept fails the run, with the reason.
    bool screenshotMissing = false;
    if (!options.screenshot.empty()) {
        std::string reason;
        if (!window) {
            reason = options.screenshot.string() + " is not written: there is no window";
        } else if (auto saved = window->SavePng(options.screenshot); !saved) {
            reason = saved.ErrorMessage();
        } else {
            platform::Log::Info("screenshot: ", options.screenshot.string());
        }
        if (!reason.empty()) {
            std::fprintf(stderr, "arena-client: no screenshot: %s\n", reason.c_str());
            screenshotMissing = true;
        }
    }
    if (window)
        platform::Log::Info("drawing: ", window->Stats().MeanMilliseconds(),
                            " ms a frame on average over ", window->Stats().frames, " frames");
    platform::Log::Info("stopped after ", engine.FrameCount(), " frames");
    if (scripted) {
        if (!match.Get() || !match.Get()->Finished()) {
            std::printf("match: FAILED: stopped before the scripted match was complete\n");
            return 1;
        }
        return screenshotMissing ? 1 : match.Get()->ExitCode();
    }
    // A window whose player never reached the arena says so in its exit code too.
    if (play.Get() && play.Get()->Failed()) return 1;
    return screenshotMissing ? 1 : 0;
}
