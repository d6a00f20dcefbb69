/*
 * Supplies the pooling and sizing steps a dialog is assembled from. Elements come from the theme:
 * a type name is looked up in the settings, its template is copied under the scroll content, and
 * the copy joins the pool. Sizing runs from widths to heights, because element heights are only
 * meaningful once the scroll area has its width and has been laid out. A missing widget makes a
 * step do nothing or return zero.
 */
#include "ui/BaseFlexibleWindow.h"

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "records/FlexibleWindowSettings.h"
#include "ui/FlexibleWindowUI.h"
#include "ui/UiEnums.h"

using platform::Log;
using platform::RectTransform;

const FlexibleWindowSettings& BaseFlexibleWindow::CurrentSettings() {
    if (StaticComponents* hub = StaticComponents::Instance(); hub && hub->Orvane())
        return hub->Orvane()->FlexibleWindowSettings();
    // Built once and kept for the whole run, so the returned reference stays valid when there is
    // no master configuration.
    static const FlexibleWindowSettings fallback;
    return fallback;
}

RectTransform* BaseFlexibleWindow::Body() const {
    FlexibleWindowUI* ui = _ui.Get();
    platform::Image* body = ui ? ui->Background() : nullptr;
    return body ? body->Rect() : nullptr;
}

RectTransform* BaseFlexibleWindow::ScrollArea() const {
    FlexibleWindowUI* ui = _ui.Get();
    return ui ? ui->ScrollProperty().Rect() : nullptr;
}

RectTransform* BaseFlexibleWindow::Content() const {
    FlexibleWindowUI* ui = _ui.Get();
    platform::ScrollRect* scroll = ui ? ui->ScrollProperty().ScrollRect() : nullptr;
    return scroll ? scroll->content.Get() : nullptr;
}

void BaseFlexibleWindow::ConfigureTittle(const std::string& tittle) {
    if (FlexibleWindowUI* ui = _ui.Get()) ui->ConfigureTittle(tittle);
}

void BaseFlexibleWindow::ClearFlexibleData() {
    // Handles whose element is gone stay in the list and are skipped.
    for (auto& handle : IFlexibleData)
        if (BaseFlexibleElement* element = handle.Get()) element->Reset();
}

const platform::Template* BaseFlexibleWindow::FindPrefab(std::string_view type) const {
    for (const FlexiblePrefab& entry : Settings().flexiblePrefabs) {
        // The first entry with the type decides: if its template fails to load, later entries of
        // the same type are not tried. A type without an entry gives null without a log here.
        if (entry.type != type) continue;
        const platform::Template* found = platform::Resources::Load(entry.prefab.name);
        if (!found)
            Log::Error("the dialog theme names the template '", entry.prefab.name,
                       "', which does not exist");
        return found;
    }
    return nullptr;
}

BaseFlexibleElement* BaseFlexibleWindow::Instantiate(const platform::Template* prefab,
                                                     const std::type_info& type,
                                                     const char* typeName) {
    RectTransform* content = Content();
    if (!prefab || !content) {
        Log::Error("the dialog cannot make a ", typeName, ": ",
                   prefab ? "it has no content area" : "the theme has no template for it");
        return nullptr;
    }
    platform::GameObject* copy = platform::GameObject::Instantiate(*prefab, content->transform);
    for (const auto& part : copy->Behaviours()) {
        auto* element = dynamic_cast<BaseFlexibleElement*>(part.get());
        // The exact class is required, so a template that carries a subclass is refused.
        // CreateObject's static_cast relies on this check.
        if (element && typeid(*element) == type) {
            IFlexibleData.emplace_back(element);
            return element;
        }
    }
    Log::Error("the dialog theme's template '", prefab->Name(), "' makes no ", typeName);
    // A copy without the wanted element would otherwise stay in the content as a stray child
    // outside the pool.
    platform::GameObject::Destroy(copy);
    return nullptr;
}

// Only records the offset; the body moves at the next Centralize. The flag is set even for a zero
// offset, so a chosen zero can be told from the default.
void BaseFlexibleWindow::SetBackgroundOffset(platform::Vector2 offset) {
    backgroundOffset = offset;
    isBackgroundOffsetModified = true;
}

void BaseFlexibleWindow::Position(platform::Vector2 targetPos) {
    if (RectTransform* body = Body()) body->SetLocalPosition(targetPos);
}

