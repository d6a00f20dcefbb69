/*
 * Drives one shared dialog through a repeating cycle. A request starts the open animation, and the
 * callback at its end adds the elements, sizes the dialog from them and then sets the close
 * button. Closing runs the same way in reverse and hands control back through its own callback.
 * The callbacks capture a handle instead of a raw pointer and do nothing once the dialog is gone.
 * Footer buttons are kept in a list and reused from one box to the next.
 */
#include "ui/FlexibleWindow.h"

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/input/Input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "records/FlexibleWindowSettings.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindowUI.h"
#include "ui/MenuAnimation.h"

using platform::GameObject;
using platform::Handle;
using platform::Log;

namespace {

// The width of each box built in this class; dialogs assembled elsewhere pass their own to
// Configure.
constexpr float kBoxWidth = 275;

}  // namespace

platform::EngineHandle<FlexibleWindow> FlexibleWindow::instance;

// Tries the cache, then a search, then the template. A failed creation returns null and leaves the
// cache empty, so the next call tries again and callers have to check the result.
FlexibleWindow* FlexibleWindow::Instance() {
    if (instance) return instance.Get();
    instance = GameObject::FindObjectOfType<FlexibleWindow>(true);
    if (instance) return instance.Get();
    MenuAnimation* registry = MenuAnimation::Instance();
    const MenuAnimation::Roots* root =
        registry ? registry->GetRoot(MenuAnimationWindow::Generic) : nullptr;
    GameObject* canvas = root ? root->root.Get() : nullptr;
    const platform::Template* source = platform::Resources::Load(kTemplateName);
    if (!canvas || !source) {
        Log::Error("the dialog cannot be made: ",
                   canvas ? "its template is missing" : "there is no popup canvas");
        return nullptr;
    }
    GameObject* made = GameObject::Instantiate(*source, &canvas->transform);
    FlexibleWindow* window = made->GetComponent<FlexibleWindow>();
    if (!window) {
        Log::Error("template '", kTemplateName, "' has no FlexibleWindow");
        // The unusable copy is destroyed, otherwise each failed call would leave another one under
        // the canvas.
        GameObject::Destroy(made);
        return nullptr;
    }
    // Opening and closing switch the canvas held in animationParam, so a dialog made here needs it
    // before its first open.
    window->animationParam.canvas = canvas;
    instance = window;
    return window;
}

void FlexibleWindow::Update() {
    // A test key, and O charges the fighter too.
    if (StaticComponents::DeveloperKeys() && platform::Input::GetKeyDown(platform::KeyCode::O))
        ConfigureTheme();
}

// ---- opening and closing ------------------------------------------------------------------------

void FlexibleWindow::EndAnimation(const Action& onEvent) {
    // Taken out first: an action added while these run waits for the next animation.
    std::vector<Action> once;
    // After the swap the member list is empty, so each action runs for one animation only.
    once.swap(OverrideEvents);
    for (const Action& action : once) action();
    // Still true while the one-shot actions ran, but already false when onEvent builds the content
    // or starts the next open or close.
    OnAnimation = false;
    if (onEvent) onEvent();
}

void FlexibleWindow::ExternalOpen(Action onEvent) {
    ConfigureTheme();
    // Set when the opening starts, not when it ends, so OnDisconnect arriving in between takes the
    // path that closes the box first.
    IsOpenned = true;
    OnAnimation = true;
    // The animation can end after the dialog was destroyed; the handle is then empty and onEvent
    // is not run.
    Handle<FlexibleWindow> self(this);
    auto end = [self, onEvent = std::move(onEvent)] {
        if (FlexibleWindow* window = self.Get()) window->EndAnimation(onEvent);
    };
    if (MenuAnimation* registry = MenuAnimation::Instance()) {
        registry->Open(MenuAnimationWindow::Generic, animationParam, std::move(end));
    } else {
        // Without an animator the window and its canvas are switched on directly and the end steps
        // run before this function returns, so callers must not count on the callback coming
        // later.
        if (GameObject* window = animationParam.Object()) window->SetActive(true);
        animationParam.ActiveCanvas(true);
        end();
    }
}

