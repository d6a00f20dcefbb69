/*
 * Loads scenes with the hub in them, calls its sound manager directly and checks what comes out in
 * three places: the clip, volume and playing state of the audio sources, the parameters of the
 * main mixer, and the event list the audio system records. The helpers share that list and empty
 * it as they read, so a check sees just what happened since the previous read. Tests therefore
 * drain it once before the calls they want to measure. The last test plays the clips through an
 * opened mixer instead of looking at events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/GameContent.h"
#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/content/AssetManifest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/services/Audio.h"
#include "platform/storage/PlayerPrefs.h"
#include "records/Map.h"
#include "tests/support/GameTest.h"

using namespace platform;
using testing_support::GameTest;
using testing_support::SourceDataDir;

namespace {

// NaN marks a mixer parameter that holds no value; Level starts from it and returns it if GetFloat
// writes nothing.
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

class SoundManagerTest : public GameTest {
protected:
    // The hub comes with the start scene, so stored volumes must be written before this call. A
    // failed check does not end the test, because gtest's ASSERT macros need a function returning
    // void.
    SoundManager* Start() {
        LoadScene(kStartScene);
        SoundManager* sound = StaticComponents::instance->soundManager;
        EXPECT_NE(sound, nullptr);
        return sound;
    }
    // The shipped arena map's music and ambience.
    const MapSound& ArenaSound() {
        // Reads through the hub, so Start() has to run first.
        const Map* map = StaticComponents::instance->Orvane()->Maps().GetMapById(1, 0);
        EXPECT_NE(map, nullptr);
        return map->Sound();
    }
    // Hands out the live list itself, so a clear in one helper is seen by the others.
    std::vector<AudioEvent>& Events() { return engine().GetOrAddSystem<AudioSystem>()->events; }
    // The one-shots heard since the last call, as "clip@volume".
    std::vector<std::string> Shots() {
        std::vector<std::string> shots;
        // Volumes become whole percents, so 0.35f, which a float cannot hold exactly, still
        // compares as "@35".
        for (const AudioEvent& e : Events())
            if (e.action == "oneshot")
                shots.push_back(e.clip + "@" + std::to_string(std::lround(e.volume * 100)));
        // Drops events of other kinds too, including the "play" events the theme test counts.
        Events().clear();
        return shots;
    }
    float Level(SoundManager* sound, const char* parameter) {
        float value = kUnset;
        sound->mainAudioMixer.GetFloat(parameter, value);
        return value;
    }
};

// NaN is unequal to itself, so an expected "not set" needs isnan instead of a comparison.
void ExpectLevel(float got, float expected, const char* parameter) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << parameter << " is set: " << got;
    } else {
        EXPECT_FLOAT_EQ(got, expected) << parameter;
    }
}

// What plays, at which volume, on which mixer levels, for stored volumes, through the scenes:
// the hub's start in the menu, the arena's map, a jump and a click there, and the menu again.
TEST_F(SoundManagerTest, StoredVolumesDecideWhatPlaysInEveryScene) {
    // The first row shows the defaults: 0.2 for music and ambience, 0.35 for effects. In the last
    // row an effects volume of 0.02 is small but not 0, so the shots are still recorded, at 2
    // percent.
    struct Case {
        const char* name;
        float general, ambience, fx;  // negative: never stored
        bool menuMusicAtStart;
        float musicVolume, ambienceVolume;
        std::vector<std::string> arenaShots;  // a jump and a click
    } cases[] = {
        {"nothing stored", -1, -1, -1, true, 0.2f, 0.2f, {"fx/jump@35", "fx/button@35"}},
        // A stored mute holds everywhere: the arena's theme and ambience start at 0.
        {"all muted", 0, 0, 0, false, 0, 0, {}},
        {"music only", 0.6f, 0, 1, true, 0.6f, 0, {"fx/jump@100", "fx/button@100"}},
        {"quiet effects", 1, 0.5f, 0.02f, true, 1, 0.5f, {"fx/jump@2", "fx/button@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new hub that reads the stored volumes again, and the content has to be
        // registered again before a scene is loaded.
        RestartEngine();
        ASSERT_TRUE(RegisterGameContent(content));
        PlayerPrefs::DeleteAll();
        // A stored 0 and a missing key differ: 0 mutes, while a missing key gives the default.
        // Negative values therefore skip the write.
        if (c.general >= 0) PlayerPrefs::SetFloat("generalVolume", c.general);
        if (c.ambience >= 0) PlayerPrefs::SetFloat("ambienceVolume", c.ambience);
        if (c.fx >= 0) PlayerPrefs::SetFloat("fxVolume", c.fx);

        SoundManager* sound = Start();
        AudioSource* music = sound->audioSourceLoop;
        AudioSource* ambience = sound->ambienceSource;
        EXPECT_EQ(music->clip.name, "music/menu");
        EXPECT_EQ(music->IsPlaying(), c.menuMusicAtStart);
        EXPECT_FLOAT_EQ(music->volume, c.musicVolume);
        // Starting the menu music leaves this level untouched; the arena's theme is the first to
        // set it.
        ExpectLevel(Level(sound, "RoomTheme"), kUnset, "RoomTheme");

        sound->ConfigureSound(ArenaSound());
        EXPECT_EQ(music->clip.name, "music/training") << "the map's own theme";
        // Holds for the muted row as well: the theme runs at volume 0 there, whereas the menu
        // music was not started at all.
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_FLOAT_EQ(music->volume, c.musicVolume);
        EXPECT_TRUE(ambience->gameObject->ActiveSelf());
        EXPECT_EQ(ambience->clip.name, "ambience/wind");
        EXPECT_TRUE(ambience->IsPlaying());
        EXPECT_FLOAT_EQ(ambience->volume, c.ambienceVolume);
        ExpectLevel(Level(sound, "RoomTheme"), -4, "RoomTheme");
        ExpectLevel(Level(sound, "Ambience"), -10, "Ambience");

        // Called for its side effect: it discards the events recorded so far.
        Shots();
        sound->PlaySound(3);
        sound->PlayButtonSound();
        EXPECT_EQ(Shots(), c.arenaShots);

        // In the muted row this starts the menu music, at volume 0, though the hub's start had
        // left it stopped.
        sound->SetMenuSound();
        EXPECT_EQ(music->clip.name, "music/menu");
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_FLOAT_EQ(music->volume, c.musicVolume);
        EXPECT_FALSE(ambience->gameObject->ActiveSelf()) << "the menu has no ambience";
        // Still the arena's level: going back to the menu does not reset it.
        ExpectLevel(Level(sound, "RoomTheme"), -4, "RoomTheme");
    }
}

TEST_F(SoundManagerTest, ThemesAndAmbienceRestartOnlyWhenTheyChange) {
    SoundManager* sound = Start();
    AudioSource* music = sound->audioSourceLoop;
    // Counts the "play" events of one source, matched by its object's name, since the last drain.
    // It empties the whole list, so events of other sources are lost with it.
    auto plays = [&](AudioSource* source) {
        int count = 0;
        for (const AudioEvent& e : Events())
            count += e.action == "play" && e.source == source->gameObject->Name();
        Events().clear();
        return count;
    };
    // Discards the menu music's start, which would otherwise add to the first count.
    plays(music);

    sound->ConfigureSound(ArenaSound());
    EXPECT_EQ(plays(music), 1);
    // A level that differs from the arena's -4, so a second write by ConfigureSound would show.
    sound->mainAudioMixer.SetFloat("RoomTheme", -20);
    sound->ConfigureSound(ArenaSound());
    EXPECT_EQ(plays(music), 0) << "the same theme is not restarted";
    EXPECT_FLOAT_EQ(Level(sound, "RoomTheme"), -20) << "nor re-levelled";

    // A map without ambience switches it off; the next one with ambience switches it on again.
    MapSound quiet = ArenaSound();
    // An empty clip is what marks a map without ambience. The change is made on a copy, so the
    // map's own record still has its clip for the next call.
    quiet.ambienceSound.clip = {};
    sound->ConfigureSound(quiet);
    EXPECT_FALSE(sound->ambienceSource->gameObject->ActiveSelf());
    sound->ConfigureSound(ArenaSound());
    EXPECT_TRUE(sound->ambienceSource->gameObject->ActiveSelf());
    EXPECT_TRUE(sound->ambienceSource->IsPlaying());

    sound->SetMenuSound();
    sound->SetMenuSound();
    // Covers all calls since the last drain: the two ConfigureSound calls keep the same theme and
    // add nothing, the first SetMenuSound adds one, the second none.
    EXPECT_EQ(plays(music), 1) << "the menu music starts once";
    sound->ConfigureTheme(
        StaticComponents::instance->Orvane()->SoundSettings().DefaultGameplayTheme());
    EXPECT_EQ(plays(music), 1);
    EXPECT_EQ(music->clip.name, "music/arena");
    sound->SetMenuSound();
    EXPECT_EQ(plays(music), 1) << "after a theme the menu music starts again";
}

TEST_F(SoundManagerTest, OneShotsBySlotByIndexAndByDistanceFromTheCamera) {
    SoundManager* sound = Start();
    // With effects at full volume, the percentages below come from the distance or the volume
    // argument alone.
    PlayerPrefs::SetFloat("fxVolume", 1);
    sound->SetFXSoundVolume(1);
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform.SetPosition({2, 1, -10});
    Shots();

    // The expected volumes follow 0.9 minus a tenth of the distance: 4 gives 0.5 and 9 gives 0,
    // which is still recorded as a shot. At 9.5 the result would be below 0 and nothing is played.
    struct Distance {
        float d;
        std::vector<std::string> heard;
    } distances[] = {{0, {"fx/hit@90"}}, {4, {"fx/hit@50"}}, {9, {"fx/hit@0"}}, {9.5f, {}}};
    for (const auto& c : distances) {
        // Places the sound d units to the right of the camera's x and y; its z of -10 does not
        // count towards the distance.
        sound->PlaySound(AudioClip("fx/hit"), Vector2{2 + c.d, 1});
        EXPECT_EQ(Shots(), c.heard) << "at distance " << c.d;
    }

    testing_support::LogCapture log;
    sound->PlayTittleSound();
    sound->PlayTransformationSound();
    sound->PlayAnnouncer(3);
    // With a float as second argument the clip plays at that volume, without any distance.
    sound->PlaySound(AudioClip("fx/hit"), 0.25f);
    EXPECT_EQ(Shots(), (std::vector<std::string>{"fx/title@100", "fx/transformation@100",
                                                 "voice/fight@100", "fx/hit@25"}));
    sound->PlayAnnouncer(4);
    sound->PlaySound(24);
    sound->PlaySound(-1);
    EXPECT_TRUE(Shots().empty()) << "outside the authored lists";
    EXPECT_TRUE(log.Has("no announcer line 4")) << log.All();
    EXPECT_TRUE(log.Has("no sound in slot 24 of genericFX")) << log.All();

    std::set<std::string> punches;
    // The set drops repeats. If the three clips are equally likely, 60 draws miss one of them with
    // a chance below one in ten billion.
    for (int i = 0; i < 60; ++i) punches.insert(sound->GetRandomPunchSound().name);
    EXPECT_EQ(punches, (std::set<std::string>{"fx/punch-1", "fx/punch-2", "fx/punch-3"}));

    // With effects off nothing plays, whatever the kind.
    sound->EnableFX(false);
    sound->PlayButtonSound();
    sound->PlaySound(3);
    sound->PlayRandomPunchSound();
    sound->PlayTittleSound();
    // At the camera's own position this clip was heard at 90 percent above, so the silence comes
    // from the switch and not from the distance.
    sound->PlaySound(AudioClip("fx/hit"), Vector2{2, 1});
    EXPECT_TRUE(Shots().empty());

    // The argument says whether sound is on: false takes the listener's volume to 0, true brings
    // it back to 1.
    sound->IsMuteSound(false);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
    sound->IsMuteSound(true);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
}

// The shipped clips on SDL2_mixer (the dummy driver): the hub's start is heard, and every clip of
// the asset manifest has a file that decodes.
TEST_F(SoundManagerTest, TheShippedSoundsPlayOnTheRealMixer) {
    testing_support::LogCapture log;
    AudioOptions options;
    options.clipDir = SourceDataDir() / "sounds";
    options.driver = "dummy";
    // Opened before the scene loads, so the menu music already starts on this mixer.
    auto opened = AudioSystem::OpenMixer(engine(), options);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    AudioSystem* audio = opened.Value();

    // Full volume instead of the default 0.2 lifts the music's peak well clear of the 0.1
    // threshold.
    PlayerPrefs::SetFloat("generalVolume", 1);
    Start();
    EXPECT_TRUE(engine().RunUntil([&] { return audio->MixedPeak() > 0.1f; }, 10))
        << "the menu music is heard: " << audio->MixedPeak();

    auto manifest = AssetManifest::Load(SourceDataDir() / "assets.json");
    ASSERT_TRUE(manifest) << manifest.ErrorMessage();
    AudioSource* fx = StaticComponents::instance->soundManager->fxSource;
    // Playing a clip is what makes the mixer load it, so one shot per manifest entry brings up a
    // missing or undecodable file in the log.
    for (const std::string& clip : manifest->audioClips) fx->PlayOneShot(AudioClip(clip));
    engine().Tick();
    EXPECT_EQ(audio->LoadedClips(), static_cast<int>(manifest->audioClips.size()));
    EXPECT_FALSE(log.Has("has no file")) << log.All();
    EXPECT_FALSE(log.Has("does not decode")) << log.All();
}

}  // namespace
