/*
 * Passes scene registration, loading and queries on to the running engine, which holds the scenes.
 * Loading by name first turns the name into a build index, then makes the same request as loading
 * by index.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace platform {

int SceneManager::RegisterScene(std::string name, Builder builder) {
    return Engine::Require().RegisterScene(std::move(name), std::move(builder));
}

bool SceneManager::LoadScene(std::string_view name) {
    Engine& engine = Engine::Require();
    int index = engine.FindScene(name);
    // A negative index means no scene has that name; nothing is requested, so the active scene
    // stays.
    if (index < 0) {
        Log::Error("scene '", name, "' is not in the build");
        return false;
    }
    return engine.RequestSceneLoad(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    return Engine::Require().RequestSceneLoad(buildIndex);
}
const Scene& SceneManager::GetActiveScene() {
    return Engine::Require().ActiveScene();
}
int SceneManager::SceneCountInBuildSettings() {
    return Engine::Require().SceneCount();
}
Event<const Scene&>& SceneManager::SceneLoaded() {
    return Engine::Require().SceneLoaded();
}

}  // namespace platform