void FlexibleWindow::ExternalClose(Action onEvent) {
    ConfigureTheme();
    useHeightLimit = false;
    // The offset goes back to zero only when the flag says it was changed for this box; an offset
    // set without the flag survives the close.
    if (isBackgroundOffsetModified) {
        isBackgroundOffsetModified = false;
        backgroundOffset = {0, 0};
    }
    IsOpenned = false;
    OnAnimation = true;
    Handle<FlexibleWindow> self(this);
    auto end = [self, onEvent = std::move(onEvent)] {
        if (FlexibleWindow* window = self.Get()) window->EndAnimation(onEvent);
    };
    if (MenuAnimation* registry = MenuAnimation::Instance()) {
        registry->Close(MenuAnimationWindow::Generic, animationParam, std::move(end));
    } else {
        // The opposite order to opening: the canvas goes off first, then the window, then the end
        // steps run.
        animationParam.ActiveCanvas(false);
        if (GameObject* window = animationParam.Object()) window->SetActive(false);
        end();
    }
}

void FlexibleWindow::Close(Action onCloseEvent) {
    IsOpenned = false;
    ExternalClose(std::move(onCloseEvent));
}

void FlexibleWindow::InsertOverrideEvent(const std::vector<Action>& data) {
    // Empty functions are dropped here because EndAnimation calls each stored action without
    // testing it, and calling an empty std::function throws. Anything pushed straight into
    // OverrideEvents has to be callable too.
    for (const Action& action : data)
        if (action) OverrideEvents.push_back(action);
}

void FlexibleWindow::OverrideLimit(bool useLimit, float limit) {
    useHeightLimit = useLimit;
    heightLimit = limit;
}

// ---- boxes --------------------------------------------------------------------------------------

void FlexibleWindow::BuildMessage(const std::string& message, float size) {
    // The handle is kept so that OverrideNotice and OnOverrideNotice can later change this text in
    // place.
    textComponent = RequestElement<FlexibleText>(FlexibleTextSettings(
        message, TextSettings(platform::TextAlignment::Bottom, size, platform::Color::White())));
}

void FlexibleWindow::RequestNotice(const std::string& tittle, const std::string& message,
                                   Action onClose, Action onOpenWindow) {
    OpenMessageBox(tittle, message, std::move(onClose), std::move(onOpenWindow));
}

void FlexibleWindow::OpenMessageBox(const std::string& tittle, const std::string& message,
                                    Action closeButton, Action onOpenWindow) {
    // The title and the clearing of the previous box come before the animation, while the message
    // waits for its end. The dialog therefore opens with its new title and without the old
    // elements.
    ConfigureTittle(tittle);
    ClearFlexibleButtonData();
    ClearFlexibleData();
    Handle<FlexibleWindow> self(this);
    ExternalOpen([self, message, closeButton = std::move(closeButton),
                  onOpenWindow = std::move(onOpenWindow)] {
        FlexibleWindow* window = self.Get();
        if (!window) return;
        // The text must exist before Configure, which takes the height from the content.
        // onOpenWindow comes last, so it finds a finished box and can still change it, for example
        // through OverrideNotice.
        window->BuildMessage(message, window->Settings().defaultTextSize);
        window->Configure(kBoxWidth);
        window->ConfigureCloseButton(closeButton);
        if (onOpenWindow) onOpenWindow();
    });
}

void FlexibleWindow::RequestNotice(const std::string& tittle, const std::string& message,
                                   Action onClose, const ButtonList& data) {
    RequestNotice(tittle, message, std::move(onClose), Action{});
    // Runs without waiting for the open animation to end. The earlier buttons were already reset
    // by the call above, and the Configure that follows the animation passes an empty button list,
    // which adds nothing and leaves these in place.
    ConfigureFlexibleButton(data);
}

