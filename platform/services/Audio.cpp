#include "platform/services/Audio.h"

#include "platform/engine/GameObject.h"

namespace platform {
namespace {
void Record(const AudioSource& source, const char* action, const AudioClip& clip, float volume) {
    Engine::Require().GetOrAddSystem<AudioSystem>()->events.push_back(
        {source.gameObject ? source.gameObject->Name() : "", action, clip.name, volume});
}
}  // namespace

void AudioSource::Play() {
    // A source on an inactive object stays silent, as engines do.
    if (!IsActiveAndEnabled()) return;
    playing_ = true;
    Record(*this, "play", clip, volume);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    Record(*this, "stop", clip, volume);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || oneShot.IsNone()) return;
    Record(*this, "oneshot", oneShot, volume * volumeScale);
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

}  // namespace platform
