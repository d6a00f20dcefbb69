// The menu's windows as a player sees them in a real window on a virtual display: the title menu
// and the lobby after the way in through the toolkit's clicks, against the stand-in's web backend
// run in the test; their main texts are read back from the pixels. With ARENA_SCREENSHOT_DIR set
// the two frames are kept there as title.png and lobby.png (the README's pictures).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/InitializeManager.h"
#include "core/LobbyManager.h"
#include "core/LobbyUser.h"
#include "core/Login.h"
#include "core/MenuManager.h"
#include "core/PHPService.h"
#include "core/PatcherManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/PlatformSignIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/window/Window.h"
#include "tests/support/FirstCharacter.h"
#include "tests/support/GameTest.h"
#include "tests/window/TestWindow.h"
#include "tools/standin/Accounts.h"
#include "tools/standin/EventLog.h"
#include "tools/standin/WebBackend.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"

using namespace platform;

namespace {

// Pixels near `color` inside an object's rectangle on screen.
int Count(const WindowPixels& p, const GameObject* object, Color color) {
    // The rectangle is taken as screen pixels and its edges are cut to whole numbers: x 10.6 with
    // width 5 visits columns 10 to 14. Adding a half samples each pixel at its centre.
    Rect r = object->GetComponent<RectTransform>()->WorldRect();
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            Color c = p.AtScreenPoint({x + 0.5f, y + 0.5f});
            // Each channel may differ by less than 0.08, about 20 of 255 levels, so letter edges
            // blended further into the background are not counted. Alpha is not compared.
            if (std::abs(c.r - color.r) < 0.08f && std::abs(c.g - color.g) < 0.08f &&
                std::abs(c.b - color.b) < 0.08f)
                ++n;
        }
    return n;
}

class WindowMenuTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        // The skip returns from SetUp and the test body does not run, but TearDown still does.
        if (!WindowSystem::DisplayAvailable())
            GTEST_SKIP() << "no display: the window tests run under `xvfb-run -a` (Debian xvfb)";
        auto opened = testing_support::OpenTestWindow(engine(), 800, 450);
        ASSERT_TRUE(opened) << opened.ErrorMessage();
        window = opened.Value();
        ASSERT_TRUE(web.Start(0));
        // The handler is added before the test loads its first scene, so each scene loaded
        // afterwards that has a hub gets its service pointed at the backend of this test. A scene
        // without one is passed over.
        SceneManager::SceneLoaded().Add([this](const Scene&) {
            if (StaticComponents* hub = StaticComponents::instance.Get())
                hub->PHPService->baseURL = web.BaseURL();
        });
        // The accounts belong to the fixture and start afresh with each test, so this player has
        // no account yet and the first login leads to registration.
        PlatformSignIn::Instance().UsePlayerId("g-window");
    }
    // This also runs after a skip or a failed assertion in SetUp, when the backend may never have
    // been started.
    void TearDown() override { web.Stop(); }

    // The condition is asked again while the engine runs, up to a limit of 10; callers therefore
    // pass lambdas that read the current state, and assert the result so that a timeout ends the
    // test.
    bool Wait(const std::function<bool()>& done) { return engine().RunUntil(done, 10.0); }
    // A menu that does not exist yet counts as not being on the window, so this can be waited on
    // while a scene is still loading.
    bool MenuOn(OnWindow state) {
        MenuManager* menu = MenuManager::instance.Get();
        return menu && menu->onWindow == state;
    }
    FlexibleWindow* Dialog() { return FlexibleWindow::instance.Get(); }
    // A box still moving does not count as shown. The negation is thus true during an animation as
    // well as after the box has closed.
    bool BoxShown() { return Dialog() && Dialog()->IsOpenned && !Dialog()->OnAnimation; }
    // The dialog is used without a null check, so BoxShown has to be asked first, as the wait for
    // the login message does with its && operator.
    std::string BoxText() {
        FlexibleText* text = Dialog()->textComponent.Get();
        return text && text->text ? text->text->text : "";
    }
    void Keep(const char* name) {
        const char* dir = std::getenv("ARENA_SCREENSHOT_DIR");
        // An unset variable and an empty one both mean that no picture is kept.
        if (!dir || !*dir) return;
        auto saved = window->SavePng(std::filesystem::path(dir) / name);
        EXPECT_TRUE(saved) << saved.ErrorMessage();
    }

    WindowSystem* window = nullptr;
    // The backend is built from the accounts and the log, so both are declared before it; members
    // are destroyed in reverse order, which ends the backend first.
    standin::EventLog standinLog{false};
    standin::Accounts accounts;
    standin::WebBackend web{accounts, standinLog};
};

