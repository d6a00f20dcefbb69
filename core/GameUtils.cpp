/*
 * Gives the screen's aspect class and opens the privacy notice, whose button finds the settings
 * only when it is pressed.
 */
#include "core/GameUtils.h"

#include <memory>

#include "core/GameSettings.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/engine/Screen.h"
#include "platform/net/Links.h"
#include "platform/render/Camera.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleWindow.h"

int GameUtils::GetAspectRatio() {
    const platform::Camera* camera = platform::Camera::main();
    // Both sizes become floats before the division: 1920 / 1080 in whole numbers is 1, which would
    // give 10 instead of 17.
    float aspect = camera ? camera->Aspect()
                          : static_cast<float>(platform::Screen::Width()) /
                                static_cast<float>(platform::Screen::Height());
    return static_cast<int>(aspect * 10);
}

void GameUtils::OpenPrivacyPolicy(std::function<void()> onClose) {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // Without a dialog nothing opens and `onClose` does not run, so callers can't count on it.
    if (!dialog) return;
    auto check = std::make_shared<FlexibleButtonData>(
        "Check",
        [] {
            StaticComponents* hub = StaticComponents::instance.Get();
            if (hub && hub->gameSettings)
                platform::Links::OpenURL(hub->gameSettings->privacyPolicyURL);
        },
        true);
    dialog->RequestNotice(TranslateHandler::GetMessage("privacyTittle"),
                          TranslateHandler::GetMessage("privacyDesc"), std::move(onClose),
                          FlexibleWindow::ButtonList{check});
}
