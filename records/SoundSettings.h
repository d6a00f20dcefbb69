#pragma once

#include <vector>

#include "platform/content/Assets.h"

// A clip with the level, in decibels, that its mixer group plays it at.
struct AudioData {
    platform::AudioClip clip;
    float volume = 0;

    const platform::AudioClip& Clip() const { return clip; }
    float Volume() const { return volume; }

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
    }
};

// The authored effect lists of the sound manager.
struct SoundDatabase {
    std::vector<platform::AudioClip> punchSounds;
    std::vector<platform::AudioClip> announcerData;
    std::vector<platform::AudioClip> genericFX;

    const std::vector<platform::AudioClip>& GenericFX() const { return genericFX; }
    // The announcer line at `index`, or none outside the list.
    const platform::AudioClip* GetAnnouncer(int index) const {
        return index >= 0 && index < static_cast<int>(announcerData.size())
                   ? &announcerData[static_cast<size_t>(index)]
                   : nullptr;
    }
    // A punch sound drawn uniformly (none when the list is empty).
    platform::AudioClip GetRandomPunchFX() const;

    template <class V>
    void Fields(V& v) {
        v("punchSounds", punchSounds);
        v("announcerData", announcerData);
        v("genericFX", genericFX);
    }
};

struct OrvaneSoundSettings {
    bool useMapGameplayTheme = false;
    AudioData defaultGameplayTheme;
    platform::AudioClip menuSound;
    platform::AudioClip buttonSound;
    ::SoundDatabase soundDatabase;

    bool UseMapGameplayTheme() const { return useMapGameplayTheme; }
    const AudioData& DefaultGameplayTheme() const { return defaultGameplayTheme; }
    const platform::AudioClip& MenuSound() const { return menuSound; }
    const platform::AudioClip& ButtonSound() const { return buttonSound; }
    const ::SoundDatabase& SoundDatabase() const { return soundDatabase; }

    template <class V>
    void Fields(V& v) {
        v("useMapGameplayTheme", useMapGameplayTheme);
        v("defaultGameplayTheme", defaultGameplayTheme);
        v("menuSound", menuSound);
        v("buttonSound", buttonSound);
        v("soundDatabase", soundDatabase);
    }
};
