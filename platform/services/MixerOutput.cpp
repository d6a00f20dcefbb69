// The audio system's sound device: SDL2_mixer on SDL's audio. Every clip is decoded once into a
// chunk; a source's voice holds one of the reserved channels while it lives, one-shots take any
// free channel of the rest (the oldest one when all are busy).

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/services/AudioOutput.h"

namespace platform {
namespace {

constexpr int kChannels = 32;
// Channels 0 .. kVoiceChannels-1 belong to sources' voices; the rest play one-shots.
constexpr int kVoiceChannels = 8;
// Channels 8 to 31 carry this tag, so a search for a one-shot's channel cannot land on one that
// belongs to a voice.
constexpr int kShotGroup = 1;

// Clamped before scaling, because SDL2_mixer takes a negative volume as a question and would leave
// the old level in place. With MIX_MAX_VOLUME at 128, a gain of 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// The maps have no lock, so calls from outside must come from one thread; the audio thread enters
// through PostMix and touches only the two atomics.
class SdlMixerOutput final : public AudioOutput {
public:
    explicit SdlMixerOutput(std::filesystem::path clipDir) : clipDir_(std::move(clipDir)) {}

    ~SdlMixerOutput() override {
        // A failed Start has already undone its own setup, so there is nothing to close.
        if (!opened_) return;
        // The hook holds `this`, so it goes first; then the channels stop before the chunks they
        // read are freed.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Result<void> Start(const AudioOptions& options) {
        // Must come before the audio subsystem starts, which is when SDL picks its driver. The
        // override priority makes it win over the SDL_AUDIODRIVER variable.
        if (!options.driver.empty())
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(),
                                    SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Error{std::string("SDL audio does not start: ") + SDL_GetError()};
        // Ogg decoding is optional: WAV needs nothing more.
        Mix_Init(MIX_INIT_OGG);
        // PostMix reads the stream as signed 16-bit samples, so the format here and the cast there
        // must change together. A block of 1024 frames lasts about 23 ms at 44.1 kHz.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            // Copied before the shutdown calls, which could replace the mixer's message.
            std::string reason = std::string("no audio device: ") + Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return Error{reason};
        }
        opened_ = true;
        Mix_AllocateChannels(kChannels);
        // Reserving keeps channels 0 to 7 out of the mixer's own pick of a free channel; the group
        // then covers the other 24.
        Mix_ReserveChannels(kVoiceChannels);
        Mix_GroupChannels(kVoiceChannels, kChannels - 1, kShotGroup);
        Mix_SetPostMix(&SdlMixerOutput::PostMix, this);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info("sound: SDL2_mixer on the '", driver ? driver : "?", "' audio driver");
        return {};
    }

    // A clip without a chunk still halts the voice's channel, so a source switched to a missing
    // clip falls silent instead of carrying on with its previous one.
    void Play(int voice, const AudioClip& clip, bool loop, float gain) override {
        Mix_Chunk* chunk = Chunk(clip);
        int channel = ChannelOf(voice);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        if (!chunk) return;
        Mix_Volume(channel, MixVolume(gain));
        Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    }

    // The voice keeps its channel after a stop, so a later Play cannot lose its place to another
    // source; only Release gives it back.
    void Stop(int voice) override {
        auto it = voices_.find(voice);
        if (it != voices_.end()) Mix_HaltChannel(it->second);
    }

    // A voice that holds no channel, because it never played or found none free, is passed over;
    // its next Play brings its own gain.
    void SetGain(int voice, float gain) override {
        auto it = voices_.find(voice);
        if (it != voices_.end()) Mix_Volume(it->second, MixVolume(gain));
    }

    void Release(int voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Mix_HaltChannel(it->second);
        voices_.erase(it);
    }

    void PlayOneShot(const AudioClip& clip, float gain) override {
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return;
        int channel = Mix_GroupAvailable(kShotGroup);
        if (channel < 0) {
            channel = Mix_GroupOldest(kShotGroup);
            // Only playing channels count as oldest, so there may be none if the last shots ended
            // between the two calls; this shot is then dropped.
            if (channel < 0) return;
            Mix_HaltChannel(channel);
        }
        // The volume first, so the start is not heard at the channel's last volume.
        Mix_Volume(channel, MixVolume(gain));
        Mix_PlayChannel(channel, chunk, 0);
    }

