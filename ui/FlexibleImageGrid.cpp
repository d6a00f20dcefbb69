/*
 * Shows captioned images in a grid with a fixed number of columns, reusing images that are not
 * enabled before making more from the template. Configure sets the column layout, fills and styles
 * one image per entry, and applies a cell size override last. Clear resets the images and keeps
 * them pooled for the next request.
 */
#include "ui/FlexibleImageGrid.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void FlexibleImage::Configure(const FlexibleImageData& data) {
    if (platform::Image* icon = icon_image.Get()) {
        icon->sprite = data.Icon;
        // The picture gets this fixed size whatever the grid's cell size is.
        if (platform::RectTransform* rect = icon->Rect()) rect->sizeDelta = {205, 60};
    }
    if (platform::Text* caption = tittle_text.Get()) caption->text = data.Tittle;
    Show();
}

void FlexibleImage::ConfigureText(const ::TextSettings& style) {
    platform::Text* caption = tittle_text.Get();
    if (!caption) return;
    caption->alignment = style.Alignment();
    caption->fontSize = style.Size();
    caption->color = style.Color();
}

// Empties the caption only; the sprite stays until the next Configure replaces it.
void FlexibleImage::Clear() {
    if (platform::Text* caption = tittle_text.Get()) caption->text.clear();
}

// Null means the template, the grid layout or the image component is missing; each case is logged.
FlexibleImage* FlexibleImageGrid::FreeImage() {
    for (auto& handle : elementData)
        if (FlexibleImage* image = handle.Get(); image && !image->Enabled()) return image;
    const platform::Template* source = platform::Resources::Load(template_.name);
    platform::GridLayoutGroup* grid = gridComponent.Get();
    if (!source || !grid) {
        platform::Log::Error("FlexibleImageGrid: ", source ? "no grid layout" : "template null");
        return nullptr;
    }
    platform::GameObject* copy = platform::GameObject::Instantiate(*source, grid->transform);
    auto* image = copy->GetComponent<FlexibleImage>();
    if (!image) {
        platform::Log::Error("FlexibleImageGrid: template '", template_.name,
                             "' has no FlexibleImage");
        platform::GameObject::Destroy(copy);
        return nullptr;
    }
    elementData.emplace_back(image);
    return image;
}

void FlexibleImageGrid::Configure(const FlexibleImageGridSettings& data) {
    if (platform::GridLayoutGroup* grid = gridComponent.Get()) {
        // Only the width comes from the request: a width of 100 on an 80 by 50 cell gives 100 by
        // 50.
        grid->cellSize = {data.Width(), grid->cellSize.y};
        grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = data.CellCount();
    }
    for (const FlexibleImageData& entry : data.Data) {
        FlexibleImage* image = FreeImage();
        if (!image) break;
        image->Configure(entry);
        image->ConfigureText(data.TextSettings());
    }
    // One nonzero component is enough to replace both, so an override of (120, 0) also sets the
    // height to 0.
    if (data.OverrideCellSize != platform::Vector2{}) {
        if (platform::GridLayoutGroup* grid = gridComponent.Get())
            grid->cellSize = data.OverrideCellSize;
    }
    Show();
}

void FlexibleImageGrid::Clear() {
    for (auto& handle : elementData)
        if (FlexibleImage* image = handle.Get()) image->Reset();
}
