/*
 * Draws the options pages in one shared dialog and carries each choice to the player prefs, the
 * sound manager or the localisation. Opening leads through the dialog's callback to Configure,
 * which builds the main page, whose buttons lead on to the other pages. The sound page is added to
 * the main page and tracked as local elements, while a language press redraws the main page whole.
 * The language switches at the press, but the news for it is looked up once the dialog is closed.
 * Callbacks that return to this object hold a handle and resolve it when they run, so a destroyed
 * object is skipped.
 */
#include "core/GameOptions.h"

#include "core/GameSettings.h"
#include "core/GameUtils.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "core/TranslateHandler.h"
#include "platform/content/Localization.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "ui/FlexibleButtonData.h"
#include "ui/FlexibleButtonSettings.h"
#include "ui/FlexibleElementSettings.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleSlider.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleToggle.h"
#include "ui/FlexibleWindow.h"
#include "ui/TextSettings.h"

using platform::Handle;
using platform::PlayerPrefs;

// Holds whichever object woke last; a second one replaces the first.
platform::EngineHandle<GameOptions> GameOptions::Instance;

namespace {

// Shared by the main and the general page, so the width stays the same when one gives way to the
// other.
constexpr float kWidth = 275;
constexpr int kNewsLimit = 10;
// A sound slider let go at or below this switches its channel off.
constexpr float kSilent = 0.025f;
// The language button's mapping from a position of the list to a language.
constexpr const char* kLanguages[] = {"English", "Portuguese", "Spanish"};

// Null when there is no hub or the hub has no sound manager, so callers test the result. Choices
// are still stored in that case, only nothing is heard.
SoundManager* Sounds() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->soundManager : nullptr;
}

void ButtonSound() {
    if (SoundManager* sounds = Sounds()) sounds->PlayButtonSound();
}

// The general page's switches and sliders: title key, stored key, default.
struct StoredToggle {
    // Passed to TranslateHandler for the visible title; it may differ from the stored key, as
    // "shakeWhenEnergize" does from "trembleWhenEnergize".
    const char* hash;
    // The name PlayerPrefs keeps the choice under. Renaming it would cut players off from what
    // they had saved and show them the default again.
    const char* key;
    bool byDefault;
};
// The general page requests its switches in this order, and all of them before the sliders.
constexpr StoredToggle kToggles[] = {
    {"shakeWhenEnergize", "trembleWhenEnergize", true},
    {"shakeOnTransformation", "trembleWhenTransformation", true},
    {"showDamage", "showDamage", true},
    {"fixedJoystick", "useFixedJoystick", false},
};
struct StoredSlider {
    const char* hash;
    const char* key;
    float byDefault;
};
constexpr StoredSlider kSliders[] = {
    {"buttonOpacity", "buttonsOpacity", 0.5f},
    {"gameplayUiSize", "canvasSize", 0.5f},
};

}  // namespace

// The match is exact and case-sensitive. The position itself is sent as the language's number, so
// reordering kLanguages would change the numbers of existing languages.
int GameOptions::LanguageId(std::string_view language) {
    for (int i = 0; i < static_cast<int>(std::size(kLanguages)); ++i)
        if (language == kLanguages[i]) return i;
    return -1;
}

void GameOptions::Awake() {
    Instance = this;
}

// Looks the window up on first use and again whenever the kept handle is empty. The result can
// still be null, so callers check it each time instead of relying on an earlier call.
FlexibleWindow* GameOptions::Motor() {
    if (!_motor) _motor = FlexibleWindow::Instance();
    return _motor.Get();
}

// The page is built in the dialog's callback, not here. The handle covers the case that this
// object is gone by the time the callback runs.
void GameOptions::RequestOpen() {
    ButtonSound();
    Handle<GameOptions> self(this);
    if (FlexibleWindow* motor = Motor())
        motor->ExternalOpen([self] {
            if (GameOptions* options = self.Get()) options->Configure();
        });
}

// Both flags drop before the dialog is asked to close. Without a window the callback is discarded
// unrun, so nothing that must happen may depend on it alone.
void GameOptions::RequestClose(Action onCloseEvent) {
    initialized = false;
    languageInitialized = false;
    if (FlexibleWindow* motor = Motor()) motor->ExternalClose(std::move(onCloseEvent));
}

