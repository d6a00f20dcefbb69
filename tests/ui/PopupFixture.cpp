/*
 * Drives the shared list popup and reads back what its rows show, so tests can judge the popup by
 * its visible result. OpenEventList fills the popup and runs the opening animation, ScrollTo then
 * moves the view, and the reading helpers walk the children of the scroll's content. Row clicks go
 * to the log the fixture shares with its tests. The reading helpers expect the popup instance to
 * exist already.
 */
#include "tests/ui/PopupFixture.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/MenuAnimation.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowAnimationMotor.h"

using namespace platform;

namespace testing_support {

// Titles number from 0, so a row's title tells its item: Events(2, "News ") gives "News 0" and
// "News 1". A count of zero or less gives an empty list.
std::vector<EventObject> PopupTest::Events(int count, const std::string& prefix) {
    std::vector<EventObject> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(prefix + std::to_string(i), "about " + std::to_string(i),
                         "icons/preset-aiko");
    return out;
}

DynamicScrollWindow* PopupTest::OpenEventList(int count, float view) {
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    std::vector<EventObject> items = Events(count);
    // The items are captured by value so the request still has them if it runs after this
    // function's local list is gone.
    popup->ExternalOpen([this, popup, items, view] {
        popup->UI()->SetTittle("Events");
        popup->RequestWindow(300, true);
        popup->Request(view, false);
        popup->RequestWindow<EventTemplateManager>(
            items,
            [this](const EventObject& e, int placement) {
                log.push_back(e.tittle + " at " + std::to_string(placement));
            },
            false);
    });
    Animate();
    return popup;
}

EventTemplateManager* PopupTest::EventList() {
    DynamicScrollWindow* popup = DynamicScrollWindow::Instance();
    return popup ? popup->Component<EventTemplateManager>() : nullptr;
}

ScrollRect* PopupTest::ListScroll() {
    return DynamicScrollWindow::Instance()->UI()->Scroll();
}

void PopupTest::ScrollTo(float fromTop) {
    // The normalized position runs the other way, with 1 at the top, so ScrollTo(0) sets 1.
    ListScroll()->SetVerticalNormalizedPosition(1 - fromTop);
}

std::vector<int> PopupTest::ShownItems() {
    std::vector<int> out;
    RectTransform* content = ListScroll()->content.Get();
    for (int i = 0; i < content->transform->ChildCount(); ++i) {
        GameObject* child = content->transform->GetChild(i)->gameObject;
        // Rows that are dead or switched off are skipped; RowObjects below counts the switched-off
        // ones too.
        if (!child->IsAlive() || !child->ActiveInHierarchy()) continue;
        // Children without an EventTemplate, such as the spacer, are passed over.
        if (auto* row = child->GetComponent<EventTemplate>()) out.push_back(row->placement);
    }
    return out;
}

int PopupTest::RowObjects() {
    int n = 0;
    RectTransform* content = ListScroll()->content.Get();
    for (int i = 0; i < content->transform->ChildCount(); ++i) {
        GameObject* child = content->transform->GetChild(i)->gameObject;
        if (child->IsAlive() && child->GetComponent<EventTemplate>()) ++n;
    }
    return n;
}

std::vector<std::string> PopupTest::RowTexts() {
    std::vector<std::string> out;
    RectTransform* content = ListScroll()->content.Get();
    for (int i = 0; i < content->transform->ChildCount(); ++i) {
        GameObject* child = content->transform->GetChild(i)->gameObject;
        if (!child->IsAlive() || !child->ActiveInHierarchy()) continue;
        if (auto* row = child->GetComponent<EventTemplate>())
            out.push_back(row->message_text->PlainText());
    }
    return out;
}

bool PopupTest::Dimmed() {
    MenuAnimation* registry = MenuAnimation::Instance();
    WindowAnimation* animation = registry->GetAnimation(MenuAnimationWindow::Generic)->motor.Get();
    Image* overlay = animation->Motor()->canvasImage.Get();
    // Both tests are needed: an active overlay with zero alpha dims nothing.
    return overlay->gameObject->ActiveInHierarchy() && overlay->Alpha() > 0;
}

bool PopupTest::PopupCanvasShown() {
    GameObject* root = MenuAnimation::PopupRoot();
    return root && root->ActiveInHierarchy();
}

}  // namespace testing_support