void FlexibleWindow::OnNotice(const std::string& tittle, const std::string& message, Action onClose,
                              Action onOpenWindow) {
    // This box always has a close button: it closes the box, then runs the callback.
    Handle<FlexibleWindow> self(this);
    // The wrapping lambda is never empty, so the close button appears even when onClose is; Close
    // then simply has nothing to run afterwards.
    OpenMessageBox(
        tittle, message,
        [self, onClose = std::move(onClose)] {
            if (FlexibleWindow* w = self.Get()) w->Close(onClose);
        },
        std::move(onOpenWindow));
}

void FlexibleWindow::RequestInput(const std::string& tittle, const std::string& message,
                                  const FlexibleInputSettings& inputSettings, Action OnInputClose,
                                  Action onWindowOpen) {
    ConfigureTittle(tittle);
    ClearFlexibleButtonData();
    ClearFlexibleData();
    Handle<FlexibleWindow> self(this);
    // The message and input settings are captured by copy, because the callback can run after the
    // caller's objects are gone.
    ExternalOpen([self, message, inputSettings, OnInputClose = std::move(OnInputClose),
                  onWindowOpen = std::move(onWindowOpen)] {
        FlexibleWindow* window = self.Get();
        if (!window) return;
        // The size comes from a default-constructed style here, not from the theme's
        // defaultTextSize that the notices use.
        window->BuildMessage(message, TextSettings().Size());
        window->RequestElement<FlexibleInput>(inputSettings);
        window->Configure(kBoxWidth);
        window->ConfigureCloseButton(OnInputClose);
        if (onWindowOpen) onWindowOpen();
    });
}

void FlexibleWindow::RequestImage(const std::string& tittle, const std::string& /*message*/,
                                  const FlexibleImageData& imageSettings, Action onClose) {
    ConfigureTittle(tittle);
    ClearFlexibleButtonData();
    ClearFlexibleData();
    Handle<FlexibleWindow> self(this);
    ExternalOpen([self, imageSettings, onClose = std::move(onClose)] {
        FlexibleWindow* window = self.Get();
        if (!window) return;
        FlexibleImageGridSettings grid(
            1, 35, TextSettings(platform::TextAlignment::Bottom, 10, platform::Color::White()));
        grid.Register(imageSettings);
        grid.OverrideCellSize = {60, 60};
        window->RequestElement<FlexibleImageGrid>(grid);
        window->Configure(kBoxWidth);
        // The inner lambda needs its own copy of the handle, as it outlives the open callback and
        // runs only when the button is pressed.
        window->ConfigureCloseButton([self, onClose] {
            if (FlexibleWindow* w = self.Get()) w->Close(onClose);
        });
    });
}

void FlexibleWindow::OnNetworkRequest(Action onOpenWindowEvent) {
    Handle<FlexibleWindow> self(this);
    ExternalOpen([self, onOpenWindowEvent = std::move(onOpenWindowEvent)] {
        FlexibleWindow* window = self.Get();
        if (!window) return;
        // Clearing and titling happen after the animation here, unlike in the message, input and
        // image boxes, so earlier content stays until the opening has ended.
        window->ClearFlexibleButtonData();
        window->ClearFlexibleData();
        window->ConfigureTittle(TranslateHandler::GetMessage("networkRequestTittle"));
        window->BuildMessage(TranslateHandler::GetMessage("networkRequestMessage"),
                             window->Settings().defaultTextSize);
        window->Configure(kBoxWidth);
        window->ConfigureCloseButton(nullptr);
        if (onOpenWindowEvent) onOpenWindowEvent();
    });
}