// Builds the main page from nothing, which lets it serve the first opening, the return from
// another page and the redraw after a language press alike. Titles are translated during this
// call, so a new language shows only once it runs again.
void GameOptions::Configure() {
    FlexibleWindow* motor = Motor();
    if (!motor) return;
    motor->ConfigureTittle(TranslateHandler::GetMessage("options"));
    motor->ClearFlexibleButtonData();
    motor->ClearFlexibleData();
    // The sound page's elements went with the others.
    localFlexibleData.clear();
    // Stays true while the general page or the privacy policy is shown, since neither goes through
    // RequestClose.
    initialized = true;

    using Record = FlexibleButtonSettings<FlexibleGridButton>;
    Handle<GameOptions> self(this);
    // A page button: its record is handed to its own handler, which keeps it as the one chosen.
    auto page = [self](const std::string& tittle, void (GameOptions::*handler)(const PageButton&)) {
        auto record = std::make_shared<Record>();
        record->tittle = tittle;
        // The record owns this callback, so a shared pointer captured here would make the record
        // own itself and never be freed. The weak one is locked at the press to get the record for
        // the handler.
        record->OnClickEvent = [self, handler, weak = std::weak_ptr<Record>(record)] {
            GameOptions* options = self.Get();
            if (PageButton pressed = weak.lock(); options && pressed) (options->*handler)(pressed);
        };
        return record;
    };
    auto general = std::make_shared<Record>();
    general->tittle = TranslateHandler::GetMessage("general");
    // The general page is another opening of the same dialog, so it is requested from the close
    // callback and not beside the close.
    general->OnClickEvent = [self] {
        ButtonSound();
        GameOptions* options = self.Get();
        if (FlexibleWindow* dialog = options ? options->Motor() : nullptr)
            dialog->Close([self] {
                if (GameOptions* o = self.Get()) o->RequestGeneralOptions();
            });
    };
    auto privacy = std::make_shared<Record>();
    privacy->tittle = TranslateHandler::GetMessage("privacy");
    privacy->OnClickEvent = [self] {
        if (GameOptions* options = self.Get()) options->OpenPrivacyPolicy();
    };
    FlexibleGridSettings grid(100, 2);
    grid.OverrideTextSettings(
        TextSettings(platform::TextAlignment::Center, 11, platform::Color::White()));
    // The language's name as the localisation gives it, untranslated.
    grid.Insert({general, privacy,
                 page(TranslateHandler::GetMessage("sound"), &GameOptions::OnSelectSound),
                 page(platform::Localization::CurrentLanguage(), &GameOptions::OnSelectLanguage)});
    motor->RequestElement<FlexibleGrid, FlexibleGridSettings, FlexibleGridButton>(grid);
    motor->Configure(kWidth);
    // Closing has two endings: a plain one, and one that goes on to SyncLanguage if a language
    // button was pressed since the last close.
    motor->ConfigureCloseButton([self] {
        GameOptions* options = self.Get();
        if (!options) return;
        if (!options->changeLanguage) {
            options->RequestClose(nullptr);
            return;
        }
        // Lowered before closing, so that the next close without a language press is a plain one
        // and asks for no news.
        options->changeLanguage = false;
        options->RequestClose([self] {
            if (GameOptions* o = self.Get()) o->SyncLanguage();
        });
    });
}

// Adds the sound page to the main page already drawn. The old local elements are reset first, so
// pressing again replaces the text and sliders instead of stacking a second set.
void GameOptions::OnSelectSound(const PageButton& settings) {
    FlexibleWindow* motor = Motor();
    if (!motor) return;
    ButtonSound();
    OnToggleButton(settings, true);
    ClearLocalElement();
    languageInitialized = false;
    // Kept with the page, so that a second press shows one page.
    InsertLocalElement(motor->RequestElement<FlexibleText>(
        FlexibleTextSettings(TranslateHandler::GetMessage("soundSettings"))));
    SoundManager* sounds = Sounds();
    Handle<GameOptions> self(this);
    // Wraps a member function as the plain callback a slider takes, so the three channels differ
    // only in the handler named.
    auto slider = [self](void (GameOptions::*handler)(float)) {
        return [self, handler](float value) {
            if (GameOptions* options = self.Get()) (options->*handler)(value);
        };
    };
    // The sliders start from the sound manager's current volumes, not from the stored prefs;
    // without a manager they start at 0.
    CreateSlider("generalVolume", sounds ? sounds->ThemeVolume : 0,
                 slider(&GameOptions::OnFinishGeneralSoundSlider));
    CreateSlider("fxVolume", sounds ? sounds->FxVolume : 0,
                 slider(&GameOptions::OnFinishFXVolumeSlider));
    CreateSlider("ambienceVolume", sounds ? sounds->AmbienceVolume : 0,
                 slider(&GameOptions::OnFinishAmbienceVolumeSlider));
    motor->UpdateOnInserElement();
    motor->UpdateOnInserElement();
}

