#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

class BaseFlexibleElement;
class FlexibleGridButton;
class FlexibleSlider;
class FlexibleWindow;
template <class T>
struct FlexibleButtonSettings;

// The options, drawn in the shared dialog: a main page of four buttons (general, privacy, sound,
// the language), the sound page in place under them, and the general page as a second opening
// of the dialog. Every choice is stored at once; the sound manager applies the volumes at once,
// the other settings are read where they are used when those are next set up.
class GameOptions : public platform::Behaviour {
public:
    using PageButton = std::shared_ptr<FlexibleButtonSettings<FlexibleGridButton>>;
    using Action = std::function<void()>;

    platform::Handle<FlexibleWindow> _motor;
    bool initialized = false;
    // The page button chosen last; its button is disabled while its page shows.
    PageButton lastSelected;
    // The elements of the sound page, reset before another page is shown.
    std::vector<platform::Handle<BaseFlexibleElement>> localFlexibleData;
    platform::Handle<FlexibleSlider> generalSoundSlider;
    // Language names as the localisation knows them.
    std::vector<std::string> languageData{"English", "Portuguese"};
    int languageIndex = 0;
    bool languageInitialized = false;
    bool changeLanguage = false;

    // The cached options of the scene; the opening buttons search the scene instead.
    static platform::EngineHandle<GameOptions> Instance;

    // What the options call that is built elsewhere, filled where the scene is assembled. The
    // news of a language from the web backend (at most `limit` items), then `done(true)` with them
    // registered in the game settings, or `done(false)` with the failure's code.
    platform::Seam<void(int limit, int languageId, std::function<void(bool, int)> done)>
        requestNews{"GameOptions.requestNews"};
    // The title menu, when the scene has one, shows its news again.
    platform::Seam<void()> showNews{"GameOptions.showNews"};

    // The number a language goes by to the web backend ("language_id"): its place in the
    // language button's mapping (English 0, Portuguese 1, Spanish 2); -1 for another.
    static int LanguageId(std::string_view language);

    void RequestOpen();
    void RequestClose(Action onCloseEvent);
    void Configure();
    void RequestGeneralOptions();
    void OnSelectSound(const PageButton& settings);
    void OnSelectLanguage(const PageButton& settings);
    void OpenPrivacyPolicy();
    void SyncLanguage();
    void OnSyncLanguageSucess();
    void OnSyncLanguageFail(int code);
    void OnFinishGeneralSoundSlider(float value);
    void OnFinishFXVolumeSlider(float value);
    void OnFinishAmbienceVolumeSlider(float value);
    void CreateSlider(const std::string& hash, float initialValue,
                      std::function<void(float)> onSlider);
    void OnToggleButton(const PageButton& settings, bool disableElement);
    void ClearLocalElement();
    void InsertLocalElement(BaseFlexibleElement* element);

protected:
    void Awake() override;

private:
    FlexibleWindow* Motor();
};
