#include "tests/support/GameTest.h"

#include "platform/engine/Engine.h"

namespace testing_support {

GameTest::GameTest() {
    auto loaded = LoadGameContent(SourceDataDir());
    if (!loaded) {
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

}  // namespace testing_support
