/*
 * Checks three services by driving them directly: key input, the on-screen keyboard and localised
 * texts. The key tests share one pattern: a call on Input queues a change, a tick of the engine
 * starts the frame in which it shows, and the Get functions are read before the next tick. Two of
 * them add text field focus, first set by hand and then through InputField components on a canvas.
 * All three services are reached through static functions, so what a test sets there lives outside
 * the fixture's own members.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/content/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/TouchScreenKeyboard.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

using InputTest = EngineTest;

// Down and up are edges that last one frame, while held is a level. In the first frame O is down
// and held, in the second only held, and after the release the third shows it up and no longer
// held. The check before the first tick pins that a press stays invisible in the frame that makes
// it.
TEST_F(InputTest, AKeyGoesDownForOneFrameFromTheNextFrameAndStaysHeldUntilReleased) {
    Input::PressKey(KeyCode::O);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::O));
    engine().Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    EXPECT_TRUE(Input::GetKey(KeyCode::O));
    engine().Tick();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::O));
    EXPECT_TRUE(Input::GetKey(KeyCode::O));
    Input::ReleaseKey(KeyCode::O);
    engine().Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::O));
    EXPECT_FALSE(Input::GetKey(KeyCode::O));
}

TEST_F(InputTest, EveryChangeInsideOneFrameCountsAndLostFocusReleasesHeldKeys) {
    // Pressed and released between two frames: it went down and up, and is not held.
    Input::PressKey(KeyCode::A);
    Input::ReleaseKey(KeyCode::A);
    // Both changes land in this one tick. Comparing the held state before and after would miss
    // them, because A is not held on either side, yet its down and its up must both be reported.
    engine().Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    // Released and pressed again: both too, and held.
    Input::PressKey(KeyCode::D);
    engine().Tick();
    Input::ReleaseKey(KeyCode::D);
    Input::PressKey(KeyCode::D);
    // D is held on both sides of this tick, so only the individual changes show that it went up
    // and came down. The last one, the press, decides that it counts as held.
    engine().Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));

    // The window lost focus: what was held goes up.
    Input::ReleaseAllKeys();
    engine().Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    Input::ReleaseKey(KeyCode::D);
    engine().Tick();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::D)) << "a release the game already had";
}

// A key held when a text field takes focus goes up for the game, which never sees the rest of
// what happens to it until it is pressed again after the typing.
TEST_F(InputTest, KeysHeldWhenTypingStartsGoUpForTheGame) {
    // Only the address of this variable matters: it identifies who has the focus, and the same
    // address is passed again to give the focus up.
    int field = 0;
    Input::PressKey(KeyCode::S);
    engine().Tick();
    Input::SetTextFieldFocus(&field, true);
    engine().Tick();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    engine().Tick();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::S));
    // Typed while the field has focus: still hidden once the typing ends.
    Input::PressKey(KeyCode::O);
    engine().Tick();
    Input::SetTextFieldFocus(&field, false);
    engine().Tick();
    EXPECT_FALSE(Input::GetKey(KeyCode::O));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    Input::ReleaseKey(KeyCode::O);
    Input::ReleaseKey(KeyCode::S);
    engine().Tick();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::O));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::S));
    // O becomes visible again only through a fresh press. The releases above produced no up, since
    // the game was never told of the press of O and had already seen S go up.
    Input::PressKey(KeyCode::O);
    engine().Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    EXPECT_TRUE(Input::GetKey(KeyCode::O));
}

// Typing "0" into a name field must not also press the game's "0".
TEST_F(InputTest, KeysActOnNothingWhileATextFieldHasFocus) {
    // Pairs one way of gaining focus with one way of losing it, so that each path through
    // InputField is exercised once.
    struct Case {
        const char* name;
        std::function<void(InputField&)> focus;
        std::function<void(InputField&)> unfocus;
    };
    std::vector<Case> cases = {
        {"activated, then deactivated", [](InputField& f) { f.ActivateInputField(); },
         [](InputField& f) { f.DeactivateInputField(); }},
        {"clicked, then submitted", [](InputField& f) { UI::Click(f.gameObject); },
         [](InputField& f) { f.ProcessTyped("\n"); }},
        {"typed into, then hidden", [](InputField& f) { f.ProcessTyped("0"); },
         [](InputField& f) { f.gameObject->SetActive(false); }},
        {"typed into, then destroyed", [](InputField& f) { f.ProcessTyped("9"); },
         [](InputField& f) { GameObject::Destroy(f.gameObject); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps the objects and focus of one from reaching the next,
        // which is why the canvas is built again every time.
        RestartEngine();
        GameObject* canvas = GameObject::Create("Canvas");
        RectTransform* root = canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        RectTransform* rect = RectTransform::Create("Field", root);
        rect->sizeDelta = {100, 30};
        rect->gameObject->AddComponent<Image>();
        auto* field = rect->gameObject->AddComponent<InputField>();
        RectTransform* other = RectTransform::Create("Other", root);
        auto* second = other->gameObject->AddComponent<InputField>();

        c.focus(*field);
        // Without focus the key checks below would fail for a misleading reason, so the test stops
        // here instead.
        ASSERT_TRUE(Input::TextFieldHasFocus());
        Input::PressKey(KeyCode::Alpha0);
        engine().Tick();
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha0));
        EXPECT_FALSE(Input::GetKey(KeyCode::Alpha0));
        Input::ReleaseKey(KeyCode::Alpha0);
        engine().Tick();
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::Alpha0));

        // Focus belongs to each field: another one letting go leaves it.
        second->ActivateInputField();
        second->DeactivateInputField();
        EXPECT_TRUE(Input::TextFieldHasFocus());

        c.unfocus(*field);
        // Focus has to be gone by the next frame, which leaves room for a loss that is not noticed
        // inside the call itself. The press comes after this tick, so it counts as a new one.
        engine().Tick();
        EXPECT_FALSE(Input::TextFieldHasFocus());
        Input::PressKey(KeyCode::Alpha0);
        engine().Tick();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha0));
    }
}

TEST_F(InputTest, OnScreenKeyboardReportsVisibleFinishedAndTheTextTyped) {
    TouchScreenKeyboard* keyboard =
        TouchScreenKeyboard::Open("", TouchScreenKeyboard::Layout::Default);
    EXPECT_TRUE(keyboard->Active());
    EXPECT_FALSE(keyboard->Done());
    keyboard->Type("hello");
    keyboard->Finish();
    EXPECT_FALSE(keyboard->Active());
    EXPECT_TRUE(keyboard->Done());
    EXPECT_EQ(keyboard->Text(), "hello");

    keyboard = TouchScreenKeyboard::Open("draft");
    keyboard->Cancel();
    EXPECT_EQ(keyboard->GetStatus(), TouchScreenKeyboard::Status::Canceled);
    // Cancelling keeps the text the keyboard was opened with.
    EXPECT_EQ(keyboard->Text(), "draft");
    // The count covers both keyboards opened in this test, although the first was finished before
    // the second appeared.
    EXPECT_EQ(TouchScreenKeyboard::Current().OpenCount(), 2);
}

TEST_F(InputTest, LocalisedTextsComeFromTheCurrentLanguageAndAMissingKeyIsEmpty) {
    TempDir folder;
    WriteFile(folder.Path() / "English.json", R"({"hello": "Hello"})");
    WriteFile(folder.Path() / "Portuguese.json", R"({"hello": "Olá"})");
    auto loaded = Localization::LoadFolder(folder.Path());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    // Loading only returns the tables by language; a language can be selected here because its
    // table is installed first.
    for (auto& [language, texts] : loaded.Value()) Localization::SetTable(language, texts);
    EXPECT_TRUE(Localization::SetLanguage("Portuguese"));
    EXPECT_EQ(Localization::GetText("hello"), "Olá");
    EXPECT_EQ(Localization::GetText("missing"), "");
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    // A refused change of language leaves the previous one in force.
    EXPECT_EQ(Localization::CurrentLanguage(), "Portuguese");

    // The value is a number where a text is required. One bad file fails the whole load, although
    // the other two are still valid, and the message must name both the file and the place inside
    // it.
    WriteFile(folder.Path() / "Spanish.json", R"({"hello": 3})");
    auto bad = Localization::LoadFolder(folder.Path());
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("Spanish.json"), std::string::npos);
    EXPECT_NE(bad.ErrorMessage().find("$.hello"), std::string::npos);
    // A folder that does not exist counts as a successful load, unlike a file that cannot be used.
    EXPECT_TRUE(Localization::LoadFolder(folder.Path() / "none"));
}

}  // namespace
