#pragma once

#include <memory>

#include "game/Content.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

class LoopbackGameServer;

// An engine with the shipped sample data registered (templates and scenes), nothing loaded yet.
class GameTest : public EngineTest {
protected:
    GameTest();
    // Loads a scene by name and runs the frame in which the load completes.
    void LoadScene(const char* name);
    // A loopback game server in this engine that greets each client it welcomes as the game
    // server does ("ConectadoComSucesso").
    LoopbackGameServer* AddGameServer();
    // Connects the hub's game-server connection to a loopback server on `port` and runs until the
    // outcome, in ticks of `step` seconds; true when connected.
    bool ConnectHub(int port, double step = platform::Engine::kDefaultFrameTime);
    std::shared_ptr<const GameContent> content;
};

}  // namespace testing_support
