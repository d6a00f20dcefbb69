#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace platform {

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// Scenes by name or build index. A load replaces every object that is not kept and completes at
// the start of the next frame: the scene's builder makes its objects, their creation callbacks
// run, then `sceneLoaded` is raised, and their start callbacks follow before the first frame.
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registers a scene; its build index is the order of registration.
    static int RegisterScene(std::string name, Builder builder);
    // False (and a logged error) when no such scene is registered.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    static const Scene& GetActiveScene();
    static int SceneCountInBuildSettings();
    static Event<const Scene&>& SceneLoaded();
};

}  // namespace platform
