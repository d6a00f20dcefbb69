#include "core/SoundManager.h"

#include <cmath>

#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/storage/PlayerPrefs.h"
#include "records/Map.h"

using platform::PlayerPrefs;

namespace {

void Switch(bool& flag, bool on, platform::AudioSource* source) {
    if (flag == on) return;
    flag = on;
    if (!source) return;
    if (on) {
        source->Play();
    } else {
        source->Stop();
    }
}

// A stored or passed volume may be anything; a source plays 0 to 1. Not a number is silence.
float Clamped(float volume) {
    return std::isnan(volume) ? 0 : platform::Mathf::Clamp01(volume);
}

}  // namespace

void SoundManager::Init() {
    ThemeVolume = Clamped(PlayerPrefs::GetFloat("generalVolume", 0.2f));
    AmbienceVolume = Clamped(PlayerPrefs::GetFloat("ambienceVolume", 0.2f));
    FxVolume = Clamped(PlayerPrefs::GetFloat("fxVolume", 0.35f));
    platform::Log::Info("settings read: generalVolume ", ThemeVolume, ", ambienceVolume ",
                        AmbienceVolume, ", fxVolume ", FxVolume);

    StaticComponents* hub = StaticComponents::instance.Get();
    if (audioSourceLoop && hub && hub->Orvane())
        audioSourceLoop->clip = hub->Orvane()->SoundSettings().MenuSound();

    if (ThemeVolume > 0) {
        EnableGeneralSound(true);
        SetGeneralSoundVolume(ThemeVolume);
    }
    if (AmbienceVolume > 0) {
        EnableAmbience(true);
        SetAmbienceSoundVolume(AmbienceVolume);
    }
    if (FxVolume > 0) {
        EnableFX(true);
        SetFXSoundVolume(FxVolume);
    }
}

void SoundManager::EnableGeneralSound(bool on) {
    Switch(themeSoundEnabled, on, audioSourceLoop);
}
void SoundManager::EnableAmbience(bool on) {
    Switch(ambienceSoundEnabled, on, ambienceSource);
}
void SoundManager::EnableFX(bool on) {
    Switch(FxSoundEnabled, on, fxSource);
}

void SoundManager::ConfigureSound(const MapSound& data) {
    StaticComponents* hub = StaticComponents::instance.Get();
    const OrvaneSoundSettings* settings =
        hub && hub->Orvane() ? &hub->Orvane()->SoundSettings() : nullptr;
    ConfigureTheme(settings && !settings->UseMapGameplayTheme() ? settings->DefaultGameplayTheme()
                                                                : data.ThemeSound());
    SetAmbienceSound(data.AmbienceSound());
}

void SoundManager::ConfigureTheme(const AudioData& data) {
    isPlayingMenuSound = false;
    if (!audioSourceLoop || audioSourceLoop->clip == data.Clip()) return;
    audioSourceLoop->Stop();
    audioSourceLoop->clip = data.Clip();
    audioSourceLoop->Play();
    mainAudioMixer.SetFloat("RoomTheme", data.Volume());
}

void SoundManager::SetMenuSound() {
    if (isPlayingMenuSound) return;
    isPlayingMenuSound = true;
    StaticComponents* hub = StaticComponents::instance.Get();
    if (audioSourceLoop && hub && hub->Orvane()) {
        audioSourceLoop->Stop();
        audioSourceLoop->clip = hub->Orvane()->SoundSettings().MenuSound();
        audioSourceLoop->Play();
    }
    if (ambienceSource && ambienceSource->gameObject->ActiveSelf())
        ambienceSource->gameObject->SetActive(false);
}

void SoundManager::SetAmbienceSound(const AudioData& data) {
    if (!ambienceSource) return;
    platform::GameObject* object = ambienceSource->gameObject;
    if (!data.Clip()) {
        if (object->ActiveSelf()) object->SetActive(false);
        return;
    }
    if (!object->ActiveSelf()) object->SetActive(true);
    ambienceSource->clip = data.Clip();
    ambienceSource->Play();
    mainAudioMixer.SetFloat("Ambience", data.Volume());
}

void SoundManager::PlayButtonSound() {
    if (!FxSoundEnabled || !fxSource) return;
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->Orvane()) return;
    fxSource->PlayOneShot(hub->Orvane()->SoundSettings().ButtonSound());
}

void SoundManager::PlaySound(int index) {
    if (!FxSoundEnabled || !fxSource) return;
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub || !hub->Orvane()) return;
    const auto& effects = hub->Orvane()->SoundSettings().SoundDatabase().GenericFX();
    if (index < 0 || index >= static_cast<int>(effects.size())) {
        platform::Log::Error("no sound effect in slot ", index, " of ", effects.size());
        return;
    }
    fxSource->PlayOneShot(effects[static_cast<size_t>(index)]);
}

void SoundManager::SetGeneralSoundVolume(float volume) {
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

void SoundManager::PlaySound(const platform::AudioClip& clip) {
    if (!FxSoundEnabled || !fxSource || clip.IsNone()) return;
    fxSource->PlayOneShot(clip);
}
