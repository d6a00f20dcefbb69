/*
 * Sizes, places and fills a shared popup that hosts a scrolling list, with a row of footer buttons
 * below it. The popup forwards size and centring requests to a window controller, which gets its
 * rectangles from the widget holder and leaves the layout alone when they are missing. Positions
 * are computed from current heights, so sizing has to come before centring. Padding and offset
 * overrides stay in force until the popup closes, and footer buttons are kept in a pool for reuse.
 */
#include "ui/DynamicScrollWindow.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/FlexibleWindowSettings.h"
#include "ui/BaseFlexibleWindow.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/MenuAnimation.h"

using platform::GameObject;
using platform::Handle;
using platform::RectTransform;
using platform::Vector2;

namespace {

// Writes just the chosen axes: overriding {10, 20} with {0, 50} for Y gives {10, 50}.
void Apply(Vector2& target, Vector2 value, OverrideVector type) {
    switch (type) {
        case OverrideVector::Both:
            target = value;
            break;
        case OverrideVector::Y:
            target.y = value.y;
            break;
        case OverrideVector::X:
            target.x = value.x;
            break;
    }
}

}  // namespace

// ---- widgets ------------------------------------------------------------------------------------

void DynamicScrollUI::SetTittle(const std::string& tittle) {
    if (platform::Text* text = tittle_text.Get()) text->text = tittle;
}

void DynamicScrollUI::EnableBackButton(bool value) {
    platform::Button* back = backButton.Get();
    if (!back) return;
    back->interactable = value;
    if (back->gameObject->ActiveSelf() != value) back->gameObject->SetActive(value);
}

void DynamicScrollUI::OnClickBackButton() {
    SoundManager::ButtonClick();
    if (OnClickBackButtonEvent) {
        // Runs from a copy because the action may lead to ConfigureBackButton, which replaces the
        // stored function while it would still be executing.
        auto action = OnClickBackButtonEvent;
        action();
    }
}

RectTransform* DynamicScrollUI::TittleRect() const {
    platform::Text* text = tittle_text.Get();
    return text ? text->Rect() : nullptr;
}

float DynamicScrollUI::CanvasHeight() {
    // The root canvas is looked up when the handle is empty and kept for later calls. Without a
    // canvas the height is 0.
    if (!canvasRect) {
        platform::Canvas* canvas = platform::Canvas::Of(gameObject);
        canvasRect = canvas ? canvas->RootCanvas() : nullptr;
    }
    platform::Canvas* canvas = canvasRect.Get();
    if (!canvas) return 0;
    // The popup canvas is sized with the frame's layout; it may have been off until now.
    canvas->UpdateRootRect();
    RectTransform* rect = canvas->Rect();
    return rect ? rect->Height() : 0;
}

// ---- sizing -------------------------------------------------------------------------------------

platform::ScrollRect* ScrollWindowController::Scroll() const {
    DynamicScrollUI* ui = _ui.Get();
    return ui ? ui->Scroll() : nullptr;
}

float ScrollWindowController::CanvasHeight() const {
    DynamicScrollUI* ui = _ui.Get();
    return ui ? ui->CanvasHeight() : 0;
}

RectTransform* ScrollWindowController::BackgroundRect() const {
    DynamicScrollUI* ui = _ui.Get();
    return ui ? ui->BackgroundRect() : nullptr;
}

GameObject* ScrollWindowController::BackgroundObject() const {
    RectTransform* body = BackgroundRect();
    return body ? body->gameObject : nullptr;
}

// A negative width keeps the stored one and applies it again, which is how FitWindow uses it. The
// scroll is narrower than the body by scrollPadding.x: a width of 600 with a padding of 40 gives a
// scroll of 560.
void ScrollWindowController::Configure(float width) {
    if (width >= 0) backgroundWidth = width;
    RectTransform* body = BackgroundRect();
    RectTransform* scroll = _ui ? _ui->ScrollRect() : nullptr;
    if (body) body->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, backgroundWidth);
    if (scroll)
        scroll->SetSizeWithCurrentAnchors(platform::Axis::Horizontal,
                                          backgroundWidth - scrollPadding.x);
}

