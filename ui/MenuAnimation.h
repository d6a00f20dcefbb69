#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "ui/UiEnums.h"
#include "ui/WindowParam.h"

namespace platform {
class GameObject;
}
class WindowAnimation;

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

    // The popup pattern: through the scene's registry with the kind `Generic`, or (a scene without
    // one, logged by Instance) switched at once.
    static void OpenPopup(const WindowParam& param, std::function<void()> onEvent);
    static void ClosePopup(const WindowParam& param, std::function<void()> onEvent);
    // The canvas object popups are made under (the `Generic` root), made with the registry when
    // the scene has none; none when it cannot be made.
    static platform::GameObject* PopupRoot();
    // A popup of class T: the first one under the popup root, else one made there from its
    // template (whose window object is paired with that root). Screens may hold popups of their
    // own elsewhere; those are never the shared one.
    template <class T>
    static T* FindOrMakePopup(const char* templateName) {
        platform::GameObject* root = PopupRoot();
        if (!root) return nullptr;
        auto found = root->GetComponentsInChildren<T>(true);
        if (!found.empty()) return found.front();
        platform::GameObject* made = MakePopup(templateName, root);
        T* popup = made ? made->GetComponent<T>() : nullptr;
        if (made && !popup) {
            platform::Log::Error("template '", templateName, "' makes no popup of its kind");
            platform::GameObject::Destroy(made);
        }
        if (popup) popup->animationParam.canvas = root;
        return popup;
    }

    void Open(MenuAnimationWindow type, const WindowParam& param, std::function<void()> onEvent);
    void Close(MenuAnimationWindow type, const WindowParam& param, std::function<void()> onEvent);
    // The first entry of that kind, else the first entry; none (logged) for an empty list.
    const Animation* GetAnimation(MenuAnimationWindow type) const;
    const Roots* GetRoot(MenuAnimationWindow type) const;

private:
    static platform::GameObject* MakePopup(const char* templateName, platform::GameObject* root);
};
