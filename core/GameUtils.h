#pragma once

#include <functional>

// Helpers of the whole application.
class GameUtils {
public:
    // The screen's aspect class: the main camera's width / height times 10, truncated (16:9
    // gives 17, 2:1 gives 20).
    static int GetAspectRatio();
    // The privacy notice in the dialog: its close button runs `onClose` (the box stays open for
    // it), and "Check" opens the privacy-policy page (the game settings' privacyPolicyURL) in
    // the browser.
    static void OpenPrivacyPolicy(std::function<void()> onClose);
};
