#pragma once

#include <memory>

#include "game/Content.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

// An engine with the shipped sample data registered (templates and scenes), nothing loaded yet.
class GameTest : public EngineTest {
protected:
    GameTest();
    // Loads a scene by name and runs the frame in which the load completes.
    void LoadScene(const char* name);
    // Connects the hub's game-server connection to a loopback server on `port` and runs until the
    // outcome; true when connected.
    bool ConnectHub(int port);
    std::shared_ptr<const GameContent> content;
};

}  // namespace testing_support