// The flag is the direction the list scrolls, and the value is the size across it: a vertical list
// gets a width, a horizontal one a height. The size along the list comes from
// UpdateWindowRenderer.
void ScrollWindowController::Configure(float value, bool vertical) {
    if (vertical) return Configure(value);
    if (value >= 0) backgroundHeight = value;
    RectTransform* body = BackgroundRect();
    RectTransform* scroll = _ui ? _ui->ScrollRect() : nullptr;
    if (body) body->SetSizeWithCurrentAnchors(platform::Axis::Vertical, backgroundHeight);
    if (scroll)
        scroll->SetSizeWithCurrentAnchors(platform::Axis::Vertical,
                                          backgroundHeight - scrollPadding.y);
}

// Grows the window along the scrolling axis to fit its content; a missing ScrollRect counts as
// vertical. With a default height of 200, content of 300 and a padding of 20, the body becomes 520
// high and the scroll 300.
void ScrollWindowController::UpdateWindowRenderer(float contentSize) {
    RectTransform* body = BackgroundRect();
    RectTransform* scroll = _ui ? _ui->ScrollRect() : nullptr;
    platform::ScrollRect* view = Scroll();
    if (!body || !scroll) return;
    if (!view || view->vertical) {
        body->SetSizeWithCurrentAnchors(
            platform::Axis::Vertical, defaultBackgroundHeight + contentSize + backgroundPadding.y);
        scroll->SetSizeWithCurrentAnchors(platform::Axis::Vertical, contentSize);
    } else {
        body->SetSizeWithCurrentAnchors(
            platform::Axis::Horizontal,
            backgroundPadding.x + (defaultBackgroundWidth + contentSize));
        scroll->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, contentSize);
    }
    // The layout is rebuilt before centring, so that CentralizeScroll reads settled heights.
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll);
    CentralizeScroll();
}

void ScrollWindowController::CentralizeScroll() {
    RectTransform* body = BackgroundRect();
    RectTransform* scroll = _ui ? _ui->ScrollRect() : nullptr;
    if (!body || !scroll) return;
    float scrollHeight = scroll->Height();
    // The scroll's own height cancels out, leaving half the body's height: a body of 520 and a
    // scroll of 300 give 150 + 110 = 260, so y is -260 before scrollOffset is added.
    scroll->SetLocalPosition(Vector2{0, -(scrollHeight / 2 + (body->Height() - scrollHeight) / 2)} +
                             scrollOffset);
}

void ScrollWindowController::CentralizeWindow(Vector2 offset) {
    RectTransform* body = BackgroundRect();
    if (!body) return;
    RectTransform* title = _ui ? _ui->TittleRect() : nullptr;
    float titleHeight = title ? title->Height() : 0;
    // Half the title's height is taken off before halving: a body of 520 with a title of 40 gives
    // (520 - 20) / 2 = 250, and offset is added to that.
    body->SetLocalPosition(Vector2{0, (body->Height() - titleHeight / 2) / 2} + offset);
}

// Adds to the present position, so repeated calls accumulate. CentralizeScroll sets the position
// outright and discards the shift, so call this after UpdateWindowRenderer.
void ScrollWindowController::OverrideScrollPosition(Vector2 offset) {
    if (RectTransform* scroll = _ui ? _ui->ScrollRect() : nullptr)
        scroll->SetLocalPosition(scroll->LocalPosition() + offset);
}

// The flag set here and in the two overrides below tells Clear which values to put back. Sizes
// already applied do not change until the next sizing call.
void ScrollWindowController::OverrideBackgroundPadding(Vector2 value, OverrideVector type) {
    Apply(backgroundPadding, value, type);
    backgroundPaddingOverrided = true;
}

void ScrollWindowController::OverrideScrollOffset(Vector2 value, OverrideVector type) {
    Apply(scrollOffset, value, type);
    offsetOverrided = true;
}

void ScrollWindowController::OverrideScrollPadding(Vector2 value, OverrideVector type) {
    Apply(scrollPadding, value, type);
    scrollPaddingOverrided = true;
}

// Restores the overridden values from their defaults. A value changed without its override method
// has no flag set and is left as it is. Nothing is resized here.
void ScrollWindowController::Clear() {
    if (backgroundPaddingOverrided) {
        backgroundPadding = defaultBackgroundPadding;
        backgroundPaddingOverrided = false;
    }
    if (offsetOverrided) {
        scrollOffset = defaultOffset;
        offsetOverrided = false;
    }
    if (scrollPaddingOverrided) {
        scrollPadding = defaultPadding;
        scrollPaddingOverrided = false;
    }
}

