/*
 * Drives three sources, for music, ambience and effects, from volumes and on/off flags held per
 * channel. Init loads the volumes and starts the channels; after that the menu and the arena swap
 * clips on the two continuous sources, while one-shots go through a single PlaySound overload that
 * checks the effects flag. The player's volume sits on the source and a clip's own level on the
 * mixer, so one does not overwrite the other. Clips come from the hub's sound settings or from the
 * map, and without settings the calls that need them do nothing.
 */
#include "core/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "records/Map.h"
#include "records/SoundSettings.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::PlayerPrefs;

namespace {

// A stored or passed volume may be anything; a source plays 0 to 1. Not a number is silence.
float Clamped(float volume) {
    // The check for not a number comes first because such a value fails every comparison and could
    // pass through a clamp unchanged.
    return std::isnan(volume) ? 0 : platform::Mathf::Clamp01(volume);
}

// A source starts at its channel's volume, whatever it held before.
void StartAt(AudioSource* source, float volume) {
    source->volume = volume;
    source->Play();
}

void Switch(bool& flag, bool on, AudioSource* source, float volume) {
    // Asking for the present state returns early, so switching on a channel that is already on
    // does not restart its clip. The flag changes even when there is no source.
    if (flag == on) return;
    flag = on;
    if (!source) return;
    if (on) {
        StartAt(source, volume);
    } else {
        source->Stop();
    }
}

// The clip at `index` of an authored list; none, logged, outside it.
const AudioClip* At(const std::vector<AudioClip>& clips, int index, const char* list) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (index >= 0 && index < static_cast<int>(clips.size()))
        return &clips[static_cast<size_t>(index)];
    platform::Log::Error("no sound in slot ", index, " of ", list, " (", clips.size(), ")");
    return nullptr;
}

}  // namespace

const OrvaneSoundSettings* SoundManager::Settings() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->Orvane() ? &hub->Orvane()->SoundSettings() : nullptr;
}

void SoundManager::Init() {
    // The defaults apply when nothing is stored; the clamp also covers stored values, so 1.7
    // becomes 1 and -0.5 becomes 0.
    ThemeVolume = Clamped(PlayerPrefs::GetFloat("generalVolume", 0.2f));
    AmbienceVolume = Clamped(PlayerPrefs::GetFloat("ambienceVolume", 0.2f));
    FxVolume = Clamped(PlayerPrefs::GetFloat("fxVolume", 0.35f));
    platform::Log::Info("settings read: generalVolume ", ThemeVolume, ", ambienceVolume ",
                        AmbienceVolume, ", fxVolume ", FxVolume);

    // The clip has to be in place before EnableGeneralSound below, which starts this source.
    if (audioSourceLoop && Settings()) audioSourceLoop->clip = Settings()->MenuSound();
    // Every source gets its stored volume, 0 included: a channel left off by a stored 0 must not
    // be heard at its source's own volume when the menu or the arena starts its music later.
    SetGeneralSoundVolume(ThemeVolume);
    SetAmbienceSoundVolume(AmbienceVolume);
    SetFXSoundVolume(FxVolume);
    if (ThemeVolume > 0) EnableGeneralSound(true);
    if (AmbienceVolume > 0) EnableAmbience(true);
    if (FxVolume > 0) EnableFX(true);
}

void SoundManager::EnableGeneralSound(bool on) {
    Switch(themeSoundEnabled, on, audioSourceLoop, ThemeVolume);
}
void SoundManager::EnableAmbience(bool on) {
    Switch(ambienceSoundEnabled, on, ambienceSource, AmbienceVolume);
}
void SoundManager::EnableFX(bool on) {
    Switch(FxSoundEnabled, on, fxSource, FxVolume);
}

void SoundManager::SetGeneralSoundVolume(float volume) {
    // Only the level changes: the flag stays as it is and nothing is written to the preferences.
    // Raising the volume from 0 therefore does not start a stopped source; EnableGeneralSound does
    // that. The two setters below work the same way.
    ThemeVolume = Clamped(volume);
    if (audioSourceLoop) audioSourceLoop->volume = ThemeVolume;
}

void SoundManager::SetAmbienceSoundVolume(float volume) {
    AmbienceVolume = Clamped(volume);
    if (ambienceSource) ambienceSource->volume = AmbienceVolume;
}

void SoundManager::SetFXSoundVolume(float volume) {
    FxVolume = Clamped(volume);
    if (fxSource) fxSource->volume = FxVolume;
}

void SoundManager::IsMuteSound(bool on) {
    platform::Log::Info("sound on: ", on ? "true" : "false");
    // Only the listener is changed, so the channels keep their volumes, flags and playing
    // positions and are heard again as they were.
    platform::AudioListener::SetVolume(on ? 1 : 0);
}

void SoundManager::SetMenuSound() {
    if (isPlayingMenuSound) return;
    // ConfigureTheme clears this flag, so the menu music starts over once after each arena theme
    // and not on repeated calls.
    isPlayingMenuSound = true;
    if (audioSourceLoop && Settings()) {
        audioSourceLoop->Stop();
        audioSourceLoop->clip = Settings()->MenuSound();
        StartAt(audioSourceLoop, ThemeVolume);
    }
    if (ambienceSource && ambienceSource->gameObject->ActiveSelf())
        ambienceSource->gameObject->SetActive(false);
}

