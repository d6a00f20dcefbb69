// The options as the player meets them in the menu scene: opened, used and closed through the
// toolkit's own clicks, with what each choice stores and does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameContent.h"
#include "core/GameOptions.h"
#include "core/GameSettings.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/content/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Links.h"
#include "platform/services/Audio.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/GameTest.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleSlider.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleToggle.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::GameTest;

namespace {

// Each test gets a fresh fixture, so the main scene is loaded and the pointers are looked up anew
// every time. The helpers find the dialog's elements afresh on each call instead of keeping them,
// because a page can be rebuilt under a test.
class GameOptionsTest : public GameTest {
protected:
    // The scene must be loaded before either lookup. A missing options object leaves the pointer
    // null, which the first test asserts on.
    GameOptionsTest() {
        LoadScene(kMainScene);
        options = GameObject::FindObjectOfType<GameOptions>();
        sound = StaticComponents::instance->soundManager;
    }

    FlexibleWindow* Dialog() { return FlexibleWindow::Instance(); }
    // Waits for the dialog to stop animating, with a limit of 5, then runs one tick more. Running
    // out of time is recorded as a failure but does not stop the test, so callers that depend on
    // the result assert Open() themselves.
    void Settle() {
        EXPECT_TRUE(engine().RunUntil([&] { return !Dialog()->OnAnimation; }, 5));
        engine().Tick();
    }
    // A title object that is not found gives an empty string, so a comparison fails with a
    // readable message instead of reading through null.
    std::string Title() {
        GameObject* title = UI::Find(Dialog()->gameObject, "Window/Background/Tittle/Text");
        return title ? title->GetComponent<Text>()->PlainText() : "";
    }
    // Both halves are needed: a dialog that is still moving in does not count as open.
    bool Open() { return Dialog()->IsOpenned && !Dialog()->OnAnimation; }
    // The dialog's shown elements of class T, top to bottom.
    template <class T>
    std::vector<T*> Shown() {
        // Looks at direct children of the content only, in child order, which is what lets tests
        // index the result. The pointers are good only while the page stands, so ask again after
        // anything that rebuilds it.
        std::vector<T*> found;
        GameObject* content =
            UI::Find(Dialog()->gameObject, "Window/Background/Scroll/Viewport/Content");
        // Without a content object the list is empty, and the size checks in the tests fail
        // cleanly.
        if (!content) return found;
        for (int i = 0; i < content->transform.ChildCount(); ++i) {
            GameObject* child = content->transform.GetChild(i)->gameObject;
            if (!child->ActiveInHierarchy()) continue;
            // GetComponent gives null for a child of another kind, so a mixed page is filtered
            // down to T here; a disabled element is left out as well.
            if (T* element = child->GetComponent<T>(); element && element->Enabled())
                found.push_back(element);
        }
        return found;
    }
    // The main page's buttons by their labels.
    std::vector<FlexibleGridButton*> PageButtons() {
        // Empty slots and disabled buttons are skipped, so an index counts enabled buttons only:
        // with General, Privacy, Sound and the language, Sound is at 2.
        std::vector<FlexibleGridButton*> buttons;
        for (FlexibleGrid* grid : Shown<FlexibleGrid>())
            for (const auto& b : grid->elementData)
                if (b && b->Enabled()) buttons.push_back(b.Get());
        return buttons;
    }
    std::vector<std::string> PageLabels() {
        std::vector<std::string> labels;
        for (FlexibleGridButton* b : PageButtons()) labels.push_back(b->tittle_text->PlainText());
        return labels;
    }
    // Finds the button by the text it shows now, so the label must be in the current language:
    // "Sound" in English, "Som" after the switch. It returns straight after the first match, since
    // the click may have changed the page the list was taken from. An unknown label is recorded as
    // a failure and gives false, which stops a caller that asserts.
    bool Press(const std::string& label) {
        for (FlexibleGridButton* b : PageButtons())
            if (b->tittle_text->PlainText() == label) {
                bool clicked = UI::Click(b->button_component->gameObject);
                Settle();
                return clicked;
            }
        ADD_FAILURE() << "no page button '" << label << "'";
        return false;
    }
    // Works for whichever page the dialog shows; what comes after, the main page or a closed
    // dialog, is left for the caller to check.
    bool Close() {
        bool clicked = UI::Click(UI::Find(Dialog()->gameObject, "Window/Background/Close"));
        Settle();
        return clicked;
    }
    std::vector<FlexibleSlider*> Sliders() { return Shown<FlexibleSlider>(); }
    std::string Label(FlexibleSlider* s) { return s->text->PlainText(); }
    // The event list is counted from its start, so a test takes a count beforehand and compares
    // the difference. Each comparison adds 1 for a match and 0 otherwise.
    int Clicks() {
        int count = 0;
        for (const AudioEvent& e : engine().GetOrAddSystem<AudioSystem>()->events)
            count += e.action == "oneshot" && e.clip == "fx/button";
        return count;
    }

