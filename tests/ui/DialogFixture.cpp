/*
 * Finds the parts of the shared dialog by their object paths and turns them into titles, texts and
 * button lists that tests can compare. When the dialog or a part isn't there, the helpers give
 * null, an empty string or an empty list, so a test fails on its comparison instead of on a null
 * pointer.
 */
#include "tests/ui/DialogFixture.h"

#include "platform/services/Audio.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"

using namespace platform;

namespace testing_support {

DialogTest::DialogTest() {
    LoadScene(kMainScene);
}

FlexibleWindow* DialogTest::Dialog() {
    return FlexibleWindow::Instance();
}

GameObject* DialogTest::Part(const char* path) {
    FlexibleWindow* dialog = Dialog();
    // Looked up again on each call, so a result reflects the dialog as it is now. Renaming an
    // object on one of these paths makes its helper come back empty.
    return dialog ? UI::Find(dialog->gameObject, path) : nullptr;
}

std::string DialogTest::Title() {
    GameObject* title = Part("Window/Background/Tittle/Text");
    return title ? title->GetComponent<Text>()->PlainText() : "";
}

std::vector<std::string> DialogTest::ShownTexts() {
    std::vector<std::string> out;
    GameObject* content = Part("Window/Background/Scroll/Viewport/Content");
    if (!content) return out;
    for (int i = 0; i < content->transform.ChildCount(); ++i) {
        GameObject* child = content->transform.GetChild(i)->gameObject;
        // Elements that are switched off stay among the children, so they have to be skipped here.
        if (!child->ActiveInHierarchy()) continue;
        if (auto* element = child->GetComponent<FlexibleText>())
            out.push_back(element->text->PlainText());
    }
    return out;
}

std::vector<GameObject*> DialogTest::FooterButtons() {
    std::vector<GameObject*> out;
    GameObject* row = Part("Window/Background/Buttons/Viewport/Content");
    if (!row) return out;
    for (int i = 0; i < row->transform.ChildCount(); ++i) {
        GameObject* child = row->transform.GetChild(i)->gameObject;
        if (child->ActiveInHierarchy()) out.push_back(child);
    }
    return out;
}

std::string DialogTest::Label(const GameObject* button) {
    GameObject* label = UI::Find(button, "Text");
    return label ? label->GetComponent<Text>()->PlainText() : "";
}

int DialogTest::ClickSounds() const {
    int count = 0;
    // The cast lets a const method reach the engine. The count covers all events in the list, not
    // just those since the last call.
    for (const AudioEvent& e :
         const_cast<DialogTest*>(this)->engine().GetOrAddSystem<AudioSystem>()->events)
        if (e.action == "oneshot" && e.clip == "fx/button") ++count;
    return count;
}

}  // namespace testing_support
