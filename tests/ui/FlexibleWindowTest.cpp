/*
 * Drives the dialog as its callers and players do: it requests notices, inputs, images and wait
 * boxes, steps the engine, clicks and types, then checks what is shown and which callbacks ran.
 * Callbacks made by Note append to a shared log, so the order of its entries is the order in which
 * they ran. Timing matters throughout: an open callback waits for the opening animation to end,
 * and a callback given to a close waits for the closing one. A test therefore has to call Animate
 * between an action and a check of its delayed result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "platform/content/Localization.h"
#include "platform/input/Input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/FlexibleWindowSettings.h"
#include "tests/ui/DialogFixture.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleInputSettings.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::DialogTest;

namespace {

class FlexibleWindowTest : public DialogTest {
protected:
    // The text is captured by value because the callback runs long after this call has returned.
    // It also captures the test object, so it must not outlive the test.
    FlexibleWindow::Action Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }
    // Waits for the closing animation, so the next request in the same test starts from a closed
    // box.
    void CloseDialog() {
        Dialog()->Close(nullptr);
        Animate();
    }
    // The path must exist, since the result of Part is used unchecked.
    RectTransform* Rect(const char* path) { return Part(path)->GetComponent<RectTransform>(); }
};

// Compares each axis with a small tolerance, as the positions come out of float sums.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(FlexibleWindowTest, AnyScenesDialogIsMadeOnFirstUseAndFoundAgainUntilTheSceneChanges) {
    FlexibleWindow* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Dialog(), dialog);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(dialog->IsOpenned);
    // The handle is taken before the scene changes because it can tell that its object is gone,
    // which the raw pointer cannot.
    Handle<FlexibleWindow> first(dialog);
    LoadScene(kArenaScene);
    EXPECT_FALSE(first);
    FlexibleWindow* next = Dialog();
    ASSERT_NE(next, nullptr);
    // The typed empty Action selects the overload that takes an open callback and not the one that
    // takes a button list.
    next->RequestNotice("Arena", "Ready", nullptr, FlexibleWindow::Action{});
    Animate();
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Ready"});
}

TEST_F(FlexibleWindowTest, NoticeCloseButtonFollowsItsCloseCallback) {
    struct Case {
        const char* name;
        bool onNotice;
        bool withCallback;
        bool closeShown;
        bool clickCloses;
    };
    // RequestNotice shows a close button only if it has a callback, and a click runs that callback
    // but leaves the box open. OnNotice shows the button either way, and a click closes the box.
    const Case cases[] = {
        {"notice without close callback", false, false, false, false},
        {"notice with close callback", false, true, true, false},
        {"OnNotice without callback", true, false, true, true},
        {"OnNotice with callback", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        int soundsAtCallback = -1;
        FlexibleWindow::Action onClose;
        if (c.withCallback)
            onClose = [&] {
                // Stores the sound count at the moment of the callback, so the test can tell
                // whether the callback ran before or after the click sound.
                soundsAtCallback = ClickSounds();
                log.push_back("closed");
            };
        if (c.onNotice) {
            Dialog()->OnNotice("Notice", "Hello", onClose, Note("opened"));
        } else {
            Dialog()->RequestNotice("Notice", "Hello", onClose, Note("opened"));
        }
        // Even the open callback may not run inside the request itself.
        EXPECT_TRUE(log.empty());
        Animate();
        EXPECT_EQ(log, std::vector<std::string>{"opened"});
        EXPECT_EQ(Title(), "Notice");
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Hello"});
        EXPECT_EQ(Shown(CloseButton()), c.closeShown);
        // A hidden button refuses the click, so this box has to be closed from code before the
        // next case.
        if (!c.closeShown) {
            EXPECT_FALSE(UI::Click(CloseButton()));
            Animate();
            EXPECT_TRUE(DialogShown());
            CloseDialog();
            continue;
        }
        int sounds = ClickSounds();
        EXPECT_TRUE(UI::Click(CloseButton()));
        EXPECT_EQ(ClickSounds(), sounds + 1);
        // DialogShown turns false as soon as closing starts, before the animation has run.
        EXPECT_EQ(DialogShown(), !c.clickCloses);
        if (c.withCallback && !c.clickCloses) {
            // Runs at once, before the click sound, and the box stays.
            EXPECT_EQ(log.back(), "closed");
            EXPECT_EQ(soundsAtCallback, sounds);
        }
        // Right after the click the close callback is still waiting for the animation, so the log
        // must still end with the open entry.
        if (c.withCallback && c.clickCloses) {
            EXPECT_EQ(log.back(), "opened");
        }
        Animate();
        if (c.withCallback) {
            EXPECT_EQ(log.back(), "closed");
        }
        if (c.clickCloses) {
            EXPECT_FALSE(DialogShown());
            EXPECT_FALSE(Dialog()->IsOpenned);
        } else {
            EXPECT_TRUE(DialogShown());
            CloseDialog();
        }
    }
}

TEST_F(FlexibleWindowTest, ConfirmationFooterButtonPlaysTheSoundThenRunsItsActionAfterTheClose) {
    FlexibleWindow* dialog = Dialog();
    int soundsAtClick = -1;
    // The data is shared with the dialog, which fills in Component during the request; the test
    // later reaches the live button through it.
    auto yes = std::make_shared<FlexibleButtonData>(
        "Yes",
        [&] {
            // The count is taken inside the action to show that the sound comes first. The action
            // then only asks for a close, and its own note waits for that close to end.
            soundsAtClick = ClickSounds();
            Dialog()->Close(Note("deleted"));
        },
        true);
    yes->buttonWidth = 50;
    // The false makes the button start out not interactable, while the one above can be clicked at
    // once.
    auto no = std::make_shared<FlexibleButtonData>("No", Note("kept"), false);
    int sounds = ClickSounds();
    dialog->RequestNotice("Delete", "Delete this character?", nullptr,
                          FlexibleWindow::ButtonList{yes, no});
    // The buttons are set up at once, before the box has opened.
    ASSERT_TRUE(yes->Component && no->Component);
    EXPECT_TRUE(yes->Component->Enabled());
    EXPECT_EQ(yes->ButtonSprite.name,
              Dialog()->Settings().horizontalButtonSettings.buttonBackground.name);
    Animate();

    auto buttons = FooterButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(Label(buttons[0]), "Yes");
    EXPECT_EQ(Label(buttons[1]), "No");
    // The theme's button width, whatever the request said.
    EXPECT_FLOAT_EQ(buttons[0]->GetComponent<RectTransform>()->Width(), 110);
    EXPECT_FALSE(Shown(CloseButton()));
    // Not interactable until its caller enables it.
    EXPECT_FALSE(UI::Click(buttons[1]));
    no->Component->EnableButton(true);
    EXPECT_TRUE(UI::Click(buttons[1]));
    EXPECT_EQ(log, std::vector<std::string>{"kept"});

    EXPECT_TRUE(UI::Click(buttons[0]));
    // Two clicks have sounded by now: the accepted one on the other button and this one. The
    // refused click added none.
    EXPECT_EQ(soundsAtClick, sounds + 2);
    EXPECT_FALSE(DialogShown());
    // The box is already hidden, but the close callback has not run, so the last entry is still
    // that of the other button.
    EXPECT_EQ(log.back(), "kept");
    Animate();
    EXPECT_EQ(log.back(), "deleted");

    // The next box reuses the footer buttons it needs and hides the rest.
    auto ok = std::make_shared<FlexibleButtonData>("Ok", nullptr, true);
    dialog->RequestNotice("Done", "Deleted", nullptr, FlexibleWindow::ButtonList{ok});
    Animate();
    buttons = FooterButtons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(Label(buttons[0]), "Ok");
    // The second button's data is kept although only one button is shown, ready for a later box
    // that needs two.
    EXPECT_EQ(dialog->horizontalButtonData.size(), 2u);
    // A button without an action does nothing, not even the sound.
    sounds = ClickSounds();
    UI::Click(buttons[0]);
    EXPECT_EQ(ClickSounds(), sounds);
}

TEST_F(FlexibleWindowTest, TextInputKeepsItsLimitAndReportsWhenEditingEnds) {
    std::vector<std::string> finished;
    int minimum = -1;
    // The limits are 3 and 12, and the field starts with 3 characters. Typing 13 more would make
    // 16, so the last 4 are dropped and the text ends at "l".
    FlexibleInputSettings settings(
        "Nickname", 3, 12, "abc",
        [&](const std::string& text, const FlexibleInputSettings& record) {
            finished.push_back(text);
            // The callback gets the settings back with the text, so one handler can apply the
            // minimum of whichever request it serves.
            minimum = record.MinCharacter();
        });
    Dialog()->RequestInput("Register", "Choose a nickname", settings, nullptr, Note("opened"));
    Animate();
    EXPECT_EQ(log, std::vector<std::string>{"opened"});
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Choose a nickname"});
    EXPECT_FALSE(Shown(CloseButton()));
    GameObject* field = Part("Window/Background/Scroll/Viewport/Content/Flexible Input/Field");
    ASSERT_TRUE(Shown(field));
    EXPECT_EQ(UI::Find(field->transform.Parent()->gameObject, "Tittle")->GetComponent<Text>()->text,
              "Nickname");
    EXPECT_EQ(field->GetComponent<InputField>()->GetText(), "abc");

    EXPECT_TRUE(UI::Type(field, "defghijklmnop"));
    EXPECT_EQ(field->GetComponent<InputField>()->GetText(), "abcdefghijkl");
    // Typing alone reports nothing; the callback waits for the edit to end.
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(UI::Submit(field));
    EXPECT_EQ(finished, std::vector<std::string>{"abcdefghijkl"});
    EXPECT_EQ(minimum, 3);
    // Leaving the field ends editing too.
    UI::Type(field, "\b\b");
    UI::Deselect(field);
    EXPECT_EQ(finished.back(), "abcdefghij");

    // With a close callback there is a close button, which leaves the box open.
    Dialog()->Close(
        [&] { Dialog()->RequestInput("Register", "Again", settings, Note("closed"), nullptr); });
    // Two runs are needed: the first ends the close, whose callback makes the new request, and the
    // second opens that box.
    Animate();
    Animate();
    EXPECT_TRUE(Shown(CloseButton()));
    UI::Click(CloseButton());
    EXPECT_EQ(log.back(), "closed");
    EXPECT_TRUE(DialogShown());
}

TEST_F(FlexibleWindowTest, NetworkWaitBoxLetsItsCallerSendOnlyOnceItHasOpened) {
    int sent = 0;
    Dialog()->OnNetworkRequest([&] { ++sent; });
    // A tenth of a second is shorter than the opening animation, so the caller's action must still
    // be waiting.
    engine().RunFor(0.1);
    EXPECT_EQ(sent, 0);
    Animate();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(Title(), "Please wait");
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Talking to the server..."});
    EXPECT_FALSE(Shown(CloseButton()));
    // The reply closes it.
    Dialog()->Close(Note("reply shown"));
    Animate();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(log, std::vector<std::string>{"reply shown"});

    // The change applies to the next request, which looks its title up in the new language.
    Localization::SetLanguage("Portuguese");
    Dialog()->OnNetworkRequest(nullptr);
    Animate();
    EXPECT_EQ(Title(), "Aguarde");
}

TEST_F(FlexibleWindowTest, DisconnectBoxClosesTheOpenBoxFirstAndShowsTheReason) {
    Dialog()->RequestNotice("Lobby", "Welcome back", nullptr, FlexibleWindow::Action{});
    Animate();
    // The open box starts closing at once, and the disconnect box follows only when that has
    // ended. This is why two animation runs come before the next check.
    Dialog()->OnDisconnect(2, Note("back to title"));
    EXPECT_FALSE(DialogShown());
    Animate();
    Animate();
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Title(), "Disconnected");
    // The number at the end of the message is the reason passed to OnDisconnect.
    EXPECT_EQ(ShownTexts(),
              std::vector<std::string>{"A conexão com o servidor foi encerrada: ID: 2"});
    ASSERT_TRUE(Shown(CloseButton()));
    UI::Click(CloseButton());
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(log.empty());
    Animate();
    EXPECT_EQ(log, std::vector<std::string>{"back to title"});

    // With nothing open it opens at once.
    Dialog()->OnDisconnect(0, nullptr);
    // One run is enough here, because there is no box to close first.
    Animate();
    EXPECT_EQ(ShownTexts(),
              std::vector<std::string>{"A conexão com o servidor foi encerrada: ID: 0"});
}

TEST_F(FlexibleWindowTest, ASecondOpenDuringTheAnimationDropsTheFirstOpensCallback) {
    Dialog()->RequestNotice("First", "one", nullptr, Note("first opened"));
    engine().RunFor(0.1);
    EXPECT_TRUE(Dialog()->OnAnimation);
    // Replaces the pending open callback as well as the content. The animation that is under way
    // then runs only the second callback, once.
    Dialog()->RequestNotice("Second", "two", nullptr, Note("second opened"));
    Animate();
    EXPECT_EQ(log, std::vector<std::string>{"second opened"});
    EXPECT_EQ(Title(), "Second");
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"two"});
    EXPECT_FALSE(Dialog()->OnAnimation);

    // Opening the open box again rebuilds it instead of leaving it stuck.
    Dialog()->RequestNotice("Third", "three", nullptr, Note("third opened"));
    Animate();
    EXPECT_EQ(log.back(), "third opened");
    EXPECT_TRUE(DialogShown());
}

TEST_F(FlexibleWindowTest, InsertOverrideEventDefersActionsToTheEndOfTheRunningAnimation) {
    FlexibleWindow* dialog = Dialog();
    dialog->RequestNotice("Searching", "Looking for a match", nullptr, Note("opened"));
    engine().RunFor(0.1);
    ASSERT_TRUE(dialog->OnAnimation);
    // The list has an empty action in the middle, which must be skipped without stopping those
    // after it. The others run in list order, ahead of the request's own open callback.
    dialog->InsertOverrideEvent({Note("match found"), nullptr, Note("load arena")});
    EXPECT_TRUE(log.empty());
    Animate();
    EXPECT_EQ(log, (std::vector<std::string>{"match found", "load arena", "opened"}));
    CloseDialog();
    // The inserted actions are used up by one animation: the closing one must not run them again,
    // so the log stays at 3.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(FlexibleWindowTest, ConfigureSizesTheBodyToItsContent) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        float limit;  // 0: none
        float height;
    };
    // Theme: scrollHeight 60, lines of 12 at size 10, spacing 2, 41 characters to a line.
    const Case cases[] = {
        {"no element", {}, 0, 60},
        {"one line", {"Hello"}, 0, 60 + 14},
        {"three lines", {"a\nb\nc"}, 0, 60 + 38},
        {"wrapped", {std::string(50, 'x')}, 0, 60 + 26},
        {"two texts", {"a", "b"}, 0, 60 + 28},
        {"limited", {"a\nb\nc"}, 80, 80},
        {"under the limit", {"a"}, 266, 74},
    };
    FlexibleWindow* dialog = Dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->ConfigureTittle(c.name);
        dialog->Clear();
        // A limit lasts only until the close that ends the case, so it cannot leak into the next
        // one.
        if (c.limit > 0) dialog->OverrideLimit(true, c.limit);
        // The content is built when the box has opened. The callback refers to the case by
        // reference, which holds because Animate runs it within the same pass of the loop.
        dialog->ExternalOpen([&] {
            for (const std::string& text : c.texts)
                dialog->RequestElement<FlexibleText>(FlexibleTextSettings(text));
            dialog->Configure(275);
        });
        Animate();
        RectTransform* body = Rect("Window/Background");
        RectTransform* scroll = Rect("Window/Background/Scroll");
        RectTransform* footer = Rect("Window/Background/Buttons");
        EXPECT_FLOAT_EQ(body->Height(), c.height);
        EXPECT_FLOAT_EQ(body->Width(), 275);
        // The scroll area gets what the fixed 60 leaves over. For a body of 74 that is 14, and
        // with no element it is 0.
        EXPECT_EQ(scroll->Size(), (Vector2{205, c.height - 60}));
        // The positions follow the height. At 74 the body's centre is at 37, the scroll area at
        // -37 - 10 = -47 and the footer at -74 - 18 + 8 = -84.
        ExpectNear(body->LocalPosition(), {0, c.height / 2});
        ExpectNear(scroll->LocalPosition(), {0, -c.height / 2 - 10});
        EXPECT_EQ(footer->Size(), (Vector2{205, 36}));
        ExpectNear(footer->LocalPosition(), {0, -c.height - 18 + 8});
        EXPECT_FLOAT_EQ(dialog->ScrollWidth(), 205);
        CloseDialog();
    }
}

TEST_F(FlexibleWindowTest, HeightLimitHoldsForConfigureOnlyAndUntilTheNextClose) {
    FlexibleWindow* dialog = Dialog();
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "line\n";
    thirty.pop_back();
    // Must come before the request, which sizes the body.
    dialog->OverrideLimit(true, 266);
    dialog->RequestNotice("Rules", thirty, nullptr, FlexibleWindow::Action{});
    Animate();
    RectTransform* body = Rect("Window/Background");
    EXPECT_FLOAT_EQ(body->Height(), 266);
    // This update sizes the body without the limit, so it grows from 266 to the full 60 + 360 + 2
    // = 422.
    dialog->UpdateOnInserElement();
    EXPECT_FLOAT_EQ(body->Height(), 60 + 30 * 12 + 2);
    CloseDialog();
    dialog->RequestNotice("Rules", thirty, nullptr, FlexibleWindow::Action{});
    Animate();
    // The same text without a new OverrideLimit gets its full height, so the close has removed the
    // limit.
    EXPECT_FLOAT_EQ(body->Height(), 60 + 30 * 12 + 2);
}

TEST_F(FlexibleWindowTest, OverrideNoticeChangesTheTextAndTheCloseButton) {
    FlexibleWindow* dialog = Dialog();
    dialog->OnNetworkRequest(nullptr);
    Animate();
    // Changes the open box in place: text, height and close button are right without another
    // animation. Two lines give 60 + 24 + 2 = 86.
    dialog->OverrideNotice("Could not reach the server\nErrorID: 0", Note("retry"));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Could not reach the server\nErrorID: 0"});
    EXPECT_FLOAT_EQ(Rect("Window/Background")->Height(), 60 + 24 + 2);
    UI::Click(CloseButton());
    EXPECT_EQ(log, std::vector<std::string>{"retry"});
    EXPECT_TRUE(DialogShown());
    // This variant closes on a click, so its callback waits for the animation, unlike the one
    // above, which ran during the click.
    dialog->OnOverrideNotice("Done", Note("closed"));
    UI::Click(CloseButton());
    EXPECT_FALSE(DialogShown());
    Animate();
    EXPECT_EQ(log.back(), "closed");
}

TEST_F(FlexibleWindowTest, ImageBoxShowsOneCaptionedImageAndClosesThenCallsBack) {
    // The second argument never reaches the screen: the box is expected to show no text element at
    // all, only the captioned image.
    Dialog()->RequestImage("Reward", "unused", FlexibleImageData("Gold", Sprite("icons/gold")),
                           Note("taken"));
    Animate();
    GameObject* grid = Part("Window/Background/Scroll/Viewport/Content/Flexible Image Grid");
    ASSERT_TRUE(Shown(grid));
    auto* layout = grid->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(layout->cellSize, (Vector2{60, 60}));
    // A single image gives a grid with a count of 1.
    EXPECT_EQ(layout->constraintCount, 1);
    GameObject* image = UI::Find(grid, "Flexible Image");
    ASSERT_TRUE(Shown(image));
    EXPECT_EQ(UI::Find(image, "Icon")->GetComponent<Image>()->sprite.name, "icons/gold");
    EXPECT_EQ(UI::Find(image, "Tittle")->GetComponent<Text>()->text, "Gold");
    EXPECT_TRUE(ShownTexts().empty());
    UI::Click(CloseButton());
    Animate();
    EXPECT_EQ(log, std::vector<std::string>{"taken"});
}

TEST_F(FlexibleWindowTest, TheOKeyReappliesTheThemeWithTheDeveloperKeysOnly) {
    Dialog()->RequestNotice("Theme", "Hello", nullptr, FlexibleWindow::Action{});
    Animate();
    // Changes the shared theme record only. The open dialog keeps its font size until the theme is
    // applied again.
    StaticComponents::instance->orvane->flexibleWindowSettings.tittleSettings.fontSize = 22;
    Text* title = Part("Window/Background/Tittle/Text")->GetComponent<Text>();
    const float authored = title->fontSize;
    // If the authored size were already 22, the last check would pass without the theme being
    // reapplied.
    EXPECT_NE(authored, 22);
    // A player's O charges the fighter; the dialog stays as it is.
    Input::PressKey(KeyCode::O);
    engine().Tick();
    EXPECT_FLOAT_EQ(title->fontSize, authored);
    // The key has to be released for a frame, so that the press below counts as a new one.
    Input::ReleaseKey(KeyCode::O);
    engine().Tick();

    StaticComponents::instance->developerKeys = true;
    Input::PressKey(KeyCode::O);
    engine().Tick();
    EXPECT_FLOAT_EQ(title->fontSize, 22);
}

}  // namespace
