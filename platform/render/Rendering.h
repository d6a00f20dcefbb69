#pragma once

// Room render: animators over authored controllers, sprite and line renderers, orthographic
// cameras. Game code only sets their state; without a window the state is kept for tests, and a
// window backend draws the live renderers in the order RenderersInDrawOrder gives.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/AnimatorControllerData.h"

namespace platform {

class Camera;
class Renderer;

// The engine's registry of renderers and cameras, with the authored sorting layers and animator
// controllers.
class Rendering : public System {
public:
    // The running engine's.
    static Rendering& Get();

    void SetContent(const RenderContent& content);
    const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
    // Drawing position of a sorting layer; -1 for a name that is not authored.
    int SortingLayerIndex(std::string_view name) const;
    // None for a name without a controller.
    std::shared_ptr<const AnimatorControllerAsset> FindController(std::string_view name) const;

    // The renderers that draw now (object active, renderer enabled), back to front: by sorting
    // layer, then order in layer, then creation. Fills `out`, reusing its storage.
    void RenderersInDrawOrder(std::vector<Renderer*>& out);
    // The first active, enabled camera tagged "MainCamera", or none.
    Camera* MainCamera();

private:
    friend class Renderer;
    friend class Camera;
    void Add(Renderer* renderer);
    void Add(Camera* camera);

    std::vector<std::string> sortingLayers_{"Default"};
    AnimatorControllerLibrary controllers_;
    std::vector<Handle<Renderer>> renderers_;
    std::vector<Handle<Camera>> cameras_;
    struct DrawKey {
        int layer;
        int order;
        size_t created;
        Renderer* renderer;
    };
    std::vector<DrawKey> drawKeys_;
};

}  // namespace platform