void FlexibleWindow::OnDisconnect(int id, Action onClose) {
    Handle<FlexibleWindow> self(this);
    // Kept as one callable because it either runs at once or becomes the callback of a close. It
    // checks the handle again at each stage: after the close, after the open and on the button
    // press.
    auto open = [self, id, onClose = std::move(onClose)] {
        FlexibleWindow* window = self.Get();
        if (!window) return;
        window->ExternalOpen([self, id, onClose] {
            FlexibleWindow* w = self.Get();
            if (!w) return;
            w->ClearFlexibleButtonData();
            w->ClearFlexibleData();
            w->ConfigureTittle("Disconnected");
            w->BuildMessage("A conexão com o servidor foi encerrada: ID: " + std::to_string(id),
                            w->Settings().defaultTextSize);
            w->Configure(kBoxWidth);
            w->ConfigureCloseButton([self, onClose] {
                if (FlexibleWindow* closing = self.Get()) closing->ExternalClose(onClose);
            });
        });
    };
    if (IsOpenned) {
        // The new box opens from the end of this close; starting both together would make the
        // second animation drop the first one's callback.
        ExternalClose(std::move(open));
    } else {
        open();
    }
}

void FlexibleWindow::OverrideNotice(const std::string& message, Action onClose) {
    // With no text element left, only the close button is changed.
    if (FlexibleText* text = textComponent.Get()) {
        text->OverrideText(message);
        // The new text can need a different height, so the dialog is measured and placed again.
        UpdateOnInserElement();
    }
    ConfigureCloseButton(std::move(onClose));
}

// Differs from OverrideNotice in its close button, which closes the box before running onClose and
// is shown even when onClose is empty.
void FlexibleWindow::OnOverrideNotice(const std::string& message, Action onClose) {
    if (FlexibleText* text = textComponent.Get()) {
        text->OverrideText(message);
        UpdateOnInserElement();
    }
    Handle<FlexibleWindow> self(this);
    ConfigureCloseButton([self, onClose = std::move(onClose)] {
        if (FlexibleWindow* window = self.Get()) window->Close(onClose);
    });
}

// ---- building -----------------------------------------------------------------------------------

void FlexibleWindow::Clear() {
    ClearFlexibleButtonData();
    ClearFlexibleData();
}

// Resets the buttons but keeps their handles in the list, where FreeButton looks for one that is
// not in use before it makes another.
void FlexibleWindow::ClearFlexibleButtonData() {
    for (auto& handle : horizontalButtonData)
        if (FlexibleLayoutButton* button = handle.Get()) button->Reset();
}

void FlexibleWindow::ConfigureTheme() {
    if (FlexibleWindowUI* ui = _ui.Get()) ui->Initialize(Settings());
}

// Call this after the elements are added, since the height is derived from them, and after
// OverrideLimit if the box needs a cap.
void FlexibleWindow::Configure(float width) {
    const FlexibleWindowSettings& theme = Settings();
    ConfigureWidth(width, theme.scrollWidthMargin);
    // With a scrollHeight of 40 and content of 300 the height is 340, and an active limit of 200
    // cuts it to 200. A content height of -10 would give 30 and is raised to 40.
    float height = theme.scrollHeight + CalculeHeight();
    if (theme.scrollHeight > height) height = theme.scrollHeight;
    // Applied after the minimum, so a limit smaller than scrollHeight wins.
    if (useHeightLimit && height > heightLimit) height = heightLimit;
    ConfigureHeight(height, theme.scrollHeight);
    Centralize();
    CentralizeScroll();
    ConfigureFlexibleButton({});
    // Comes after the sizing because the footer row takes its width and position from the body.
    ConfigureScrollButtonRect();
}

void FlexibleWindow::UpdateOnInserElement() {
    float room = Settings().scrollHeight;
    // The rebuild comes before the measuring, so that the height is taken from the changed
    // content.
    ForceRebuildScroll();
    ConfigureHeight(CalculeHeight() + room, room);
    Centralize();
    CentralizeScroll();
    ConfigureScrollButtonRect();
}

