/*
 * Sends a window's open or close to the motor listed for its kind, and switches the window
 * directly when no registry or motor can be had. The static popup calls first obtain the registry
 * through Instance(), which fills the shared cache, then use the same Open and Close as other
 * windows with the kind `Generic`. On both paths the callback is handed on: to the motor, or to
 * SwitchAtOnce, which runs it before returning.
 */
#include "ui/MenuAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowParam.h"

using platform::GameObject;
using platform::Log;

platform::EngineHandle<MenuAnimation> MenuAnimation::instance;

MenuAnimation* MenuAnimation::Instance() {
    if (instance) return instance.Get();
    instance = GameObject::FindObjectOfType<MenuAnimation>(true);
    if (instance) return instance.Get();
    const platform::Template* source = platform::Resources::Load(kTemplateName);
    if (!source) {
        Log::Error("template '", kTemplateName, "' is missing; windows cannot animate");
        return nullptr;
    }
    GameObject* object = GameObject::Instantiate(*source);
    instance = object->GetComponent<MenuAnimation>();
    if (!instance) Log::Error("template '", kTemplateName, "' has no MenuAnimation");
    return instance.Get();
}

namespace {

// A kind without an entry falls back to the front one: with entries for kinds A and B, asking for
// C yields A. The result points into the vector, so it must not be kept across a change to that
// list.
template <class Entry>
const Entry* Pick(const std::vector<Entry>& entries, MenuAnimationWindow type, const char* list) {
    for (const Entry& entry : entries)
        if (entry.type == type) return &entry;
    if (entries.empty()) {
        Log::Error("MenuAnimation: the list of ", list, " is empty");
        return nullptr;
    }
    return &entries.front();
}

// Without an animator a window is still switched, at once.
void SwitchAtOnce(const WindowParam& param, bool open, const std::function<void()>& onEvent) {
    // The object is activated before its canvas and deactivated after it, so closing undoes
    // opening in reverse. A missing window object skips only that step.
    if (open) {
        if (GameObject* window = param.Object()) window->SetActive(true);
        param.ActiveCanvas(true);
    } else {
        param.ActiveCanvas(false);
        if (GameObject* window = param.Object()) window->SetActive(false);
    }
    if (onEvent) onEvent();
}

}  // namespace

const MenuAnimation::Animation* MenuAnimation::GetAnimation(MenuAnimationWindow type) const {
    return Pick(windows, type, "window animations");
}

const MenuAnimation::Roots* MenuAnimation::GetRoot(MenuAnimationWindow type) const {
    return Pick(roots, type, "roots");
}

void MenuAnimation::Open(MenuAnimationWindow type, const WindowParam& param,
                         std::function<void()> onEvent) {
    const Animation* entry = GetAnimation(type);
    // An entry may exist while its motor handle is empty, so both are tested before the motor is
    // used.
    if (!entry || !entry->motor) return SwitchAtOnce(param, true, onEvent);
    entry->motor->ExternalOpen(param, std::move(onEvent));
}

void MenuAnimation::Close(MenuAnimationWindow type, const WindowParam& param,
                          std::function<void()> onEvent) {
    const Animation* entry = GetAnimation(type);
    if (!entry || !entry->motor) return SwitchAtOnce(param, false, onEvent);
    entry->motor->ExternalClose(param, std::move(onEvent));
}

void MenuAnimation::OpenPopup(const WindowParam& param, std::function<void()> onEvent) {
    if (MenuAnimation* registry = Instance())
        return registry->Open(MenuAnimationWindow::Generic, param, std::move(onEvent));
    SwitchAtOnce(param, true, onEvent);
}

void MenuAnimation::ClosePopup(const WindowParam& param, std::function<void()> onEvent) {
    if (MenuAnimation* registry = Instance())
        return registry->Close(MenuAnimationWindow::Generic, param, std::move(onEvent));
    SwitchAtOnce(param, false, onEvent);
}

GameObject* MenuAnimation::PopupRoot() {
    MenuAnimation* registry = Instance();
    // With no `Generic` root listed this yields the first root of any kind, whose own handle may
    // still be empty.
    const Roots* root = registry ? registry->GetRoot(MenuAnimationWindow::Generic) : nullptr;
    return root ? root->root.Get() : nullptr;
}

// `root` must not be null, since its transform is taken unchecked; FindOrMakePopup returns early
// when there is no root.
GameObject* MenuAnimation::MakePopup(const char* templateName, GameObject* root) {
    const platform::Template* source = platform::Resources::Load(templateName);
    if (!source) {
        Log::Error("template '", templateName, "' is missing; the popup cannot be made");
        return nullptr;
    }
    return GameObject::Instantiate(*source, &root->transform);
}
