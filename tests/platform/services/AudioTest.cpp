/*
 * Tests audio in two modes: a silent one that records what sources were asked to play, and a real
 * SDL2_mixer run on a dummy driver. The silent tests read the recorded events and their volumes.
 * The mixer test writes a tone of known amplitude, changes one level at a time and compares the
 * mixed peak with the product of those levels. Changes to a source are followed by an engine tick
 * and a few mixed blocks before the peak is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Audio.h"
#include "tests/support/TestEngine.h"

using platform::AudioListener;
using platform::AudioMixer;
using platform::AudioOptions;
using platform::AudioSource;
using platform::AudioSystem;
using platform::GameObject;
using testing_support::EngineTest;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// A mono 16-bit WAV of a 440 Hz tone at full scale.
void WriteTone(const std::filesystem::path& file, float seconds) {
    const int rate = 22050;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    // An ofstream does not create missing directories, so the clip's folder has to exist first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts everything after its own field: 36 header bytes plus two bytes per
    // sample. Half a second gives 11025 samples and 22050 data bytes.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    // The format chunk: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample. Fields go out in host byte order, which must be little-endian to
    // match WAV.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(samples * 2);
    // The amplitude of 32000 out of 32768 is about 0.977, the peak the mixer test expects at full
    // volume.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(32000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

class AudioTest : public EngineTest {
protected:
    // Looping is the default so that a short tone keeps sounding while several peaks are measured.
    AudioSource* Source(const char* name, bool loop = true) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->loop = loop;
        return source;
    }
    AudioSystem& Audio() { return *engine().GetOrAddSystem<AudioSystem>(); }
};

// Gain is 10^(dB / 20), so -6 gives 0.501 and -20 gives 0.1. Positive values are capped at 1, and
// NaN yields silence rather than spreading into the mix.
TEST(DecibelsToGain, FullAtZeroSilentAtMinusEightyNeverLouder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float decibels, gain;
    } cases[] = {{0, 1}, {6, 1}, {-6, 0.501f}, {-20, 0.1f}, {-80, 0}, {-200, 0}, {nan, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(platform::DecibelsToGain(c.decibels), c.gain, 1e-3) << c.decibels;
}

TEST_F(AudioTest, WithoutAMixerEverySourceIsRecordedAndNothingElseHappens) {
    AudioSource* music = Source("Music");
    music->clip = "music/menu";
    music->volume = 0.4f;
    music->Play();
    music->PlayOneShot("fx/hit", 0.5f);
    music->PlayOneShot({});  // no clip: nothing
    music->Stop();
    music->Stop();  // stopped already: nothing
    music->gameObject->SetActive(false);
    music->Play();  // an inactive object stays silent
    engine().Tick();

    // Only the play, the one-shot and the first stop leave events. The assertion ends the test on
    // a mismatch, since the lines below index into the list.
    ASSERT_EQ(Audio().events.size(), 3u);
    EXPECT_EQ(Audio().events[0].action, "play");
    EXPECT_EQ(Audio().events[0].source, "Music");
    EXPECT_FLOAT_EQ(Audio().events[0].volume, 0.4f);
    EXPECT_EQ(Audio().events[1].clip, "fx/hit");
    // A one-shot's recorded volume is the source's times its own: 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Audio().events[1].volume, 0.2f);
    EXPECT_EQ(Audio().events[2].action, "stop");
    EXPECT_FALSE(Audio().MixerOpen());
    EXPECT_EQ(Audio().MixedBlocks(), 0);

    AudioMixer mixer("Main");
    float level = 1;
    EXPECT_FALSE(mixer.GetFloat("RoomTheme", level)) << "never set";
    mixer.SetFloat("RoomTheme", -4);
    ASSERT_TRUE(AudioMixer("Main").GetFloat("RoomTheme", level)) << "kept by the engine by name";
    EXPECT_FLOAT_EQ(level, -4);
    EXPECT_FALSE(AudioMixer("Other").GetFloat("RoomTheme", level));
}

// The silent backend keeps what was heard lately, in order, not every sound of a session: a
// long match plays explosions by the thousand.
TEST_F(AudioTest, TheSilentBackendKeepsTheLatestSoundsInOrder) {
    auto* source = GameObject::Create("FX")->AddComponent<AudioSource>();
    // Goes well past the limit, and by an odd remainder, so old events must have been dropped more
    // than once.
    const size_t played = 3 * AudioSystem::kEventLimit + 7;
    for (size_t i = 0; i < played; ++i)
        source->PlayOneShot(platform::AudioClip("fx/explosion-" + std::to_string(i)), 0.5f);
    const auto& events = Audio().events;
    ASSERT_FALSE(events.empty());
    EXPECT_LE(events.size(), AudioSystem::kEventLimit);
    // The size may lie anywhere from half the limit to the limit, which leaves room for dropping
    // old events in bulk.
    EXPECT_GE(events.size(), AudioSystem::kEventLimit / 2);
    // The survivors must be the newest ones without gaps. With 307 played and 60 kept, the first
    // would be number 247 and the last 306.
    const size_t first = played - events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(events[i].clip, "fx/explosion-" + std::to_string(first + i)) << i;
        EXPECT_EQ(events[i].source, "FX");
        EXPECT_EQ(events[i].action, "oneshot");
        EXPECT_FLOAT_EQ(events[i].volume, 0.5f);
    }
}

TEST_F(AudioTest, AMixerThatCannotOpenIsAReasonAndASilentRun) {
    AudioOptions options;
    options.driver = "no-such-driver";
    auto opened = AudioSystem::OpenMixer(engine(), options);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.ErrorMessage().find("audio"), std::string::npos) << opened.ErrorMessage();
    AudioSource* music = Source("Music");
    music->clip = "music/menu";
    music->Play();
    engine().Tick();
    // Playing state belongs to the source and does not need an open mixer, so game code that waits
    // on it behaves the same in a silent run.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(Audio().MixerOpen());
}

// SDL2_mixer itself, on SDL's dummy driver (it mixes in real time into nothing): what is heard
// follows the source, its mixer group's level and the listener.
TEST_F(AudioTest, TheRealMixerPlaysAClipAtTheSourcesLevel) {
    TempDir clips;
    WriteTone(clips.Path() / "music" / "tone.wav", 0.5f);
    AudioOptions options;
    options.clipDir = clips.Path();
    options.driver = "dummy";
    auto opened = AudioSystem::OpenMixer(engine(), options);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    ASSERT_TRUE(Audio().MixerOpen());

    AudioSource* music = Source("Music");
    music->clip = "music/tone";
    music->output = AudioMixer("Main").Group("RoomTheme");
    // The peak of what the mixer puts out once it has mixed a few blocks since this tick.
    auto peak = [&] {
        // The tick comes first so that changes made to sources reach the mixer. Waiting for three
        // more blocks then keeps the reading from reflecting sound mixed before the change.
        engine().Tick();
        long after = Audio().MixedBlocks() + 3;
        EXPECT_TRUE(engine().RunUntil([&] { return Audio().MixedBlocks() >= after; }, 10));
        return Audio().MixedPeak();
    };
    EXPECT_NEAR(peak(), 0, 0.01) << "nothing plays yet";

    music->Play();
    EXPECT_NEAR(peak(), 0.977, 0.03);
    EXPECT_EQ(Audio().LoadedClips(), 1);
    music->volume = 0.5f;
    // Levels multiply: 0.977 * 0.5 is about 0.488. The group's -6 dB below brings that to about
    // 0.244.
    EXPECT_NEAR(peak(), 0.488, 0.03);
    AudioMixer("Main").SetFloat("RoomTheme", -6);
    EXPECT_NEAR(peak(), 0.244, 0.03) << "the group's level: -6 dB halves it";
    AudioListener::SetVolume(0);
    EXPECT_NEAR(peak(), 0, 0.01);
    AudioListener::SetVolume(1);
    // Restoring the listener brings back the earlier peak, so muting neither stopped the source
    // nor altered its own levels.
    EXPECT_NEAR(peak(), 0.244, 0.03);
    music->Stop();
    EXPECT_NEAR(peak(), 0, 0.01);

    // A one-shot plays out on a channel of its own; a clip without a file stays silent, said once.
    LogCapture log;
    AudioSource* effects = Source("Effects", false);
    effects->PlayOneShot("music/tone", 0.5f);
    // This source has no output group, so the -6 dB on RoomTheme does not touch it: 0.977 * 0.5 is
    // about 0.488.
    EXPECT_NEAR(peak(), 0.488, 0.03);
    effects->PlayOneShot("fx/missing");
    effects->PlayOneShot("fx/missing");
    // Waits for the peak to fall instead of sleeping a fixed time, because the dummy driver mixes
    // in real time. The source does not loop, so the tone runs out.
    EXPECT_TRUE(engine().RunUntil([&] { return Audio().MixedPeak() < 0.01f; }, 10))
        << "the half-second tone ends";
    int said = 0;
    // Each matching line adds one, so two attempts at the missing clip must still total a single
    // message.
    for (const auto& line : log.lines)
        said += line.find("'fx/missing' has no file") != std::string::npos;
    EXPECT_EQ(said, 1) << log.All();

    // A destroyed source falls silent with it.
    music->Play();
    // The source kept its volume of 0.5 and its group level through the stop, hence the same peak
    // as before.
    EXPECT_NEAR(peak(), 0.244, 0.03);
    GameObject::Destroy(music->gameObject);
    EXPECT_NEAR(peak(), 0, 0.01);
}

}  // namespace
