/*
 * Turns what game code does to audio sources into commands for an output. Play, Stop and
 * PlayOneShot only change state, queue shots and record events; Draw later compares each
 * registered source with what was last sent and passes on the differences. Sources therefore work
 * and are recorded without an output, and one opened late catches up because OpenMixer resets the
 * sent state. Mixer parameters live in the shared system, keyed by mixer and parameter name.
 */
#include "platform/services/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/services/AudioOutput.h"

namespace platform {
namespace {

AudioSystem& Audio() {
    return *Engine::Require().GetOrAddSystem<AudioSystem>();
}

std::string Key(const std::string& mixer, const std::string& parameter) {
    // The line break keeps pairs such as "a" + "bc" and "ab" + "c" apart, provided that names
    // contain none themselves.
    return mixer + '\n' + parameter;
}

float Unit(float value) {
    // NaN needs its own test, because std::clamp would let it through.
    return std::isnan(value) ? 0 : std::clamp(value, 0.f, 1.f);
}

}  // namespace

float DecibelsToGain(float decibels) {
    // Written as a negation so that NaN also ends in silence. Between the limits 20 dB is a factor
    // of ten: -20 gives 0.1 and -40 gives 0.01; levels above 0 do not amplify.
    if (!(decibels > -80)) return 0;
    if (decibels >= 0) return 1;
    return std::pow(10.f, decibels / 20);
}

AudioSystem::AudioSystem() = default;

// The engine destroys its objects, and so unregisters every source, before its systems.
AudioSystem::~AudioSystem() = default;

Result<AudioSystem*> AudioSystem::OpenMixer(Engine& engine, const AudioOptions& options) {
    AudioSystem* system = engine.GetOrAddSystem<AudioSystem>();
    // A second call keeps the open output and ignores its options. After a failure below, the
    // system still exists without an output, so opening can be tried again.
    if (system->output_) return system;
    auto opened = OpenSdlMixer(options);
    if (!opened) return Error{opened.ErrorMessage()};
    system->output_ = std::move(opened.Value());
    // Everything already playing is handed over at the end of the tick.
    for (AudioSource* source : system->sources_) {
        source->sentPlaying_ = false;
        // No computed gain equals -1, as GainOf stays within 0 to 1.
        source->sentGain_ = -1;
    }
    system->sentListener_ = -1;
    return system;
}

float AudioSystem::MixedPeak() const {
    return output_ ? output_->MixedPeak() : 0;
}

long AudioSystem::MixedBlocks() const {
    return output_ ? output_->MixedBlocks() : 0;
}

int AudioSystem::LoadedClips() const {
    return output_ ? output_->LoadedClips() : 0;
}

bool AudioSystem::GetParameter(const std::string& mixer, const std::string& parameter,
                               float& value) const {
    auto it = parameters_.find(Key(mixer, parameter));
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

void AudioSystem::SetParameter(const std::string& mixer, const std::string& parameter,
                               float value) {
    parameters_[Key(mixer, parameter)] = value;
}

void AudioSystem::Record(const AudioSource& source, const char* action, const AudioClip& clip,
                         float volume) {
    if (events.size() >= kEventLimit) {
        // The older half goes, its records kept for reuse: once warm, recording allocates nothing.
        const size_t drop = kEventLimit / 2;
        // Moving half out at once keeps the costly shift of the remaining events rare.
        for (size_t i = 0; i < drop; ++i) spare_.push_back(std::move(events[i]));
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    AudioEvent event;
    if (!spare_.empty()) {
        event = std::move(spare_.back());
        spare_.pop_back();
    } else {
        // Room for the usual names, so that a reused record seldom has to grow.
        constexpr size_t kNameRoom = 40;
        event.source.reserve(kNameRoom);
        event.clip.reserve(kNameRoom);
    }
    // A reused record still holds its former text, so the name must be cleared when there is no
    // object.
    if (source.gameObject)
        event.source.assign(source.gameObject->Name());
    else
        event.source.clear();
    event.action.assign(action);
    event.clip.assign(clip.name);
    event.volume = volume;
    events.push_back(std::move(event));
}

void AudioSystem::Register(AudioSource* source) {
    source->voice_ = nextVoice_++;
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources_, source);
    // Voice 0 means none, so a second call releases nothing.
    if (output_ && source->voice_) output_->Release(source->voice_);
    source->voice_ = 0;
}

float AudioSystem::GainOf(const AudioSource& source) const {
    float gain = Unit(source.volume);
    if (!source.output.levelParameter.empty()) {
        float level = 0;
        // A parameter that was never set leaves the source's volume as it is. Volume 0.5 with a
        // level of -20 dB gives 0.05.
        if (GetParameter(source.output.mixer, source.output.levelParameter, level))
            gain *= DecibelsToGain(level);
    }
    return gain;
}

void AudioSystem::OneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
    // The gain is fixed now, so later volume changes do not reach this shot. Without an output the
    // shot is dropped, because Draw would never empty the queue.
    if (output_) shots_.push_back({clip, Unit(GainOf(source) * Unit(volumeScale))});
}

void AudioSystem::Draw() {
    if (!output_) return;
    for (AudioSource* source : sources_) {
        bool wanted = source->playing_ && !source->clip.IsNone();
        float gain = GainOf(*source);
        // The serial reveals a restart that the flag hides: Stop and Play between two Draws leave
        // playing_ true, but the serial has moved on. A clip or loop changed during play is
        // likewise sent only with the next Play, although removing the clip stops the voice.
        if (wanted && (!source->sentPlaying_ || source->sentSerial_ != source->playSerial_)) {
            output_->Play(source->voice_, source->clip, source->loop, gain);
            source->sentSerial_ = source->playSerial_;
            source->sentGain_ = gain;
        } else if (!wanted && source->sentPlaying_) {
            output_->Stop(source->voice_);
        } else if (wanted && gain != source->sentGain_) {
            output_->SetGain(source->voice_, gain);
            source->sentGain_ = gain;
        }
        source->sentPlaying_ = wanted;
    }
    for (const PendingShot& shot : shots_) output_->PlayOneShot(shot.clip, shot.gain);
    shots_.clear();
    // Compares the unclamped value, so a setting outside 0 to 1 is sent once and not on every
    // Draw.
    if (listenerVolume != sentListener_) {
        output_->SetListenerVolume(Unit(listenerVolume));
        sentListener_ = listenerVolume;
    }
}

void AudioSource::Awake() {
    Audio().Register(this);
}

void AudioSource::OnDestroy() {
    // Uses GetSystem rather than Audio(), which would create a system just to unregister from it.
    if (AudioSystem* system = Engine::Require().GetSystem<AudioSystem>()) system->Unregister(this);
}

void AudioSource::Play() {
    // A source on an inactive object stays silent, as engines do.
    if (!IsActiveAndEnabled()) return;
    playing_ = true;
    ++playSerial_;
    Audio().Record(*this, "play", clip, volume);
}

void AudioSource::Stop() {
    // Stopping a silent source leaves no event.
    if (!playing_) return;
    playing_ = false;
    Audio().Record(*this, "stop", clip, volume);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || oneShot.IsNone()) return;
    AudioSystem& system = Audio();
    // Records the requested volume, before clamping and mixer level: volume 0.5 with scale 3 is
    // recorded as 1.5 but plays at 0.5 at most.
    system.Record(*this, "oneshot", oneShot, volume * volumeScale);
    system.OneShot(*this, oneShot, volumeScale);
}

void AudioMixer::SetFloat(const std::string& parameter, float value) {
    Audio().SetParameter(name_, parameter, value);
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    // When the parameter was never set, the result is false and `value` stays untouched.
    return Audio().GetParameter(name_, parameter, value);
}

}  // namespace platform