void FlexibleWindow::ConfigureCloseButton(Action onCloseEvent) {
    FlexibleWindowUI* ui = _ui.Get();
    if (!ui) return;
    // Noted before the move below, after which onCloseEvent must not be tested any more.
    bool given = static_cast<bool>(onCloseEvent);
    if (given) {
        ui->OnCloseEvent = [onCloseEvent = std::move(onCloseEvent)] {
            onCloseEvent();
            SoundManager::ButtonClick();
        };
    } else {
        ui->OnCloseEvent = nullptr;
    }
    platform::Button* close = ui->CloseButton();
    if (!close) return;
    // The button is both usable and visible exactly when a callback was given, so a press cannot
    // arrive with nothing bound.
    close->interactable = given;
    if (close->gameObject->ActiveSelf() != given) close->gameObject->SetActive(given);
}

// Returns the first live button not in use, and copies the template into the footer row only when
// there is none. The result is not yet marked as in use: the caller must call Enabled(true) before
// asking again, or it gets the same button twice. Null means that no button could be made.
FlexibleLayoutButton* FlexibleWindow::FreeButton() {
    for (auto& handle : horizontalButtonData)
        if (FlexibleLayoutButton* button = handle.Get(); button && !button->Enabled())
            return button;
    FlexibleWindowUI* ui = _ui.Get();
    platform::ScrollRect* row = ui ? ui->HorizontalButtonProperty().ScrollRect() : nullptr;
    platform::RectTransform* content = row ? row->content.Get() : nullptr;
    const platform::Template* source = platform::Resources::Load(horizontalButton.name);
    if (!content || !source) {
        Log::Error("the dialog cannot make a footer button: ",
                   content ? "template null" : "no footer row");
        return nullptr;
    }
    GameObject* copy = GameObject::Instantiate(*source, content->transform);
    auto* button = copy->GetComponent<FlexibleLayoutButton>();
    if (!button) {
        Log::Error("template '", horizontalButton.name, "' has no FlexibleLayoutButton");
        GameObject::Destroy(copy);
        return nullptr;
    }
    // Listed only after the component was found, so later boxes can reuse this button and
    // ClearFlexibleButtonData can reach it.
    horizontalButtonData.emplace_back(button);
    return button;
}

// Adds buttons to those already shown; null requests are skipped. The request objects are shared
// with the caller and are written to here, so the filled-in sprite and width remain in them
// afterwards.
void FlexibleWindow::ConfigureFlexibleButton(const ButtonList& data) {
    const FlexibleWindowSettings& theme = Settings();
    for (const auto& request : data) {
        if (!request) continue;
        if (request->ButtonSprite.IsNone())
            request->ButtonSprite = theme.horizontalButtonSettings.buttonBackground;
        // The theme's width replaces whatever the caller set, whereas a sprite chosen by the
        // caller is kept.
        request->buttonWidth = theme.horizontalButtonSettings.buttonWidth;
        FlexibleLayoutButton* button = FreeButton();
        // A request without a button is passed over, and the remaining ones are still tried.
        if (!button) continue;
        button->Enabled(true);
        button->Configure(*request);
    }
}

// Has to run again whenever the body changes size, as the row does not follow by itself in this
// code.
void FlexibleWindow::ConfigureScrollButtonRect() {
    FlexibleWindowUI* ui = _ui.Get();
    platform::RectTransform* body = Body();
    platform::RectTransform* row = ui ? ui->HorizontalButtonProperty().Rect() : nullptr;
    if (!body || !row) return;
    const FlexibleWindowSettings& theme = Settings();
    float rowHeight = theme.horizontalButtonSettings.scrollHeight;
    row->SetSizeWithCurrentAnchors(platform::Axis::Horizontal,
                                   body->Width() - theme.scrollWidthMargin);
    row->SetSizeWithCurrentAnchors(platform::Axis::Vertical, rowHeight);
    // With a body height of 200 and a row height of 40, y is -220 before the theme's offset. A row
    // with its pivot in the middle then spans -200 to -240, directly below a body that hangs down
    // from 0.
    row->SetLocalPosition(platform::Vector2{0, -body->Height() - rowHeight / 2} +
                          theme.horizontalButtonSettings.offset);
}
