#pragma once

// Room services: stand-ins of the phone's services (audio, advertising).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

namespace platform {

// What the silent backend heard; tests read it.
struct AudioEvent {
    std::string source;  // the object of the source
    std::string action;  // "play", "stop", "oneshot"
    std::string clip;
    float volume = 1;
};

class AudioSystem : public System {
public:
    // The latest of what was heard, oldest first: at most kKept, so that a long session keeps
    // only what tests look at, not every sound it ever played.
    static constexpr size_t kKept = 256;
    std::vector<AudioEvent> events;
    float listenerVolume = 1;

    void Record(std::string_view source, std::string_view action, std::string_view clip,
                float volume);

private:
    // Records let go of, whose texts keep their room for the next.
    std::vector<AudioEvent> spare_;
};

// A sound source on an object: one looping or playing clip, plus one-shots.
class AudioSource : public Behaviour {
public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;

    bool IsPlaying() const { return playing_; }
    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);

protected:
    void OnDisable() override { playing_ = false; }

private:
    bool playing_ = false;
};

// A mixer with named float parameters ("RoomTheme", "Ambience").
class AudioMixer {
public:
    void SetFloat(const std::string& name, float value) { parameters_[name] = value; }
    bool GetFloat(const std::string& name, float& value) const;

private:
    std::map<std::string, float> parameters_;
};

class AudioListener {
public:
    static void SetVolume(float volume) {
        Engine::Require().GetOrAddSystem<AudioSystem>()->listenerVolume = volume;
    }
    static float Volume() {
        return Engine::Require().GetOrAddSystem<AudioSystem>()->listenerVolume;
    }
};

}  // namespace platform