// Acts on a view that now scrolls vertically; one with both axes off stays so. The popup's method
// of the same name also swaps the content's layout group, which this one does not.
void ScrollWindowController::SetHorizontal() {
    platform::ScrollRect* view = Scroll();
    if (view && view->vertical) {
        view->vertical = false;
        view->horizontal = true;
    }
}

void ScrollWindowController::SetVertical() {
    platform::ScrollRect* view = Scroll();
    if (view && view->horizontal) {
        view->horizontal = false;
        view->vertical = true;
    }
}

// ---- the popup ----------------------------------------------------------------------------------

platform::EngineHandle<DynamicScrollWindow> DynamicScrollWindow::instance;

// Found or made on first use, then returned from the handle for as long as the handle holds it.
DynamicScrollWindow* DynamicScrollWindow::Instance() {
    if (instance) return instance.Get();
    instance = MenuAnimation::FindOrMakePopup<DynamicScrollWindow>(kTemplateName);
    return instance.Get();
}

// A hosted component that is not this kind of list gives null, which Clear and ClearComponent
// treat as nothing to do.
IPooledScrollRect<>* DynamicScrollWindow::Hosted() const {
    return dynamic_cast<IPooledScrollRect<>*>(componentInterface.Get());
}

// Length of the content along the list: a gap after each item, two more gaps and a small constant.
// Five items of 40 with a spacing of 10 give 20 + 5 * 50 + 0.2 = 270.2; an ElementCount limit of 3
// cuts that to 170.2.
float DynamicScrollWindow::ContentSize(int items, float elementSize) {
    int n = items;
    if (limit == Limit::ElementCount && limitValue <= static_cast<float>(n))
        n = static_cast<int>(limitValue);
    float size = 2 * spaceBetweenElements +
                 static_cast<float>(n) * (elementSize + spaceBetweenElements) + 0.2f;
    if (limit != Limit::Size) return size;
    ScrollWindowController* window = Window();
    if (!window) return size;
    // A Size limit follows the canvas: with a canvas of 1200, a base height of 1080, a limit of
    // 700 and a default background of 100, the cap is 120 + 600 = 720. Shorter content keeps its
    // own size.
    return std::min(size, window->CanvasHeight() - window->baseScreenHeight +
                              (limitValue - window->defaultBackgroundHeight));
}

// Pins the content to the edge where the list starts, top or left, and puts the pivot there, so
// added rows extend it away from that edge. It turns its own axis on but leaves the other flag
// alone, so callers clear that one first.
void DynamicScrollWindow::LayOut(bool vertical) {
    platform::ScrollRect* view = UI() ? UI()->Scroll() : nullptr;
    RectTransform* content = view ? view->content.Get() : nullptr;
    if (!content) return;
    if (vertical) {
        view->vertical = true;
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
    } else {
        view->horizontal = true;
        content->SetAnchors({0, 0}, {0, 1});
        content->pivot = {0, 0.5f};
    }
    // The anchors stretch across the list, so a zero delta makes the content exactly as wide, or
    // as high, as its parent.
    content->sizeDelta = {0, 0};
    content->anchoredPosition = {0, 0};
    platform::HorizontalOrVerticalLayoutGroup* layout = nullptr;
    if (vertical)
        layout = content->gameObject->AddComponent<platform::VerticalLayoutGroup>();
    else
        layout = content->gameObject->AddComponent<platform::HorizontalLayoutGroup>();
    layout->spacing = 2;
    layout->childAlignment = platform::TextAnchor::UpperLeft;
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    // Rows expand across the list and not along it, where spare room is left empty.
    layout->childForceExpandWidth = vertical;
    layout->childForceExpandHeight = !vertical;
}

// Makes a row under the "Templates" object and keeps it in templateData. It returns true when the
// row is available, including when an earlier call registered the same template name, so repeated
// calls add no duplicates.
bool DynamicScrollWindow::RegisterTemplate(const char* templateName) {
    for (const auto& handle : templateData)
        if (BaseScrollRectElement* row = handle.Get(); row && row->source.name == templateName)
            return true;
    const platform::Template* source = platform::Resources::Load(templateName);
    GameObject* holder = platform::UI::Find(gameObject, "Templates");
    if (!source || !holder) {
        platform::Log::Error("the list popup cannot hold the row template '", templateName, "'");
        return false;
    }
    GameObject* made = GameObject::Instantiate(*source, &holder->transform);
    auto* row = made->GetComponent<BaseScrollRectElement>();
    if (!row) {
        platform::Log::Error("template '", templateName, "' makes no row of a list");
        // A copy without a row component would otherwise stay under the holder with nothing
        // referring to it.
        GameObject::Destroy(made);
        return false;
    }
    templateData.emplace_back(row);
    return true;
}