    // Both are found in the loaded scene, and the fixture does not delete them.
    GameOptions* options = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(GameOptionsTest, TheMainPageOffersItsFourButtonsAndClosesWithoutATrace) {
    ASSERT_NE(options, nullptr);
    options->RequestOpen();
    Settle();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), "Options");
    EXPECT_EQ(PageLabels(), (std::vector<std::string>{"General", "Privacy", "Sound", "English"}))
        << "the language's own name, untranslated";
    EXPECT_TRUE(options->initialized);
    ASSERT_TRUE(Close());
    EXPECT_FALSE(Dialog()->IsOpenned);
    // The flag follows the dialog: set while the options are shown, cleared by the close.
    EXPECT_FALSE(options->initialized);
}

// Each sound slider stores what it was let go at; at 0.025 or less its channel is off at 0.
TEST_F(GameOptionsTest, TheSoundPageStoresEachVolumeAndTheSoundManagerAppliesIt) {
    options->RequestOpen();
    Settle();
    ASSERT_TRUE(Press("Sound"));
    EXPECT_FALSE(PageButtons()[2]->button_component->IsInteractable()) << "its page shows";
    // Shown again (its button is disabled meanwhile, so only the code can): one page still.
    options->OnSelectSound(options->lastSelected);
    std::vector<FlexibleSlider*> sliders = Sliders();
    ASSERT_EQ(sliders.size(), 3u) << "the first page is reset before the second is built";
    EXPECT_EQ(Label(sliders[0]), "Music");
    EXPECT_EQ(Label(sliders[1]), "Effects");
    EXPECT_EQ(Label(sliders[2]), "Ambience");
    // A page appended a second time would show two texts here and six sliders above.
    EXPECT_EQ(Shown<FlexibleText>().size(), 1u);
    EXPECT_FLOAT_EQ(sliders[0]->sliderComponent->Value(), 0.2f) << "at the music's volume";
    EXPECT_FLOAT_EQ(sliders[1]->sliderComponent->Value(), 0.35f);

    // The value is what the slider is let go at, and key is where it must be stored; on and volume
    // are what the sound manager must then hold. The rows run in order on one scene, so the music
    // goes off at 0.02 and must come back at 0.03, on either side of the 0.025 limit.
    struct Case {
        int slider;
        float value;
        const char* key;
        bool on;
        float volume;
    } cases[] = {
        {0, 0.02f, "generalVolume", false, 0},
        {0, 0.03f, "generalVolume", true, 0.03f},
        {1, 0, "fxVolume", false, 0},
        {1, 0.8f, "fxVolume", true, 0.8f},
        {2, 0.5f, "ambienceVolume", true, 0.5f},
        {2, 0.01f, "ambienceVolume", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        ASSERT_TRUE(UI::SetSlider(sliders[c.slider]->sliderComponent->gameObject, c.value));
        // The fallback of -1 matches no row, so a key that was never written fails. The raw value
        // is expected even when the channel is off: 0.02 is stored while the volume becomes 0.
        EXPECT_NEAR(PlayerPrefs::GetFloat(c.key, -1), c.value, 1e-3) << "stored as let go";
        // Both arrays are filled again in each pass, after the slider has moved, and follow the
        // slider order: music, effects, ambience.
        const bool on[] = {sound->themeSoundEnabled, sound->FxSoundEnabled,
                           sound->ambienceSoundEnabled};
        const AudioSource* sources[] = {sound->audioSourceLoop, sound->fxSource,
                                        sound->ambienceSource};
        EXPECT_EQ(on[c.slider], c.on);
        EXPECT_NEAR(sources[c.slider]->volume, c.volume, 1e-3);
    }
    EXPECT_TRUE(sound->audioSourceLoop->IsPlaying()) << "the music is back on at 0.03";

    // With the effects off, no click is heard until their slider is above 0.025 again.
    ASSERT_TRUE(UI::SetSlider(sliders[1]->sliderComponent->gameObject, 0));
    // Taken after the effects are muted, so clicks heard earlier in the test do not matter.
    const int before = Clicks();
    // This press switches to Portuguese and removes the sound page, which is why the next one
    // looks for "Som" to bring it back.
    ASSERT_TRUE(Press("English"));
    ASSERT_TRUE(Press("Som"));
    EXPECT_EQ(Clicks(), before);
    // The sliders are fetched again because the earlier pointers belong to the page that was
    // removed.
    ASSERT_TRUE(UI::SetSlider(Sliders()[1]->sliderComponent->gameObject, 0.5f));
    ASSERT_TRUE(Press("Portuguese"));
    EXPECT_EQ(Clicks(), before + 1);
}

TEST_F(GameOptionsTest, TheGeneralPageStoresEachChoiceAndClosesBackToTheMainPage) {
    options->RequestOpen();
    Settle();
    ASSERT_TRUE(Press("General"));
    // One Settle ends at the first moment without an animation; the second waits out one that
    // begins on its last tick.
    Settle();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), "General");
    std::vector<FlexibleToggle*> toggles = Shown<FlexibleToggle>();
    ASSERT_EQ(toggles.size(), 4u);
    // Keys and defaults run in the order of the toggles on the page, so a toggle added or moved
    // there must be added or moved in both arrays.
    const char* keys[] = {"trembleWhenEnergize", "trembleWhenTransformation", "showDamage",
                          "useFixedJoystick"};
    const bool defaults[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(toggles[i]->toggle->IsOn(), defaults[i]) << "shows the stored value";
        ASSERT_TRUE(UI::Click(toggles[i]->toggle->gameObject));
        // Tells a choice that was never written from one written with the wrong value.
        ASSERT_TRUE(PlayerPrefs::HasKey(keys[i]));
        // One click must store the opposite: showDamage goes from true to false, useFixedJoystick
        // from false to true.
        EXPECT_EQ(PlayerPrefs::GetBool(keys[i], defaults[i]), !defaults[i]);
    }
    std::vector<FlexibleSlider*> sliders = Sliders();
    ASSERT_EQ(sliders.size(), 2u);
    EXPECT_EQ(Label(sliders[0]), "Button opacity");
    ASSERT_TRUE(UI::SetSlider(sliders[0]->sliderComponent->gameObject, 0.8f));
    ASSERT_TRUE(UI::SetSlider(sliders[1]->sliderComponent->gameObject, 0.1f));
    EXPECT_NEAR(PlayerPrefs::GetFloat("buttonsOpacity", -1), 0.8f, 1e-3);
    EXPECT_NEAR(PlayerPrefs::GetFloat("canvasSize", -1), 0.1f, 1e-3);

    ASSERT_TRUE(Close());
    Settle();
    ASSERT_TRUE(Open()) << "closing the general page returns to the main page";
    EXPECT_EQ(Title(), "Options");
    EXPECT_EQ(PageLabels().size(), 4u);
    // The general page's toggles must not stay behind on the main page.
    EXPECT_TRUE(Shown<FlexibleToggle>().empty());

    // Opened again, the page shows what was stored.
    ASSERT_TRUE(Press("General"));
    Settle();
    // The first toggle, trembleWhenEnergize, started on and was clicked once, so it must now be
    // off.
    EXPECT_FALSE(Shown<FlexibleToggle>()[0]->toggle->IsOn());
    EXPECT_NEAR(Sliders()[0]->sliderComponent->Value(), 0.8f, 1e-3);
}