// Assumes the body's pivot is on its top edge, as the dialog template sets it. With height 60 and
// no offset the pivot goes to y 30 and the body spans 30 to -30. Run it again after a height
// change.
void BaseFlexibleWindow::Centralize() {
    if (RectTransform* body = Body())
        body->SetLocalPosition({backgroundOffset.x, backgroundOffset.y + body->Height() / 2});
}

void BaseFlexibleWindow::CentralizeScroll() {
    RectTransform* body = Body();
    RectTransform* scroll = ScrollArea();
    if (!body || !scroll) return;
    float scrollHeight = scroll->Height();
    float bodyHeight = body->Height();
    // The scroll height cancels out and leaves half the body height: scroll 100 and body 160 give
    // -(50 + 30) = -80, halfway down from the body's top pivot, before the theme's offset is
    // added.
    scroll->SetLocalPosition(
        platform::Vector2{0, -(scrollHeight / 2 + (bodyHeight - scrollHeight) / 2)} +
        Settings().scrollOffset);
}

// The spacing is counted after the last element too: heights 20 and 30 with spacing 2 give 54.
// Free elements in the pool add nothing. Rectangles are read as they stand, so the layout has to
// be rebuilt first.
float BaseFlexibleWindow::CalculeHeight() const {
    float spacing = 0;
    if (RectTransform* content = Content())
        if (auto* layout = content->GetComponent<platform::VerticalLayoutGroup>())
            spacing = layout->spacing;
    float height = 0;
    for (const auto& handle : IFlexibleData) {
        BaseFlexibleElement* element = handle.Get();
        if (!element || !element->Enabled()) continue;
        if (RectTransform* rect = element->RectTransform()) height += rect->Height() + spacing;
    }
    return height;
}

// The order matters: the scroll width is taken from the body's new width, and the rebuild then
// lays the elements out at that width.
void BaseFlexibleWindow::ConfigureWidth(float backgroundWidth, float contentOffset) {
    ConfigureBackgroundWidth(backgroundWidth);
    ConfigureScrollWidth(contentOffset);
    ForceRebuildScroll();
}

void BaseFlexibleWindow::ConfigureBackgroundWidth(float width) {
    if (RectTransform* body = Body())
        body->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, width);
}

void BaseFlexibleWindow::ConfigureScrollWidth(float offset) {
    RectTransform* body = Body();
    RectTransform* scroll = ScrollArea();
    if (!body || !scroll) return;
    // The offset is the total margin, not one side's: body 275 and offset 15 give 260. The height
    // is collapsed to 0 until ConfigureScrollHeight sets it.
    scroll->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, body->Width() - offset);
    scroll->SetSizeWithCurrentAnchors(platform::Axis::Vertical, 0);
}

// The body goes first because the scroll height is the body's height less the offset.
void BaseFlexibleWindow::ConfigureHeight(float backgroundHeight, float contentOffset) {
    ConfigureBackgroundHeight(backgroundHeight);
    ConfigureScrollHeight(contentOffset);
}

void BaseFlexibleWindow::ConfigureBackgroundHeight(float height) {
    if (RectTransform* body = Body())
        body->SetSizeWithCurrentAnchors(platform::Axis::Vertical, height);
}

void BaseFlexibleWindow::ConfigureScrollHeight(float offset) {
    RectTransform* body = Body();
    RectTransform* scroll = ScrollArea();
    if (body && scroll)
        scroll->SetSizeWithCurrentAnchors(platform::Axis::Vertical, body->Height() - offset);
}

void BaseFlexibleWindow::ForceRebuildScroll() {
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(ScrollArea());
}

// Measures the content inside the scroll area, not the visible area itself.
float BaseFlexibleWindow::ScrollWidth() const {
    RectTransform* content = Content();
    return content ? content->Width() : 0;
}

float BaseFlexibleWindow::ScrollHeight() const {
    RectTransform* content = Content();
    return content ? content->Height() : 0;
}

void BaseFlexibleWindow::OverrideAnchor(UIAligment anchorPos) {
    RectTransform* body = Body();
    if (!body) return;
    // Any other alignment falls back to {0, 0}, the lower left corner. Both anchors get the same
    // point, so the body keeps its own size instead of stretching with its parent.
    platform::Vector2 anchor = anchorPos == UIAligment::UpperLeft    ? UpperLeft()
                               : anchorPos == UIAligment::UpperRight ? UpperRight()
                                                                     : platform::Vector2{0, 0};
    body->SetAnchors(anchor, anchor);
}
