#include "tests/support/MatchClients.h"

#include <chrono>

#include "core/StaticComponents.h"
#include "match/NetworkClient.h"
#include "platform/engine/SceneManager.h"

namespace testing_support {

MatchClientsTest::MatchClientsTest() : server(std::make_unique<LoopbackGameServer>()) {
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
        auto registered = RegisterGameContent(content);
        if (!registered) ADD_FAILURE() << registered.ErrorMessage();
    });
}

void MatchClientsTest::Tick(double dt) {
    server->Poll();
    a.engine->Tick(dt);
    server->Poll();
    b.engine->Tick(dt);
}

bool MatchClientsTest::RunUntil(const std::function<bool()>& done, double realSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Tick();
        if (done()) return true;
        server->WaitForIO(1);
    }
    return true;
}

void MatchClientsTest::RunPaced(double seconds, const std::function<void(double)>& each,
                                double dt) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (each) each(dt);
        Tick(dt);
        auto due = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>((i + 1) * dt));
        while (Clock::now() < due) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
            server->WaitForIO(static_cast<int>(std::max<int64_t>(1, left.count())));
            server->Poll();
        }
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
        ASSERT_NE(client.networkClient, nullptr);
        client.networkClient->Connect(
            LoopbackGameServer::kAddress, server->Port(), [greeted] { *greeted = true; }, nullptr);
    });
    ASSERT_TRUE(RunUntil([&] { return *greeted; }));
    ASSERT_EQ(server->ClientCount(), before + 1);
    client.number = before;
}

void MatchClientsTest::ConnectBoth() {
    Connect(a);
    Connect(b);
}

}  // namespace testing_support
