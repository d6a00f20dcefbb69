/*
 * Keeps the running engine's lists of renderers and cameras and answers from them what to draw, in
 * which order and through which camera. The base constructors enter each object as a handle, and
 * the two query methods drop handles of destroyed objects before they use the rest. Layer names
 * are looked up at each query, so content set after the renderers exist still takes effect. The
 * camera conversions all pass through viewport space, which keeps the world-to-screen and
 * screen-to-world directions inverse to each other.
 */
#include "platform/render/Rendering.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"

namespace platform {

Rendering& Rendering::Get() {
    return *Engine::Require().GetOrAddSystem<Rendering>();
}

void Rendering::Add(Renderer* renderer) {
    renderers_.emplace_back(renderer);
}

void Rendering::Add(Camera* camera) {
    cameras_.emplace_back(camera);
}

void Rendering::SetContent(const RenderContent& content) {
    sortingLayers_ = content.sortingLayers;
    controllers_ = content.animatorControllers;
}

// A linear search in drawing order: a name listed twice gets its first position.
int Rendering::SortingLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorControllerAsset> Rendering::FindController(
    std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

void Rendering::RenderersInDrawOrder(std::vector<Renderer*>& out) {
    out.clear();
    // Destroyed renderers leave the registry here; the survivors keep their creation order.
    std::erase_if(renderers_, [](const Handle<Renderer>& h) { return !h; });
    // When "Default" is not authored either, the -1 becomes 0, so unknown names fall into the
    // rearmost layer.
    const int defaultLayer = std::max(0, SortingLayerIndex("Default"));
    drawKeys_.clear();
    for (size_t i = 0; i < renderers_.size(); ++i) {
        // Needs no null check, because the erase above left only live handles.
        Renderer* r = renderers_[i].Get();
        if (!r->IsVisible()) continue;
        int layer = SortingLayerIndex(r->SortingLayerName());
        // The layer outweighs the order: with layers {"Default", "Front"}, a "Front" renderer of
        // order -5 has layer 1 and is drawn after a "Default" one of order 100. The index `i`
        // shifts when dead handles go, so it only ranks renderers within this call.
        drawKeys_.push_back({layer < 0 ? defaultLayer : layer, r->sortingOrder, i, r});
    }
    // Creation order breaks ties, so a plain sort is stable and allocates nothing once warm.
    std::sort(drawKeys_.begin(), drawKeys_.end(), [](const DrawKey& a, const DrawKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    });
    for (const DrawKey& key : drawKeys_) out.push_back(key.renderer);
}

Camera* Rendering::MainCamera() {
    // Dead handles must go first, since the loop dereferences each one. Among several matching
    // cameras the earliest created wins.
    std::erase_if(cameras_, [](const Handle<Camera>& h) { return !h; });
    for (const auto& handle : cameras_)
        if (handle->IsActiveAndEnabled() && handle->gameObject->CompareTag("MainCamera"))
            return handle.Get();
    return nullptr;
}

// ---- renderers ----------------------------------------------------------------------------------

Renderer::Renderer() {
    // Runs before the derived part is constructed, so Add may only store the handle and must not
    // call into the renderer. It also means that a renderer can be created only while an engine
    // exists.
    Rendering::Get().Add(this);
}

void Renderer::SetSortingLayerName(std::string name) {
    if (Rendering::Get().SortingLayerIndex(name) < 0)
        Log::Warning("sorting layer '", name, "' is not authored; drawn in \"Default\"");
    // An unknown name is kept rather than replaced, so it starts to count once content that lists
    // it is set.
    sortingLayerName_ = std::move(name);
}

int Renderer::SortingLayerIndex() const {
    const Rendering& rendering = Rendering::Get();
    int index = rendering.SortingLayerIndex(sortingLayerName_);
    // Stays -1 when "Default" is not among the layers.
    if (index < 0) index = rendering.SortingLayerIndex("Default");
    return index;
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line; shrinking drops points from the end, and growing keeps
    // the existing ones.
    positions_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("line point ", index, " is outside its ", PositionCount(), " points");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Outside the points the result is a default vector, without the warning that SetPosition
    // logs.
    if (index < 0 || index >= PositionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

// ---- camera -------------------------------------------------------------------------------------

Camera::Camera() {
    Rendering::Get().Add(this);
}

Camera* Camera::main() {
    return Rendering::Get().MainCamera();
}

int Camera::PixelWidth() const {
    return Screen::Width();
}

int Camera::PixelHeight() const {
    return Screen::Height();
}

float Camera::Aspect() const {
    // Both sides are converted before dividing, as an integer division would turn 1600 by 900 into
    // 1.
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 eye = transform->Position();
    float halfHeight = orthographicSize;
    float halfWidth = orthographicSize * Aspect();
    // With size 5 and aspect 2 the view is 20 units wide; for an eye at x 3, world x 8 gives 5 /
    // 20 + 0.5 = 0.75. On a screen 1600 pixels wide that is pixel 1200.
    return {(world.x - eye.x) / (2 * halfWidth) + 0.5f, (world.y - eye.y) / (2 * halfHeight) + 0.5f,
            world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 eye = transform->Position();
    float halfHeight = orthographicSize;
    float halfWidth = orthographicSize * Aspect();
    // Undoes WorldToViewportPoint step by step: 0.75 in the same view gives 3 + 0.25 * 20 = 8.
    return {eye.x + (viewport.x - 0.5f) * 2 * halfWidth,
            eye.y + (viewport.y - 0.5f) * 2 * halfHeight, eye.z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth()),
                                 screen.y / static_cast<float>(PixelHeight()), screen.z});
}

}  // namespace platform