TEST_F(WindowMenuTest, TheTitleMenuAndTheLobbyShowTheirMainTextsOnScreen) {
    LoadScene(kStartScene);
    auto* start = GameObject::FindObjectOfType<InitializeManager>(true);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(Wait([&] { return start->_ui.play_button->IsInteractable(); }));
    ASSERT_TRUE(UI::Click(start->_ui.play_button->gameObject));
    ASSERT_TRUE(Wait([&] { return MenuOn(OnWindow::Patcher); }));
    // The patcher window is already current here; the extra time lets the picture settle before it
    // is read.
    engine().RunFor(1.0);

    // The title menu: the main button's white "Login" and the first news line's yellow.
    PatcherManager* title = PatcherManager::instance.Get();
    auto pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    EXPECT_GT(Count(pixels.Value(), title->button_text->gameObject, Color::White()), 30);
    GameObject* news = title->_news->gameObject->transform.GetChild(0)->gameObject;
    EXPECT_GT(Count(pixels.Value(), news, PatcherManager::kNewsYellow), 30);
    // Finding no yellow in the second line shows that the yellow counted in the first belongs to
    // its text and not to something drawn behind both.
    EXPECT_EQ(Count(pixels.Value(), title->_news->gameObject->transform.GetChild(1)->gameObject,
                    PatcherManager::kNewsYellow),
              0)
        << "the second line is white";
    Keep("title.png");

    // Registration the first time, then the lobby.
    ASSERT_TRUE(UI::Click(title->gameObject->transform.Find("Login")->gameObject));
    ASSERT_TRUE(Wait([&] { return BoxShown() && BoxText() == Login::kNotFound; }));
    // Closing the message that no account was found leads on to the next box, which holds the name
    // field and the Register button.
    ASSERT_TRUE(UI::Click(Dialog()->_ui->CloseButton()->gameObject));
    ASSERT_TRUE(Wait([&] { return BoxShown(); }));
    InputField* field = nullptr;
    // The dialog may hold inputs that are not in use, so only one active in the hierarchy is
    // taken; with several, the last would win.
    for (FlexibleInput* input : Dialog()->gameObject->GetComponentsInChildren<FlexibleInput>())
        if (input->inputField->gameObject->ActiveInHierarchy()) field = input->inputField.Get();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(UI::Type(field->gameObject, "windowed1\n"));
    engine().Tick();
    Button* send = nullptr;
    // The button is found by its label, not its place, and empty entries are passed over.
    for (const auto& entry : Dialog()->horizontalButtonData)
        if (entry && entry->tittle_text->text == "Register") send = entry->button_component.Get();
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(UI::Click(send->gameObject));
    // Being connected is not enough: the box must also have left its shown state, or it could
    // still stand in the way of the next click. As that state ends when the closing animation
    // starts, the run after this gives it time to finish.
    ASSERT_TRUE(
        Wait([&] { return StaticComponents::instance->ConnectedToAccount && !BoxShown(); }));
    engine().RunFor(0.6);
    // The same button is pressed a second time, now with an account, so it leads to making a
    // character and then to the lobby.
    ASSERT_TRUE(UI::Click(title->gameObject->transform.Find("Login")->gameObject));
    ASSERT_TRUE(testing_support::MakeFirstCharacter(engine(), "Windowed", "A fighter on screen.",
                                                    [&] { return MenuOn(OnWindow::Lobby); }));
    engine().RunFor(1.0);

    // The lobby: the card's gold nickname and the white "Play".
    LobbyManager* lobby = LobbyManager::instance.Get();
    // The title's frame is replaced by a new one; counting in the old pixels would look for the
    // lobby's texts in the title menu.
    pixels = window->ReadPixels();
    ASSERT_TRUE(pixels) << pixels.ErrorMessage();
    const Color gold{1, 0.82f, 0.11f, 1};
    EXPECT_GT(Count(pixels.Value(), lobby->LobbyUser()->nickname_text->gameObject, gold), 30);
    GameObject* play = lobby->gameObject->transform.Find("Play/Text")->gameObject;
    EXPECT_GT(Count(pixels.Value(), play, Color::White()), 30);
    Keep("lobby.png");
}

}  // namespace
