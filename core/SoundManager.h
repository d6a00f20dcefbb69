#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/services/Audio.h"

struct AudioData;
struct MapSound;
struct OrvaneSoundSettings;

// The hub's audio player: a looping music source (the menu music or the arena's theme), an
// ambience source and an effects source for one-shots, under one mixer. Each channel has its
// flag and volume, restored from the settings store at start and changed by the options; the
// volume is on the channel's source whenever that source starts, so a stored mute holds in the
// arena and after it.
class SoundManager : public platform::Behaviour {
public:
    static constexpr const char* kMixerName = "Main";
    // The slots of the authored effect list that this class plays itself.
    static constexpr int kTransformationSound = 1;
    static constexpr int kTittleSound = 23;

    platform::AudioMixer mainAudioMixer{kMixerName};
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

    // Restores the stored volumes (within 0..1) onto the sources, puts the menu music on the
    // music source and switches on every channel whose volume is above 0.
    void Init();

    // Each switches its channel's flag and starts or stops its source; no change, no effect.
    void EnableGeneralSound(bool on);
    void EnableAmbience(bool on);
    void EnableFX(bool on);
    // Volumes are kept within 0..1 (not a number is 0).
    void SetGeneralSoundVolume(float volume);
    void SetAmbienceSoundVolume(float volume);
    void SetFXSoundVolume(float volume);
    // The listener's master volume: 1 when `on`, else 0.
    void IsMuteSound(bool on);

    // Back from the arena: the menu music from its start (unless it plays already), ambience off.
    void SetMenuSound();
    // The arena's music and ambience for a map: its own theme when the sound settings say so,
    // else the default match theme.
    void ConfigureSound(const MapSound& data);
    // The theme on the music source, its level on the mixer; the same clip again is neither
    // restarted nor re-levelled.
    void ConfigureTheme(const AudioData& data);
    // The ambience on its source and its level on the mixer, or the ambience off when the map
    // has none.
    void SetAmbienceSound(const AudioData& data);

    // One-shots on the effects source; each is silent while effects are off, for no clip, and
    // for a slot or index the authored lists lack (logged).
    void PlayButtonSound();
    // The engine's button click, when its hub has a sound manager.
    static void ButtonClick();
    void PlaySound(const platform::AudioClip& clip);
    // At that volume scale (0..1).
    void PlaySound(const platform::AudioClip& clip, float volume);
    // Slot `index` of the authored effect list (genericFX).
    void PlaySound(int index);
    // Fading with the distance d from the main camera: 1 - (d / 10 + 0.1), so 0.9 at the
    // camera, 0 at 9 units and nothing beyond.
    void PlaySound(const platform::AudioClip& clip, platform::Vector2 position);
    void PlayAnnouncer(int index);
    void PlayTittleSound();
    void PlayTransformationSound();
    void PlayRandomPunchSound();
    platform::AudioClip GetRandomPunchSound() const;

private:
    const OrvaneSoundSettings* Settings() const;
};
