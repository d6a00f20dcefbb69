#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/services/Audio.h"

struct AudioData;
struct MapSound;

// Music, ambience and effect sources under one mixer.
class SoundManager : public platform::Behaviour {
public:
    platform::AudioMixer mainAudioMixer;
    platform::AudioSource* audioSourceLoop = nullptr;
    platform::AudioSource* ambienceSource = nullptr;
    platform::AudioSource* fxSource = nullptr;
    bool isPlayingMenuSound = false;
    bool themeSoundEnabled = false;
    bool ambienceSoundEnabled = false;
    bool FxSoundEnabled = false;
    float ThemeVolume = 0.2f;
    float FxVolume = 0.35f;
    float AmbienceVolume = 0.2f;

    // Restores the stored volumes (within 0..1), puts the menu music on the music source and
    // switches on every channel whose volume is above 0.
    void Init();

    // Each switches its channel's flag and starts or stops its source; no change, no effect.
    void EnableGeneralSound(bool on);
    void EnableAmbience(bool on);
    void EnableFX(bool on);

    // The arena's music and ambience for a map: its own theme when the sound settings say so,
    // else the default match theme.
    void ConfigureSound(const MapSound& data);
    // The theme on the music source; the same clip again is not restarted.
    void ConfigureTheme(const AudioData& data);
    // The ambience on its source, or the ambience off when the map has none.
    void SetAmbienceSound(const AudioData& data);
    // Back from the arena: the menu music from its start (unless it plays already), ambience off.
    void SetMenuSound();

    // The master configuration's button click, on the effects source; silent while effects are off.
    void PlayButtonSound();
    // Slot `index` of the authored effect list (genericFX); silent while effects are off or for a
    // slot the list lacks (logged).
    void PlaySound(int index);

    // Volumes are kept within 0..1 (not a number is 0).
    void SetGeneralSoundVolume(float volume);
    void SetAmbienceSoundVolume(float volume);
    void SetFXSoundVolume(float volume);

    // A one-shot of that clip; silent while effects are off or for no clip.
    void PlaySound(const platform::AudioClip& clip);
};