    // The master volume applies on top of the channel volumes, so voices need not be sent their
    // gains again.
    void SetListenerVolume(float volume) override { Mix_MasterVolume(MixVolume(volume)); }

    float MixedPeak() const override {
        // Full scale of a 16-bit sample is 32768: a peak of 16384 reads as 0.5.
        return static_cast<float>(peak_.load(std::memory_order_relaxed)) / 32768.f;
    }
    long MixedBlocks() const override { return blocks_.load(std::memory_order_relaxed); }
    int LoadedClips() const override {
        // Clips that failed to load stay in the map as null, so its size would count too many.
        return static_cast<int>(std::count_if(chunks_.begin(), chunks_.end(),
                                              [](const auto& entry) { return entry.second; }));
    }

private:
    // On SDL's audio thread: the mixed block, 16-bit samples.
    static void SDLCALL PostMix(void* self, Uint8* stream, int length) {
        auto* output = static_cast<SdlMixerOutput*>(self);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        int peak = 0;
        // `length` is in bytes: a stereo block of 1024 frames is 4096 bytes, or 2048 samples.
        // Widening to int first lets -32768 become 32768.
        for (int i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        output->peak_.store(peak, std::memory_order_relaxed);
        output->blocks_.fetch_add(1, std::memory_order_relaxed);
    }

    // Gives a voice the channel it already holds, else the lowest one no voice holds, else -1.
    // With channels 0 and 1 held, a new voice gets 2; once the holder of 0 is released, the next
    // new voice gets 0.
    int ChannelOf(int voice) {
        if (auto it = voices_.find(voice); it != voices_.end()) return it->second;
        for (int channel = 0; channel < kVoiceChannels; ++channel) {
            bool taken = std::any_of(voices_.begin(), voices_.end(),
                                     [&](const auto& entry) { return entry.second == channel; });
            if (!taken) return voices_[voice] = channel;
        }
        if (!warnedVoices_) {
            Log::Warning("sound: more than ", kVoiceChannels,
                         " sources play at once; the later ones stay silent");
            warnedVoices_ = true;
        }
        return -1;
    }

    // The clip's chunk, loaded on its first use; none (said once) when it has no file or its
    // file does not decode.
    Mix_Chunk* Chunk(const AudioClip& clip) {
        if (clip.IsNone()) return nullptr;
        auto it = chunks_.find(clip.name);
        // A null kept from an earlier failure returns here too, so the disk is not searched again
        // at every play.
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        std::error_code ec;
        std::filesystem::path file = clipDir_ / (clip.name + ".ogg");
        if (!std::filesystem::is_regular_file(file, ec)) file = clipDir_ / (clip.name + ".wav");
        if (!std::filesystem::is_regular_file(file, ec)) {
            Log::Warning("sound: clip '", clip.name, "' has no file (", file.string(),
                         " or .ogg); it stays silent");
        } else if (!(chunk = Mix_LoadWAV(file.string().c_str()))) {
            Log::Warning("sound: ", file.string(), " does not decode (", Mix_GetError(),
                         "); clip '", clip.name, "' stays silent");
        }
        chunks_[clip.name] = chunk;
        return chunk;
    }

    std::filesystem::path clipDir_;
    bool opened_ = false;
    bool warnedVoices_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> voices_;  // voice -> channel
    std::atomic<int> peak_{0};
    std::atomic<long> blocks_{0};
};

}  // namespace

Result<std::unique_ptr<AudioOutput>> OpenSdlMixer(const AudioOptions& options) {
    // PostMix keeps the object's raw address, so it must live on the heap, where moving the
    // pointer does not move it.
    auto output = std::make_unique<SdlMixerOutput>(options.clipDir);
    if (auto started = output->Start(options); !started) return Error{started.ErrorMessage()};
    return std::unique_ptr<AudioOutput>(std::move(output));
}

}  // namespace platform