// Switching from horizontal takes two passes: the first removes the old layout group and queues a
// second call, and that call finds both axes off and goes straight to LayOut.
void DynamicScrollWindow::SetVertical() {
    platform::ScrollRect* view = UI() ? UI()->Scroll() : nullptr;
    if (!view || view->vertical) return;
    RectTransform* content = view->content.Get();
    if (view->horizontal) {
        if (content)
            if (auto* old = content->GetComponent<platform::HorizontalLayoutGroup>())
                GameObject::Destroy(old);
        // Cleared before the second pass is queued; left on, that pass would take this branch
        // again instead of laying out.
        view->horizontal = false;
        // Again once the old layout has gone, at the end of the frame; a popup whose canvas is
        // off (not opened yet) cannot wait for it, and the old layout is out of sight already.
        if (!IsActiveAndEnabled()) return LayOut(true);
        Handle<DynamicScrollWindow> self(this);
        StartWaitEndOfFrame([self] {
            if (DynamicScrollWindow* popup = self.Get()) popup->SetVertical();
        });
        return;
    }
    LayOut(true);
}

// The counterpart of SetVertical, with the same two passes: a vertical view loses its layout group
// and flag now and gets the horizontal layout at the end of the frame.
void DynamicScrollWindow::SetHorizontal() {
    platform::ScrollRect* view = UI() ? UI()->Scroll() : nullptr;
    if (!view || (view->horizontal && !view->vertical)) return;
    RectTransform* content = view->content.Get();
    if (view->vertical) {
        if (content)
            if (auto* old = content->GetComponent<platform::VerticalLayoutGroup>())
                GameObject::Destroy(old);
        view->vertical = false;
        // Again once the old layout has gone, at the end of the frame; a popup whose canvas is
        // off (not opened yet) cannot wait for it, and the old layout is out of sight already.
        if (!IsActiveAndEnabled()) return LayOut(false);
        Handle<DynamicScrollWindow> self(this);
        StartWaitEndOfFrame([self] {
            if (DynamicScrollWindow* popup = self.Get()) popup->SetHorizontal();
        });
        return;
    }
    LayOut(false);
}

// Oppened changes before the animation starts, here and in ExternalClose, so it tells which state
// was last requested, not whether the animation has finished.
void DynamicScrollWindow::ExternalOpen(Action onEvent) {
    Oppened = true;
    MenuAnimation::OpenPopup(animationParam, std::move(onEvent));
}

void DynamicScrollWindow::ExternalClose(Action onEvent) {
    Oppened = false;
    // Restored now rather than at the end of the animation, which another popup may drop.
    if (ScrollWindowController* window = Window()) window->Clear();
    MenuAnimation::ClosePopup(animationParam, std::move(onEvent));
}

// The action is not run directly by the press: it goes to ExternalClose, which hands it to the
// closing animation as its callback. An empty action removes the handler and hides the button.
void DynamicScrollWindow::ConfigureBackButton(Action action) {
    DynamicScrollUI* ui = UI();
    if (!ui) return;
    // Read before the move below, after which action can no longer be relied on to tell whether
    // one was given.
    bool given = static_cast<bool>(action);
    if (given) {
        Handle<DynamicScrollWindow> self(this);
        ui->OnClickBackButtonEvent = [self, action = std::move(action)] {
            if (DynamicScrollWindow* popup = self.Get()) popup->ExternalClose(action);
        };
    } else {
        ui->OnClickBackButtonEvent = nullptr;
    }
    ui->EnableBackButton(given);
}

// The unit of value depends on type: a number of rows for ElementCount, a length for Size, as
// ContentSize reads them.
void DynamicScrollWindow::OverrideLimit(Limit type, float value) {
    limit = type;
    limitValue = value;
    overrideLimit = true;
}

// Resizes before centring because CentralizeWindow works from the body's height. backgroundOffset
// is used but kept, so a later Centralize applies it again.
void DynamicScrollWindow::Request(float value, bool vertical) {
    ScrollWindowController* window = Window();
    if (!window) return;
    window->Configure(value, vertical);
    window->CentralizeWindow(backgroundOffset);
}

