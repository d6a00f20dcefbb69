#pragma once

// Room services: the phone's services and their stand-ins (audio, advertising).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Result.h"

namespace platform {

// What the sources were asked to do, whatever plays it; tests read it.
struct AudioEvent {
    std::string source;  // the object of the source
    std::string action;  // "play", "stop", "oneshot"
    std::string clip;
    float volume = 1;  // the source's volume (times the one-shot's scale)
};

// A mixer level in decibels as a gain: 0 dB and above is 1 (levels do not amplify), -80 dB and
// below (and not a number) is silence.
float DecibelsToGain(float decibels);

struct AudioOptions {
    // Clip "fx/hit" plays from <clipDir>/fx/hit.ogg, else <clipDir>/fx/hit.wav.
    std::filesystem::path clipDir = "data/sounds";
    // SDL's audio driver by name ("dummy" mixes in time into nothing); empty: SDL's own choice
    // (SDL_AUDIODRIVER, else the first device that opens).
    std::string driver;
};

class AudioOutput;
class AudioSource;

// The engine's audio. Without a mixer it is silent and only records (headless runs and tests);
// once `OpenMixer` succeeded, the state of every source reaches SDL2_mixer at the end of each
// tick, so a frame's last word on a source (clip, volume, mixer level) is what is heard.
class AudioSystem : public System {
public:
    // Kept to the latest events: a long run does not grow it without bound.
    static constexpr size_t kEventLimit = 10000;

    std::vector<AudioEvent> events;
    // The listener's master volume, 0 to 1.
    float listenerVolume = 1;

    AudioSystem();
    ~AudioSystem() override;

    // Plays every source of `engine` through SDL2_mixer from now on. Fails with the reason (no
    // driver, no device) and leaves the engine silent; the caller logs it and plays on.
    static Result<AudioSystem*> OpenMixer(Engine& engine, const AudioOptions& options = {});
    bool MixerOpen() const { return output_ != nullptr; }
    // The loudest sample of the mixer's latest mixed block, 0 to 1 (0 without a mixer).
    float MixedPeak() const;
    // Blocks the mixer has mixed since it opened.
    long MixedBlocks() const;
    // Clips the mixer has loaded and plays (missing and undecodable files are not counted).
    int LoadedClips() const;

    // A mixer parameter's value; false when it was never set.
    bool GetParameter(const std::string& mixer, const std::string& parameter, float& value) const;
    void SetParameter(const std::string& mixer, const std::string& parameter, float value);

    void Draw() override;

private:
    friend class AudioSource;
    struct PendingShot {
        AudioClip clip;
        float gain;
    };

    void Record(const AudioSource& source, const char* action, const AudioClip& clip, float volume);
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    float GainOf(const AudioSource& source) const;
    void OneShot(const AudioSource& source, const AudioClip& clip, float volumeScale);

    std::map<std::string, float> parameters_;
    // Records let go of, whose texts keep their room for the next.
    std::vector<AudioEvent> spare_;
    std::vector<AudioSource*> sources_;
    std::vector<PendingShot> shots_;
    int nextVoice_ = 1;
    float sentListener_ = -1;
    std::unique_ptr<AudioOutput> output_;
};

// Where a source plays: a mixer, and the parameter that sets its group's level in decibels
// (none: full level).
struct AudioMixerGroup {
    std::string mixer;
    std::string levelParameter;
};

// A sound source on an object: one looping or playing clip, plus one-shots.
class AudioSource : public Behaviour {
public:
    AudioClip clip;
    // 0 to 1; values outside are played as the nearest.
    float volume = 1;
    bool loop = false;
    // Plays from the start whenever the source becomes active (an object switched on).
    bool playOnAwake = false;
    AudioMixerGroup output;

    // Asked to play and not stopped since (a clip that ran out still counts).
    bool IsPlaying() const { return playing_; }
    // From the clip's start, also when it plays already. A source on an inactive object stays
    // silent.
    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);

protected:
    void Awake() override;
    void OnEnable() override {
        if (playOnAwake) Play();
    }
    void OnDisable() override { playing_ = false; }
    void OnDestroy() override;

private:
    friend class AudioSystem;
    bool playing_ = false;
    // Bumped by every Play, so a restart reaches the mixer.
    int playSerial_ = 0;
    // What the mixer was last told.
    int voice_ = 0;
    bool sentPlaying_ = false;
    int sentSerial_ = 0;
    float sentGain_ = -1;
};

// A mixer with named float parameters (levels in decibels, such as "RoomTheme" and "Ambience"),
// kept by the engine under the mixer's name.
class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer") : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // The group of this mixer that `parameter` sets the level of.
    AudioMixerGroup Group(const std::string& parameter) const { return {name_, parameter}; }

private:
    std::string name_;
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