// Requests one slider and records it as a local element, so that ClearLocalElement can later
// remove it without touching the button grid.
void GameOptions::CreateSlider(const std::string& hash, float initialValue,
                               std::function<void(float)> onSlider) {
    FlexibleWindow* motor = Motor();
    if (!motor) return;
    FlexibleSlider* slider = motor->RequestElement<FlexibleSlider>(FlexibleSliderSettings(
        TranslateHandler::GetMessage(hash), initialValue, std::move(onSlider)));
    generalSoundSlider = slider;
    InsertLocalElement(slider);
}

namespace {

// Stores what the player let go at, then switches the channel and sets its volume.
void SoundSlider(const char* key, float value, void (SoundManager::*enable)(bool),
                 void (SoundManager::*setVolume)(float)) {
    // The raw value is stored even when it counts as silent: 0.02 is saved as 0.02 while the
    // channel goes off at volume 0. At 0.025 exactly the channel is off too, and 0.3 turns it on
    // at 0.3. Storing comes first, so the choice survives a missing sound manager.
    PlayerPrefs::SetFloat(key, value);
    SoundManager* sounds = Sounds();
    if (!sounds) return;
    const bool on = value > kSilent;
    (sounds->*enable)(on);
    (sounds->*setVolume)(on ? value : 0);
}

}  // namespace

void GameOptions::OnFinishGeneralSoundSlider(float value) {
    SoundSlider("generalVolume", value, &SoundManager::EnableGeneralSound,
                &SoundManager::SetGeneralSoundVolume);
}

void GameOptions::OnFinishFXVolumeSlider(float value) {
    SoundSlider("fxVolume", value, &SoundManager::EnableFX, &SoundManager::SetFXSoundVolume);
}

void GameOptions::OnFinishAmbienceVolumeSlider(float value) {
    SoundSlider("ambienceVolume", value, &SoundManager::EnableAmbience,
                &SoundManager::SetAmbienceSoundVolume);
}

// Steps to the next language in the list. The pressed button is not disabled, because it must stay
// usable for the next step.
void GameOptions::OnSelectLanguage(const PageButton& settings) {
    ButtonSound();
    OnToggleButton(settings, false);
    ClearLocalElement();
    const std::string& current = platform::Localization::CurrentLanguage();
    int at = -1;
    // With English and Portuguese listed, English gives 0 and moves to 1, Portuguese gives 1 and
    // wraps to 0, and Spanish leaves -1 and moves to 0. The new index is then read in kLanguages,
    // so both lists must share their order.
    for (int i = 0; i < static_cast<int>(languageData.size()); ++i)
        if (languageData[static_cast<size_t>(i)] == current) at = i;
    // After the last, or from a language not in the list: the first.
    languageIndex = at == static_cast<int>(languageData.size()) - 1 ? 0 : at + 1;
    // The list of names can be changed from outside and may outgrow the mapping; an index past
    // kLanguages leaves the language alone.
    if (languageIndex < static_cast<int>(std::size(kLanguages)) &&
        !platform::Localization::SetLanguage(kLanguages[languageIndex]))
        platform::Log::Warning("options: no texts in ", kLanguages[languageIndex],
                               "; the language stays ", current);
    // Read by the close button, which then looks up the news. Several presses before closing still
    // lead to one lookup, for the language current at that time.
    changeLanguage = true;
    Configure();
}