// Sets the width alone; with centralize false the body stays where it is.
void DynamicScrollWindow::RequestWindow(float width, bool centralize) {
    ScrollWindowController* window = Window();
    if (!window) return;
    window->Configure(width);
    if (centralize) window->CentralizeWindow(backgroundOffset);
}

void DynamicScrollWindow::Centralize() {
    if (ScrollWindowController* window = Window()) window->CentralizeWindow(backgroundOffset);
    // The offset is used up here, so the next centring starts from zero unless it is set again.
    backgroundOffset = {0, 0};
}

// -1 keeps the stored width, so this reapplies it and picks up a scrollPadding.x changed since.
void DynamicScrollWindow::FitWindow() {
    if (ScrollWindowController* window = Window()) window->Configure(-1);
}

// The footer buttons are reset together with a hosted list; with none hosted, this leaves them as
// they are.
void DynamicScrollWindow::Clear() {
    if (!Hosted()) return;
    ClearComponent();
    ClearFlexibleButtonData();
}

void DynamicScrollWindow::ClearComponent() {
    if (IPooledScrollRect<>* list = Hosted()) {
        list->Clear();
        list->Disable();
    }
}

// Resets the list and the window but not the footer buttons, which have ClearFlexibleButtonData.
void DynamicScrollWindow::ResetComponent() {
    ClearComponent();
    if (ScrollWindowController* window = Window()) window->ResetComponent();
}

void DynamicScrollWindow::ClearFlexibleButtonData() {
    for (auto& handle : horizontalButtonData)
        if (FlexibleLayoutButton* button = handle.Get()) button->Reset();
}

// Returns the first pooled button that is not enabled, or makes one and adds it to the pool. The
// button is not marked as taken: until the caller enables it, another call returns the same one.
// Null means that the footer row, the template or its component is missing.
FlexibleLayoutButton* DynamicScrollWindow::FreeButton() {
    for (auto& handle : horizontalButtonData)
        if (FlexibleLayoutButton* button = handle.Get(); button && !button->Enabled())
            return button;
    DynamicScrollUI* ui = UI();
    platform::ScrollRect* row = ui ? ui->HorizontalButtonProperty().ScrollRect() : nullptr;
    RectTransform* content = row ? row->content.Get() : nullptr;
    const platform::Template* source = platform::Resources::Load(horizontalButton.name);
    if (!content || !source) {
        platform::Log::Error("the list popup cannot make a footer button: ",
                             content ? "template null" : "no footer row");
        return nullptr;
    }
    GameObject* copy = GameObject::Instantiate(*source, content->transform);
    auto* button = copy->GetComponent<FlexibleLayoutButton>();
    if (!button) {
        platform::Log::Error("template '", horizontalButton.name, "' has no FlexibleLayoutButton");
        GameObject::Destroy(copy);
        return nullptr;
    }
    horizontalButtonData.emplace_back(button);
    return button;
}

void DynamicScrollWindow::ConfigureFlexibleButton(const ButtonList& data) {
    const FlexibleWindowSettings& theme = BaseFlexibleWindow::CurrentSettings();
    for (const auto& request : data) {
        if (!request) continue;
        // The theme's sprite is written into the caller's request, which keeps it after this call.
        if (request->ButtonSprite.IsNone()) request->ButtonSprite = theme.horizontalButtonSprite;
        FlexibleLayoutButton* button = FreeButton();
        if (!button) continue;
        // Enabled before the next turn of the loop, so FreeButton cannot hand the same button to
        // the following request. With one free button and three requests, one is reused and two
        // are made.
        button->Enabled(true);
        button->Configure(*request);
    }
}

// Places the footer row from the body's current size, so the body must be sized first. A body of
// 600 by 520 with a scrollPadding.x of 40 and a row 60 high gives a width of 560 and a y of -520 -
// 30 = -550, before the offset.
void DynamicScrollWindow::ConfigureScrollButtonRect() {
    DynamicScrollUI* ui = UI();
    ScrollWindowController* window = Window();
    RectTransform* body = ui ? ui->BackgroundRect() : nullptr;
    RectTransform* row = ui ? ui->HorizontalButtonProperty().Rect() : nullptr;
    if (!body || !row || !window) return;
    float rowHeight = row->Height();
    row->SetSizeWithCurrentAnchors(platform::Axis::Horizontal,
                                   body->Width() - window->scrollPadding.x);
    row->SetLocalPosition(Vector2{0, -body->Height() - rowHeight / 2} +
                          horizontalButtonPropertyOffset);
}
