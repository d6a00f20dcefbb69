#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "ui/UiEnums.h"

namespace platform {
class GameObject;
}
class WindowAnimation;
struct WindowParam;

// The scene's registry of window animations by kind, and of the canvases popups are made under.
// Every popup uses the `Generic` entry, so popups share one animator: a new open or close of any
// popup drops the pending callback of the one before.
class MenuAnimation : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Menu Animation";

    struct Animation {
        MenuAnimationWindow type = MenuAnimationWindow::Generic;
        platform::Handle<WindowAnimation> motor;
    };
    struct Roots {
        MenuAnimationWindow type = MenuAnimationWindow::Generic;
        platform::Handle<platform::GameObject> root;
    };

    std::vector<Animation> windows;
    std::vector<Roots> roots;

    // As everywhere in the game, `instance` is the cache (read it, it never searches) and
    // `Instance()` the accessor that fills it. The cached registry; none until `Instance()` finds
    // or makes one.
    static platform::EngineHandle<MenuAnimation> instance;
    // The scene's registry, searched for when the cache is empty (or its object is gone); a scene
    // without one gets one made from the template "Menu Animation".
    static MenuAnimation* Instance();

    void Open(MenuAnimationWindow type, const WindowParam& param, std::function<void()> onEvent);
    void Close(MenuAnimationWindow type, const WindowParam& param, std::function<void()> onEvent);
    // The first entry of that kind, else the first entry; none (logged) for an empty list.
    const Animation* GetAnimation(MenuAnimationWindow type) const;
    const Roots* GetRoot(MenuAnimationWindow type) const;
};
