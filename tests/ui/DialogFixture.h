#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/support/GameTest.h"

class FlexibleWindow;

namespace testing_support {

// The main scene with the hub, and helpers to look at the shared dialog as a player sees it.
class DialogTest : public GameTest {
protected:
    DialogTest();

    FlexibleWindow* Dialog();
    // Longer than any window animation.
    void Animate() { engine().RunFor(0.3); }
    platform::GameObject* Part(const char* path);
    platform::GameObject* CloseButton() { return Part("Window/Background/Close"); }
    bool Shown(const platform::GameObject* object) const {
        return object && object->ActiveInHierarchy();
    }
    bool DialogShown() { return Shown(Part("Window")); }
    std::string Title();
    // The texts of the shown elements, top to bottom.
    std::vector<std::string> ShownTexts();
    // The shown footer buttons, left to right.
    std::vector<platform::GameObject*> FooterButtons();
    std::string Label(const platform::GameObject* button);
    int ClickSounds() const;

    std::vector<std::string> log;
};

}  // namespace testing_support