// The notice appears in the same dialog as the options, so the title tells which page is up, and
// the four labels show that the main page's buttons came back along with its title.
TEST_F(GameOptionsTest, ThePrivacyNoticeClosesBackToTheMainPage) {
    options->RequestOpen();
    Settle();
    ASSERT_TRUE(Press("Privacy"));
    Settle();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), "Privacy policy");
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Open());
    EXPECT_EQ(Title(), "Options");
    EXPECT_EQ(PageLabels().size(), 4u);
}

// The language button cycles the list; every text of the page follows at once, and closing
// refreshes the news (a recorder stands in for the generic service's request and answers a
// failure at once, so the wait box goes).
TEST_F(GameOptionsTest, TheLanguageButtonSwitchesEveryTextAndClosingRefreshesTheNews) {
    // Starting at -1 keeps "never asked" apart from English's number, which is 0.
    int asked = 0, languageId = -1;
    // The recorder refers to locals of this test, so it must not be called once the body has
    // ended. It calls done before returning, so the failure is handled within the request itself.
    options->requestNews = [&](int limit, int id, std::function<void(bool, int)> done) {
        ++asked;
        languageId = id;
        EXPECT_EQ(limit, 10);
        done(false, 500);
    };
    options->RequestOpen();
    Settle();
    ASSERT_TRUE(Press("English"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Portuguese");
    EXPECT_EQ(Title(), "Opções");
    EXPECT_EQ(PageLabels(),
              (std::vector<std::string>{"Geral", "Privacidade", "Som", "Portuguese"}));
    EXPECT_TRUE(options->changeLanguage);
    ASSERT_TRUE(Press("Som"));
    EXPECT_EQ(Label(Sliders()[0]), "Música");
    ASSERT_TRUE(Press("Portuguese"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English") << "two presses come back";
    EXPECT_TRUE(Sliders().empty()) << "the sound page went";
    // The language is English again, yet the flag stays set: it tells that the button was pressed,
    // not that the language differs. That is why the close below still asks for news.
    EXPECT_TRUE(options->changeLanguage);

    // Must exist before the close, or the line logged for the failed request would be missed.
    testing_support::LogCapture log;
    ASSERT_TRUE(Close());
    // Waits for the request as well as for the dialog to be gone, as the checks below need both.
    ASSERT_TRUE(engine().RunUntil(
        [&] { return asked == 1 && !Dialog()->IsOpenned && !Dialog()->OnAnimation; }, 5));
    EXPECT_EQ(languageId, 0) << "English's number";
    EXPECT_FALSE(options->changeLanguage);
    EXPECT_TRUE(log.Has("error code: 500")) << log.All();

    // News already held for the language: no request, the title menu shows it again.
    StaticComponents::instance->gameSettings->RegisterNews("English", {{"hello", "", ""}});
    int shown = 0;
    options->showNews = [&] { ++shown; };
    options->RequestOpen();
    Settle();
    // Two presses again end at English, the language the news was just registered under.
    ASSERT_TRUE(Press("English"));
    ASSERT_TRUE(Press("Portuguese"));
    ASSERT_TRUE(Close());
    EXPECT_EQ(shown, 1);
    // Still 1 from the first close, so the second one sent no request.
    EXPECT_EQ(asked, 1);
}

}  // namespace
