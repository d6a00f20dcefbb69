#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

// The pair of objects a window animation switches: the canvas that holds the window and the
// window itself.
struct WindowParam {
    platform::Handle<platform::GameObject> canvas;
    platform::Handle<platform::GameObject> windowObject;

    WindowParam() = default;
    WindowParam(platform::GameObject* canvasObject, platform::GameObject* window)
        : canvas(canvasObject), windowObject(window) {}

    platform::GameObject* Canvas() const { return canvas.Get(); }
    platform::GameObject* Object() const { return windowObject.Get(); }
    void SetObject(platform::GameObject* window) { windowObject = window; }
    void ActiveCanvas(bool active) const {
        if (platform::GameObject* c = canvas.Get()) c->SetActive(active);
    }
    // Every index gives the one window.
    platform::GameObject* GetWindow(int /*index*/) const { return windowObject.Get(); }
};
