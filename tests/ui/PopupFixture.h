#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/ui/DialogFixture.h"
#include "ui/EventTemplate.h"

class DynamicScrollWindow;
class EventTemplateManager;
namespace platform {
class ScrollRect;
}

namespace testing_support {

// The main scene with the shared popups, and helpers to look at them as a player sees them.
class PopupTest : public DialogTest {
protected:
    static std::vector<EventObject> Events(int count, const std::string& prefix = "Event ");
    // The list popup opened with `count` events in a scroll view `view` units high (no size
    // limit), rows clicked reporting into `log`.
    DynamicScrollWindow* OpenEventList(int count, float view = 300);
    EventTemplateManager* EventList();
    platform::ScrollRect* ListScroll();
    // Scrolls a vertical list so that 0 is its top and 1 its bottom.
    void ScrollTo(float fromTop);
    // The items the shown rows of the hosted event list show, in the order drawn.
    std::vector<int> ShownItems();
    // Row objects that exist under the list's content.
    int RowObjects();
    std::vector<std::string> RowTexts();
    // The overlay that dims the screen behind popups is up.
    bool Dimmed();
    bool PopupCanvasShown();
    std::function<void()> Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }
};

}  // namespace testing_support