// Replaces the dialog's whole content. Switches and sliders read their stored value as they are
// created and write it back from their own callbacks.
void GameOptions::RequestGeneralOptions() {
    FlexibleWindow* motor = Motor();
    if (!motor) return;
    Handle<GameOptions> self(this);
    motor->ExternalOpen([self, tittle = TranslateHandler::GetMessage("general")] {
        GameOptions* options = self.Get();
        FlexibleWindow* dialog = options ? options->Motor() : nullptr;
        if (!dialog) return;
        dialog->ConfigureTittle(tittle);
        dialog->ClearFlexibleButtonData();
        dialog->ClearFlexibleData();
        options->localFlexibleData.clear();
        // Each callback copies the key pointer, not the row reference; it points to a string
        // literal and so remains valid after the loop.
        for (const StoredToggle& t : kToggles)
            dialog->RequestElement<FlexibleToggle>(
                ToggleSettings(TranslateHandler::GetMessage(t.hash),
                               PlayerPrefs::GetBool(t.key, t.byDefault), [key = t.key](bool on) {
                                   ButtonSound();
                                   PlayerPrefs::SetBool(key, on);
                               }));
        for (const StoredSlider& s : kSliders)
            dialog->RequestElement<FlexibleSlider>(FlexibleSliderSettings(
                TranslateHandler::GetMessage(s.hash), PlayerPrefs::GetFloat(s.key, s.byDefault),
                [key = s.key](float value) { PlayerPrefs::SetFloat(key, value); }));
        dialog->Configure(kWidth);
        // Back to the main page, not to the screen below.
        dialog->ConfigureCloseButton([self] {
            GameOptions* o = self.Get();
            if (FlexibleWindow* d = o ? o->Motor() : nullptr)
                d->Close([self] {
                    GameOptions* reopened = self.Get();
                    if (FlexibleWindow* again = reopened ? reopened->Motor() : nullptr)
                        again->ExternalOpen([self] {
                            if (GameOptions* back = self.Get()) back->Configure();
                        });
                });
        });
    });
}

// The dialog is closed before the policy is requested, and the callback handed over builds the
// main page again.
void GameOptions::OpenPrivacyPolicy() {
    FlexibleWindow* motor = Motor();
    if (!motor) return;
    Handle<GameOptions> self(this);
    motor->Close([self] {
        GameUtils::OpenPrivacyPolicy([self] {
            if (GameOptions* options = self.Get()) options->Configure();
        });
    });
}

// News already registered for the language is shown at once; otherwise the dialog serves as a wait
// box during the request.
void GameOptions::SyncLanguage() {
    StaticComponents* hub = StaticComponents::instance.Get();
    const GameSettings* settings = hub ? hub->gameSettings : nullptr;
    const std::string& language = platform::Localization::CurrentLanguage();
    if (settings && settings->GetNoticeData(language)) {
        showNews();
        return;
    }
    FlexibleWindow* motor = Motor();
    if (!motor) return;
    Handle<GameOptions> self(this);
    // The number is worked out now and captured by value, so the request keeps the language this
    // call began with.
    motor->OnNetworkRequest([self, id = LanguageId(language)] {
        GameOptions* options = self.Get();
        if (!options) return;
        auto done = [self](bool ok, int code) {
            if (GameOptions* o = self.Get())
                ok ? o->OnSyncLanguageSucess() : o->OnSyncLanguageFail(code);
        };
        // Without the request the wait box must not stay: it has no close button.
        const bool connected = static_cast<bool>(options->requestNews);
        options->requestNews(kNewsLimit, id, done);
        if (!connected) options->OnSyncLanguageFail(0);
    });
}

// The news is shown from the close callback, after the wait box has gone.
void GameOptions::OnSyncLanguageSucess() {
    Handle<GameOptions> self(this);
    if (FlexibleWindow* motor = Motor())
        motor->Close([self] {
            if (GameOptions* options = self.Get()) options->showNews();
        });
}

void GameOptions::OnSyncLanguageFail(int code) {
    if (FlexibleWindow* motor = Motor())
        motor->Close([code] { platform::Log::Info("error code: ", code); });
}

// The previous button is enabled before the pressed one is disabled. If both are the same button,
// the reverse order would leave it enabled while its page shows.
void GameOptions::OnToggleButton(const PageButton& settings, bool disableElement) {
    if (lastSelected)
        if (FlexibleGridButton* previous = lastSelected->Component.Get())
            previous->EnableButton(true);
    if (disableElement && settings)
        if (FlexibleGridButton* button = settings->Component.Get()) button->EnableButton(false);
    lastSelected = settings;
}

// Resets elements one by one because the grid must stay, unlike Configure, which clears the dialog
// whole. Elements already destroyed are skipped.
void GameOptions::ClearLocalElement() {
    for (const auto& element : localFlexibleData)
        if (BaseFlexibleElement* e = element.Get()) e->Reset();
    localFlexibleData.clear();
}

void GameOptions::InsertLocalElement(BaseFlexibleElement* element) {
    if (element) localFlexibleData.emplace_back(element);
}
