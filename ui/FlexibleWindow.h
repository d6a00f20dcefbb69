#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "ui/BaseFlexibleWindow.h"
#include "ui/WindowParam.h"

struct FlexibleButtonData;
struct FlexibleImageData;
struct FlexibleInputSettings;
class FlexibleLayoutButton;
class FlexibleText;

// The one dialog of the game: notices, confirmations with footer buttons, text input, a captioned
// image, the network-wait box and the disconnect box, and the dialogs screens build from typed
// elements. Every box is filled once its open animation has ended and every result reaches the
// caller through callbacks. The dialog opens and closes through the animator that all popups
// share, so a new open or close drops the callback an earlier one left pending; flows close the
// current box and open the next from the close callback.
class FlexibleWindow : public BaseFlexibleWindow {
public:
    static constexpr const char* kTemplateName = "Flexible Window";
    using Action = std::function<void()>;
    using ButtonList = std::vector<std::shared_ptr<FlexibleButtonData>>;

    // As everywhere in the game, `instance` is the cache (read it, it never searches) and
    // `Instance()` the accessor that fills it. The cached dialog; none until `Instance()` finds or
    // makes one.
    static platform::EngineHandle<FlexibleWindow> instance;
    // The scene's dialog, searched for when the cache is empty (or its object is gone); a scene
    // without one gets one made from the template "Flexible Window" under the popup canvas.
    static FlexibleWindow* Instance();

    // The text element of the last box the dialog built itself (notice, input, wait, disconnect).
    platform::Handle<FlexibleText> textComponent;
    // One-shot actions run at the end of the next open or close animation.
    std::vector<Action> OverrideEvents;
    bool IsOpenned = false;
    bool OnAnimation = false;
    bool useHeightLimit = false;
    float heightLimit = 200;
    platform::TemplateRef horizontalButton{"Flexible Layout Button"};
    std::vector<platform::Handle<FlexibleLayoutButton>> horizontalButtonData;
    WindowParam animationParam;

    FlexibleWindow() : BaseFlexibleWindow(kUpdate) {}

    // Boxes. A close callback given to RequestNotice or RequestInput runs when the close button is
    // pressed and leaves the box open; without one there is no close button.
    void RequestNotice(const std::string& tittle, const std::string& message, Action onClose,
                       Action onOpenWindow);
    // The notice, then footer buttons shown at once.
    void RequestNotice(const std::string& tittle, const std::string& message, Action onClose,
                       const ButtonList& data);
    // Its close button is always there: it closes the box, then runs `onClose`.
    void OnNotice(const std::string& tittle, const std::string& message, Action onClose,
                  Action onOpenWindow);
    void RequestInput(const std::string& tittle, const std::string& message,
                      const FlexibleInputSettings& inputSettings, Action OnInputClose,
                      Action onWindowOpen);
    void RequestImage(const std::string& tittle, const std::string& message,
                      const FlexibleImageData& imageSettings, Action onClose);
    // The box shown while a request runs; it has no close button. Send the request from
    // `onOpenWindowEvent` and close the box from its reply.
    void OnNetworkRequest(Action onOpenWindowEvent);
    // The box shown when the game-server connection ended, with the reason code; closes an open
    // box first. Its close button closes it, then runs `onClose`.
    void OnDisconnect(int id, Action onClose);

    // Changing the open box.
    void OverrideNotice(const std::string& message, Action onClose);
    void OnOverrideNotice(const std::string& message, Action onClose);

    void ExternalOpen(Action onEvent);
    void ExternalClose(Action onEvent);
    void Close(Action onCloseEvent);
    void InsertOverrideEvent(const std::vector<Action>& data);
    // For the next Configure; every close clears it.
    void OverrideLimit(bool useLimit, float limit);

    void Clear();
    void ClearFlexibleButtonData();
    // Sizes and places the dialog for its content.
    void Configure(float width);
    // Re-sizes after the content changed; the width stays.
    void UpdateOnInserElement();
    // With a callback: a close button that runs it (then the click sound); without: none.
    void ConfigureCloseButton(Action onCloseEvent);
    void ConfigureFlexibleButton(const ButtonList& data);
    void ConfigureScrollButtonRect();
    void ConfigureTheme();

protected:
    void Update() override;

private:
    // The steps at the end of an open or close animation.
    void EndAnimation(const Action& onEvent);
    // Title and text of the dialog's own boxes.
    void BuildMessage(const std::string& message, float size);
    // Opens a message box; `closeButton` is bound to the close button (none: no button).
    void OpenMessageBox(const std::string& tittle, const std::string& message, Action closeButton,
                        Action onOpenWindow);
    FlexibleLayoutButton* FreeButton();
};
