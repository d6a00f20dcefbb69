#pragma once

// The sound device behind the audio system; only the services room sees it.

#include <memory>

#include "platform/content/Assets.h"
#include "platform/engine/Result.h"
#include "platform/services/Audio.h"

namespace platform {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A voice is one source's clip; playing a voice again starts it from the clip's start.
    virtual void Play(int voice, const AudioClip& clip, bool loop, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    // The voice is gone for good (its source was destroyed).
    virtual void Release(int voice) = 0;
    virtual void PlayOneShot(const AudioClip& clip, float gain) = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual float MixedPeak() const = 0;
    virtual long MixedBlocks() const = 0;
    virtual int LoadedClips() const = 0;
};

// SDL2_mixer on SDL's audio (MixerOutput.cpp).
Result<std::unique_ptr<AudioOutput>> OpenSdlMixer(const AudioOptions& options);

}  // namespace platform
