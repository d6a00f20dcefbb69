#include <gtest/gtest.h>

#include "platform/content/Localization.h"
#include "platform/input/Input.h"
#include "platform/input/TouchScreenKeyboard.h"
#include "tests/support/TestEngine.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

using InputTest = EngineTest;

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
    EXPECT_EQ(keyboard->Text(), "draft");
    EXPECT_EQ(TouchScreenKeyboard::Current().OpenCount(), 2);
}

TEST_F(InputTest, LocalisedTextsComeFromTheCurrentLanguageAndAMissingKeyIsEmpty) {
    TempDir folder;
    WriteFile(folder.Path() / "English.json", R"({"hello": "Hello"})");
    WriteFile(folder.Path() / "Portuguese.json", R"({"hello": "Olá"})");
    auto loaded = Localization::LoadFolder(folder.Path());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    for (auto& [language, texts] : loaded.Value()) Localization::SetTable(language, texts);
    EXPECT_TRUE(Localization::SetLanguage("Portuguese"));
    EXPECT_EQ(Localization::GetText("hello"), "Olá");
    EXPECT_EQ(Localization::GetText("missing"), "");
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Portuguese");

    WriteFile(folder.Path() / "Spanish.json", R"({"hello": 3})");
    auto bad = Localization::LoadFolder(folder.Path());
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("Spanish.json"), std::string::npos);
    EXPECT_NE(bad.ErrorMessage().find("$.hello"), std::string::npos);
    EXPECT_TRUE(Localization::LoadFolder(folder.Path() / "none"));
}

}  // namespace
