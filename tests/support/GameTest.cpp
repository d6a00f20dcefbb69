/*
 * Registers the sample content for each test and offers the steps to load a scene and connect to a
 * loopback server, ticking the engine until they take effect.
 */
#include "tests/support/GameTest.h"

#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "platform/engine/Engine.h"
#include "records/UserTechnique.h"
#include "tests/support/LoopbackGameServer.h"

namespace testing_support {

GameTest::GameTest() {
    auto loaded = LoadGameContent(SourceDataDir());
    if (!loaded) {
        // A constructor cannot use a fatal assertion, so the failure is recorded and `content`
        // stays null.
        ADD_FAILURE() << loaded.ErrorMessage();
        return;
    }
    content = loaded.Value();
    auto registered = RegisterGameContent(content);
    if (!registered) ADD_FAILURE() << registered.ErrorMessage();
}

void GameTest::LoadScene(const char* name) {
    platform::SceneManager::LoadScene(name);
    engine().Tick();
}

LoopbackGameServer* GameTest::AddGameServer() {
    auto* server = engine().AddSystem<LoopbackGameServer>();
    server->OnWelcome([](LoopbackGameServer& s) { s.SendCall(1, "ConectadoComSucesso", {3}); });
    return server;
}

bool GameTest::ConnectHub(int port, double step) {
    NetworkClient* client =
        StaticComponents::instance ? StaticComponents::instance->networkClient : nullptr;
    if (!client) return false;
    // Both callbacks raise it, so a refused connection ends the wait early; IsConnected then tells
    // the two outcomes apart.
    int done = 0;
    client->Connect(
        LoopbackGameServer::kAddress, port, [&] { ++done; }, [&] { ++done; });
    return engine().RunUntil([&] { return done > 0; }, 5.0, step) && client->IsConnected();
}

}  // namespace testing_support
