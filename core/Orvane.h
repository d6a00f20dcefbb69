/*
 * Holds the game's configuration as plain members with const accessors, plus Fields methods that
 * pair each member with its key for a visitor. The nested scene structs follow the same pattern,
 * so a visitor given an Orvane can go on from sceneUI into Gameplay and its templates. Accessors
 * that return references or pointers lend out parts of the object, so the Orvane has to outlive
 * whoever keeps them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Host.h"
#include "platform/content/Assets.h"
#include "records/FlexibleWindowSettings.h"
#include "records/MapList.h"
#include "records/SelectElementSettings.h"
#include "records/SoundSettings.h"

// Declared only, to keep the record headers out of this one. A vector member may name an
// incomplete type, but code that creates, destroys or indexes these lists must include the full
// record headers first.
struct HyperSoulCharacter;
struct Theme;

struct OrvaneScene {
    std::string mainScene;
    const std::string& MainScene() const { return mainScene; }

    template <class V>
    void Fields(V& v) {
        v("mainScene", mainScene);
    }
};

// The two object templates of the in-match interface.
struct OrvaneGameplayUI {
    platform::TemplateRef GameplayGenericHUD;
    platform::TemplateRef Buttons;

    template <class V>
    void Fields(V& v) {
        v("GameplayGenericHUD", GameplayGenericHUD);
        v("Buttons", Buttons);
    }
};

struct OrvaneSceneUI {
    OrvaneGameplayUI Gameplay;
    bool useJoystick = false;
    bool UseJoystick() const { return useJoystick; }

    template <class V>
    void Fields(V& v) {
        v("Gameplay", Gameplay);
        v("useJoystick", useJoystick);
    }
};

// The authored master configuration. The code never writes it.
class Orvane {
public:
    std::vector<HyperSoulCharacter> hyperSoulDatabase;
    ::FlexibleWindowSettings flexibleWindowSettings;
    ::SelectElementSettings selectSelementSettings;
    bool initializeAdvertsing = true;
    bool requireLicenseToUseSkills = false;
    bool useTheme = false;
    // None when unset.
    std::shared_ptr<Theme> defaultTheme;
    std::vector<Theme> themes;
    OrvaneScene sceneSettings;
    OrvaneSceneUI sceneUI;
    std::vector<HostObject> host;
    MapList maps;
    OrvaneSoundSettings soundSettings;

    const std::vector<HyperSoulCharacter>& HyperSoulDatabase() const { return hyperSoulDatabase; }
    // The leading :: is required: inside the class this accessor's own name hides the type of the
    // same name. SelectElementSettings below needs it for the same reason.
    const ::FlexibleWindowSettings& FlexibleWindowSettings() const {
        return flexibleWindowSettings;
    }
    const ::SelectElementSettings& SelectElementSettings() const { return selectSelementSettings; }
    bool InitializeAdvertsing() const { return initializeAdvertsing; }
    bool RequireLicenseToUseSkills() const { return requireLicenseToUseSkills; }
    // Independent of DefaultTheme(): this can be true while that pointer is null, so a caller
    // needs to check both.
    bool UseTheme() const { return useTheme; }
    // Borrowed from the shared pointer, so the caller must not delete it.
    const Theme* DefaultTheme() const { return defaultTheme.get(); }
    const std::vector<Theme>& Themes() const { return themes; }
    const OrvaneScene& SceneSettings() const { return sceneSettings; }
    const OrvaneSceneUI& SceneUI() const { return sceneUI; }
    const std::vector<HostObject>& Host() const { return host; }
    const MapList& Maps() const { return maps; }
    const OrvaneSoundSettings& SoundSettings() const { return soundSettings; }

    // The first companion with that id, or none.
    const HyperSoulCharacter* GetHyperSoulCharacter(int id) const;
    // True when the server inventory holds some companion of the list with an amount above 0.
    bool AlreadyUnlockedHyperSoul() const;

    // The visitor gets references, so the same method serves reading and filling. A new member has
    // to be listed here or no visitor will see it. The key strings are separate from the member
    // names: renaming a member alone leaves its key unchanged.
    template <class V>
    void Fields(V& v) {
        v("hyperSoulDatabase", hyperSoulDatabase);
        v("flexibleWindowSettings", flexibleWindowSettings);
        v("selectSelementSettings", selectSelementSettings);
        v("initializeAdvertsing", initializeAdvertsing);
        v("requireLicenseToUseSkills", requireLicenseToUseSkills);
        v("useTheme", useTheme);
        v("defaultTheme", defaultTheme);
        v("themes", themes);
        v("sceneSettings", sceneSettings);
        v("sceneUI", sceneUI);
        v("host", host);
        v("maps", maps);
        v("soundSettings", soundSettings);
    }
};
