/*
 * Two engines and one loopback server run on a single game clock that only Tick advances. The
 * constructor loads the content once and starts both engines with it; ConnectBoth then takes each
 * client through scene load and greeting, and CreateRoom gives both a common room. RunUntil and
 * RunPaced drive everything through Tick: the first is bounded by real time, the second by game
 * time. Work on one client's singletons goes through In, so that they resolve to that client.
 */
#include "tests/support/MatchClients.h"

#include <algorithm>
#include <chrono>

#include "appearance/OutfitComponent.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/PlayerManager.h"
#include "fighters/StandManager.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "records/UserTechnique.h"

namespace testing_support {

MatchClientsTest::MatchClientsTest() : server(std::make_unique<LoopbackGameServer>()) {
    server->SetClock([this] { return gameTime_; });
    server->OnWelcome([](LoopbackGameServer& s) { s.SendCall(1, "ConectadoComSucesso", {3}); });
    auto loaded = LoadGameContent(SourceDataDir());
    if (!loaded) {
        ADD_FAILURE() << loaded.ErrorMessage();
        return;
    }
    content = loaded.Value();
    Start(a);
    Start(b);
}

MatchClientsTest::~MatchClientsTest() {
    // Content is declared last, so member order alone would release it first. Resetting here ends
    // both engines while the fixture's content and the server they talk to are still there.
    b.engine.reset();
    a.engine.reset();
    server.reset();
}

void MatchClientsTest::Start(Client& client) {
    platform::EngineOptions options;
    options.userDir = client.userDir.Path();
    options.dataDir = SourceDataDir();
    client.engine = std::make_unique<platform::Engine>(options);
    In(client, [&] {
        // Set inside In, so the instance reached is this client's own. It reads the same variable
        // as the server's clock, so the two cannot drift apart.
        platform::GameNetwork::Instance().SetClock([this] { return gameTime_; });
        auto registered = RegisterGameContent(content);
        if (!registered) ADD_FAILURE() << registered.ErrorMessage();
    });
}

void MatchClientsTest::Tick(double dt) {
    // Time moves first, so the server and both clients see the same moment. The second Poll lets
    // what a just sent be served before b's frame; what b sends waits for the next Tick.
    gameTime_ += dt;
    server->Poll();
    a.engine->Tick(dt);
    server->Poll();
    b.engine->Tick(dt);
}

bool MatchClientsTest::RunUntil(const std::function<bool()>& done, double realSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        // The limit is real time, because sockets may need it whatever the game clock says. The
        // condition is tested before the limit, so one that came true during the last wait still
        // succeeds, and one that holds at the start costs no frame.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Tick();
        if (done()) return true;
        server->WaitForIO(1);
    }
    return true;
}

void MatchClientsTest::RunPaced(double seconds, const std::function<void(double)>& each,
                                double dt) {
    double ran = 0;
    // The tolerance keeps a rounding remainder from adding a tiny extra frame. The last step is
    // cut to fit: 0.05 s in frames of 0.02 runs 0.02, 0.02 and 0.01.
    while (ran < seconds - 1e-9) {
        double step = std::min(dt, seconds - ran);
        // What the last frame sent is on the loopback sockets by now; a short wait lets a loaded
        // machine deliver it, and the clocks wait with the game.
        server->WaitForIO(1);
        if (each) each(step);
        Tick(step);
        ran += step;
    }
}

void MatchClientsTest::Connect(Client& client) {
    int before = server->ClientCount();
    // The connection keeps its success callback, so it holds its own flag.
    auto greeted = std::make_shared<bool>(false);
    In(client, [&] {
        platform::SceneManager::LoadScene("Main");
        client.engine->Tick();
        client.hub = StaticComponents::instance.Get();
        client.networkClient = client.hub ? client.hub->networkClient : nullptr;
        // A failed assertion leaves only this lambda; greeted then stays false, and the wait below
        // times out and ends the method.
        ASSERT_NE(client.networkClient, nullptr);
        client.networkClient->Connect(
            LoopbackGameServer::kAddress, server->Port(), [greeted] { *greeted = true; }, nullptr);
    });
    ASSERT_TRUE(RunUntil([&] { return *greeted; }));
    ASSERT_EQ(server->ClientCount(), before + 1);
    // Clients connect one at a time, so the count before the connection is the new client's
    // number: 0 for the first, 1 for the second.
    client.number = before;
}

void MatchClientsTest::MakeArenas() {
    for (Client* client : {&a, &b})
        In(*client, [] {
            platform::GameObject* arena = platform::GameObject::Create("Gameplay Components");
            auto* registry = arena->AddComponent<GameplayComponents>();
            registry->PlayerManager = arena->AddComponent<PlayerManager>();
            registry->Update = arena->AddComponent<ControllerUpdate>();
            platform::GameObject::Create("Stand Manager")->AddComponent<StandManager>();
            platform::GameObject::Create("Simple Outfit Component Pooling")
                ->AddComponent<SimpleOutfitComponentPooling>();
        });
}

void MatchClientsTest::CreateRoom(uint32_t view) {
    server->CreateForAll(view, LoopbackGameServer::kNoClient, "Room", {42});
    ASSERT_TRUE(RunUntil([&] { return RoomOf(a) && RoomOf(b); }));
}

Room* MatchClientsTest::RoomOf(Client& client) {
    // Null until this client has a room, which is what CreateRoom polls for.
    return In(client, [] { return Room::instance.Get(); });
}

void MatchClientsTest::ConnectBoth() {
    Connect(a);
    Connect(b);
}

}  // namespace testing_support
