#include "platform/services/Audio.h"

#include "platform/engine/GameObject.h"

namespace platform {
namespace {
void Record(const AudioSource& source, const char* action, const AudioClip& clip, float volume) {
    Engine::Require().GetOrAddSystem<AudioSystem>()->Record(
        source.gameObject ? std::string_view(source.gameObject->Name()) : std::string_view(),
        action, clip.name, volume);
}
}  // namespace

void AudioSystem::Record(std::string_view source, std::string_view action, std::string_view clip,
                         float volume) {
    if (events.size() >= kKept) {
        // The older half goes, its records kept for reuse.
        const size_t drop = events.size() - kKept / 2;
        for (size_t i = 0; i < drop; ++i) spare_.push_back(std::move(events[i]));
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    AudioEvent event;
    if (!spare_.empty()) {
        event = std::move(spare_.back());
        spare_.pop_back();
    }
    event.source.assign(source);
    event.action.assign(action);
    event.clip.assign(clip);
    event.volume = volume;
    events.push_back(std::move(event));
}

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
