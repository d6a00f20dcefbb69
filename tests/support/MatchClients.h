#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/Content.h"
#include "platform/engine/Engine.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/TestEngine.h"

class NetworkClient;
class Room;
class StaticComponents;

namespace testing_support {

// Two game clients in one process against the loopback game server: each client is a headless
// engine with the shipped data and its own settings folder. The loop ticks the server and both
// engines in lockstep; calls into one client from the test go through In(client, ...), which
// makes its engine the running one.
class MatchClientsTest : public ::testing::Test {
protected:
    struct Client {
        TempDir userDir;
        std::unique_ptr<platform::Engine> engine;
        StaticComponents* hub = nullptr;
        NetworkClient* networkClient = nullptr;
        int number = -1;  // the server's number of this client, in welcome order
    };

    MatchClientsTest();
    ~MatchClientsTest() override;

    template <class F>
    decltype(auto) In(Client& client, F&& f) {
        platform::Engine::Scope scope(*client.engine);
        return f();
    }

    // One frame of `dt` on both clients, after the server has been serviced.
    void Tick(double dt = platform::Engine::kDefaultFrameTime);
    // Frames until `done` holds, waiting on the sockets between them, within `realSeconds`.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 5.0);
    // `seconds` of game time in frames of `dt`. The clients' network clocks and the server's run
    // on the same game time, so what the network measures (state rate, server time) follows the
    // frames, however slow the machine. `each` runs before every frame with the frame's time.
    void RunPaced(double seconds, const std::function<void(double dt)>& each = {},
                  double dt = platform::Engine::kDefaultFrameTime);
    // Loads the menu scene on both, connects each to the server and waits for the greeting.
    void ConnectBoth();
    // The arena registry on each client, with its fighter registry and update scheduler (what the
    // arena scene's set-up provides).
    void MakeArenas();
    // The server creates the match room (view `view`, room id 42) for both; waits until both have
    // it as their room.
    void CreateRoom(uint32_t view = 1000);
    Room* RoomOf(Client& client);

    std::unique_ptr<LoopbackGameServer> server;
    Client a;
    Client b;
    std::shared_ptr<const GameContent> content;

private:
    void Start(Client& client);
    // The game time of both clients and the server, in seconds.
    double gameTime_ = 0;
    void Connect(Client& client);
};

}  // namespace testing_support