void SoundManager::ConfigureSound(const MapSound& data) {
    const OrvaneSoundSettings* settings = Settings();
    // The default theme needs settings that turn map themes off; with no settings at all, the
    // map's own theme is used.
    ConfigureTheme(settings && !settings->UseMapGameplayTheme() ? settings->DefaultGameplayTheme()
                                                                : data.ThemeSound());
    SetAmbienceSound(data.AmbienceSound());
}

void SoundManager::ConfigureTheme(const AudioData& data) {
    // Cleared before the early return, so that the next SetMenuSound acts even when the theme's
    // clip was already on the source.
    isPlayingMenuSound = false;
    if (!audioSourceLoop || audioSourceLoop->clip == data.Clip()) return;
    audioSourceLoop->Stop();
    audioSourceLoop->clip = data.Clip();
    StartAt(audioSourceLoop, ThemeVolume);
    mainAudioMixer.SetFloat("RoomTheme", data.Volume());
}

void SoundManager::SetAmbienceSound(const AudioData& data) {
    if (!ambienceSource) return;
    platform::GameObject* object = ambienceSource->gameObject;
    if (!data.Clip()) {
        if (object->ActiveSelf()) object->SetActive(false);
        return;
    }
    // SetMenuSound or a map without ambience may have left the object inactive, so it is activated
    // before its source is told to play.
    if (!object->ActiveSelf()) object->SetActive(true);
    ambienceSource->clip = data.Clip();
    StartAt(ambienceSource, AmbienceVolume);
    mainAudioMixer.SetFloat("Ambience", data.Volume());
}

void SoundManager::PlayButtonSound() {
    if (const OrvaneSoundSettings* settings = Settings()) PlaySound(settings->ButtonSound());
}

void SoundManager::ButtonClick() {
    StaticComponents* hub = StaticComponents::instance.Get();
    if (hub && hub->soundManager) hub->soundManager->PlayButtonSound();
}

void SoundManager::PlaySound(const AudioClip& clip) {
    PlaySound(clip, 1.f);
}

void SoundManager::PlaySound(const AudioClip& clip, float volume) {
    // Every one-shot of this class ends here, so this line is the common check for the flag, the
    // source and an empty clip. PlayOneShot leaves the source's own volume, the player's setting,
    // untouched and takes the scale separately.
    if (!FxSoundEnabled || !fxSource || clip.IsNone()) return;
    fxSource->PlayOneShot(clip, Clamped(volume));
}

void SoundManager::PlaySound(int index) {
    // The flag is tested here too, so that a bad index is not looked up or logged while effects
    // are off.
    if (!FxSoundEnabled || !Settings()) return;
    if (const AudioClip* clip = At(Settings()->SoundDatabase().GenericFX(), index, "genericFX"))
        PlaySound(*clip);
}

void SoundManager::PlaySound(const AudioClip& clip, platform::Vector2 position) {
    if (!FxSoundEnabled) return;
    // Only x and y count, so the camera's depth does not weaken the sound. Without a main camera
    // the distance is measured from the origin.
    platform::Vector2 camera{};
    if (const platform::Camera* main = platform::Camera::main()) {
        platform::Vector3 at = main->transform->Position();
        camera = {at.x, at.y};
    }
    // In double, so that 9 units away is exactly 0 and still heard (at 0).
    double distance = platform::Vector2::Distance(camera, position);
    // At 5 units this gives 1 - (0.5 + 0.1) = 0.4; at 9.5 units it gives -0.05, and the sound is
    // dropped.
    double volume = 1 - (distance / 10 + 0.1);
    if (volume < 0) return;
    PlaySound(clip, static_cast<float>(std::min(volume, 1.0)));
}

void SoundManager::PlayAnnouncer(int index) {
    if (!FxSoundEnabled || !Settings()) return;
    const ::SoundDatabase& database = Settings()->SoundDatabase();
    if (const AudioClip* clip = database.GetAnnouncer(index)) {
        PlaySound(*clip);
    } else {
        platform::Log::Error("no announcer line ", index, " of ", database.announcerData.size());
    }
}

void SoundManager::PlayTittleSound() {
    if (!FxSoundEnabled || !Settings()) return;
    if (const AudioClip* clip =
            At(Settings()->SoundDatabase().GenericFX(), kTittleSound, "genericFX"))
        PlaySound(*clip, 1.f);
}

void SoundManager::PlayTransformationSound() {
    PlaySound(kTransformationSound);
}

void SoundManager::PlayRandomPunchSound() {
    PlaySound(GetRandomPunchSound());
}

AudioClip SoundManager::GetRandomPunchSound() const {
    const OrvaneSoundSettings* settings = Settings();
    // Without settings the result is an empty clip, which PlaySound skips.
    return settings ? settings->SoundDatabase().GetRandomPunchFX() : AudioClip{};
}
