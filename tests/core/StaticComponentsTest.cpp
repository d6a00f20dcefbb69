/*
 * Checks the hub object that holds the game's services: how it is created once, how it survives
 * scene loads, and what its start does with stored volumes and adverts. Some tests create it
 * through Instance(), without a scene; those about the start sequence load the start scene. That
 * sequence reads preferences and configuration, so tests set these before loading. Tests with
 * several start configurations restart the engine and register the content again for each one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/CoreContent.h"
#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "economy/AdsHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Advertising.h"
#include "platform/services/Audio.h"
#include "platform/storage/PlayerPrefs.h"
#include "records/BaseCharacter.h"
#include "records/ColorObject.h"
#include "records/LocalTechniqueData.h"
#include "tests/support/GameTest.h"

using namespace platform;
using testing_support::GameTest;

namespace {

class StaticComponentsTest : public GameTest {
protected:
    // Creates the hub on the first call and returns the same one later, without loading a scene.
    StaticComponents* Hub() {
        StaticComponents* hub = StaticComponents::Instance();
        EXPECT_NE(hub, nullptr);
        return hub;
    }
};

TEST_F(StaticComponentsTest, InstanceCreatesOneHubFromItsTemplate) {
    // Reading the static member creates nothing; only the Instance() call below does.
    EXPECT_FALSE(StaticComponents::instance);
    StaticComponents* first = StaticComponents::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(StaticComponents::Instance(), first);
    EXPECT_EQ(first->gameObject->Name(), "Static Components");
    EXPECT_EQ(first->transform->Position(), (Vector3{}));
    EXPECT_EQ(first->Version(), "1");
    EXPECT_FALSE(first->ConnectedToAccount);
    // Every service of the table is set; a missing one is named.
    const std::pair<const char*, const void*> services[] = {
        {"Orvane", first->Orvane()},
        {"GameDatabase", first->GameDatabase.get()},
        {"AdsHandler", first->AdsHandler},
        {"GooglePlayLogin", first->GooglePlayLogin},
        {"TechniqueDatabase", first->TechniqueDatabase()},
        {"UpgradeManager", first->UpgradeManager()},
        {"gameSettings", first->gameSettings},
        {"PHPService", first->PHPService},
        {"soundManager", first->soundManager},
        {"networkClient", first->networkClient},
        {"UserData", first->UserData()},
        {"APIDatabase", first->APIDatabase()},
        {"UserProfile", first->UserProfile()},
        {"UserInventory", first->UserInventory()},
        {"APIUserManager", first->APIUserManager()},
        {"InventoryService", first->InventoryService()},
        {"GenericService", first->GenericService()},
        {"GuildService", first->GuildService()},
        {"LevelUp", first->LevelUp()},
    };
    for (const auto& [name, service] : services) EXPECT_NE(service, nullptr) << name;
    EXPECT_FALSE(first->ColorDatabase().empty());
    // Counts hubs among the engine's objects, because comparing pointers alone would not reveal a
    // second one. IsAlive filters out destroyed objects that may still be listed.
    int hubs = 0;
    for (const auto& o : engine().Objects())
        if (o->IsAlive() && o->GetComponent<StaticComponents>()) ++hubs;
    EXPECT_EQ(hubs, 1);
}

TEST_F(StaticComponentsTest, LaterHubRemovesItselfAndTheFirstKeepsItsData) {
    StaticComponents* first = Hub();
    // The flag is false on a new hub, so finding it true later shows that the first hub and its
    // data were kept.
    first->ConnectedToAccount = true;
    // The scene instantiates the template directly. Going through Instance() would just return the
    // first hub, and no second one would appear.
    SceneManager::RegisterScene("With its own hub", [] {
        GameObject::Instantiate(*Resources::Load(StaticComponents::kTemplateName));
    });
    LoadScene("With its own hub");
    // Gives the later hub's removal a tick to take effect before the count.
    engine().Tick();
    EXPECT_EQ(StaticComponents::instance.Get(), first);
    EXPECT_TRUE(StaticComponents::instance->ConnectedToAccount);
    int hubs = 0;
    for (const auto& o : engine().Objects())
        if (o->IsAlive() && o->GetComponent<StaticComponents>()) ++hubs;
    EXPECT_EQ(hubs, 1);
}

TEST_F(StaticComponentsTest, HubSurvivesSceneLoadsAndStartsOnce) {
    LoadScene(kStartScene);
    // A handle can be tested for whether its object still exists, which a raw pointer cannot tell
    // after the scene loads.
    Handle<StaticComponents> hub = StaticComponents::instance;
    ASSERT_TRUE(hub);
    EXPECT_EQ(engine().TargetFrameRate(), 60);
    EXPECT_TRUE(hub->gameObject->IsPersistent());
    auto& events = engine().GetOrAddSystem<AudioSystem>()->events;
    // Taken after the first start, so any audio event added by the next two scene loads makes the
    // sizes differ.
    size_t plays = events.size();
    LoadScene(kMainScene);
    LoadScene(kArenaScene);
    EXPECT_TRUE(hub);
    EXPECT_EQ(StaticComponents::instance, hub);
    EXPECT_EQ(events.size(), plays) << "the start sequence ran again";
}

TEST_F(StaticComponentsTest, RequestCooldownTiming) {
    StaticComponents* hub = Hub();
    std::vector<std::string> fired;
    hub->RequestCooldown(0, [&] { fired.push_back("0s"); });
    EXPECT_TRUE(fired.empty()) << "never inside the call";
    // Requested in the opposite order to their delays, so the final list shows that time decides
    // and not the order of the calls.
    hub->RequestCooldown(2, [&] { fired.push_back("2s"); });
    hub->RequestCooldown(1, [&] { fired.push_back("1s"); });
    hub->RequestCooldown(0.5f, nullptr);  // skipped silently
    // One tick is enough for a delay of 0, but not for the 1 and 2 second ones.
    engine().Tick();
    EXPECT_EQ(fired, std::vector<std::string>{"0s"});
    // Runs a little past 2 seconds so the longest delay is surely over.
    engine().RunFor(2.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"0s", "1s", "2s"}));
}

TEST_F(StaticComponentsTest, RequestCooldownOutlivesASceneLoad) {
    LoadScene(kStartScene);
    bool called = false;
    StaticComponents::instance->RequestCooldown(0.5f, [&] { called = true; });
    // The scene changes while the half second is still running, so the callback fires only if the
    // wait belongs to something that outlives the scene.
    SceneManager::LoadScene(kMainScene);
    engine().RunFor(1);
    EXPECT_TRUE(called);
}

TEST_F(StaticComponentsTest, GetCharacterByIdReturnsTheFirstOrNone) {
    StaticComponents* hub = Hub();
    Character a, b, c;
    // Two characters share id 4; the one earlier in the list wins.
    a.characterId = 4;
    a.characterName = "first";
    b.characterId = 4;
    b.characterName = "second";
    c.characterId = 7;
    hub->characterList = {a, b, c};
    ASSERT_NE(hub->GetCharacterById(4), nullptr);
    EXPECT_EQ(hub->GetCharacterById(4)->characterName, "first");
    EXPECT_EQ(hub->GetCharacterById(99), nullptr);
}

TEST_F(StaticComponentsTest, GetColorByPositionAndOutOfRangeIsLoggedAsNone) {
    StaticComponents* hub = Hub();
    // Position 2 holds the colour with id 2, so this also ties the palette's order to its ids.
    ASSERT_NE(hub->GetColor(2), nullptr);
    EXPECT_EQ(hub->GetColor(2)->id, 2);
    // The two nearest invalid positions: one before the first colour and one past the last.
    for (int bad : {-1, static_cast<int>(hub->ColorDatabase().size())}) {
        // A new capture for each value, so the second cannot pass on the first one's message.
        LogCapture log;
        EXPECT_EQ(hub->GetColor(bad), nullptr);
        EXPECT_TRUE(log.Contains("outside the palette")) << log.Text();
    }
}

TEST_F(StaticComponentsTest, StartRestoresStoredVolumesAndStartsTheMenuMusic) {
    // Stored before the scene loads, because the hub's start reads the volumes. The effects volume
    // is left out on purpose and shows its default of 0.35 below.
    PlayerPrefs::SetFloat("generalVolume", 0.6f);
    PlayerPrefs::SetFloat("ambienceVolume", 0);
    LoadScene(kStartScene);
    SoundManager* sound = StaticComponents::instance->soundManager;
    EXPECT_FLOAT_EQ(sound->ThemeVolume, 0.6f);
    EXPECT_FLOAT_EQ(sound->AmbienceVolume, 0);
    EXPECT_FLOAT_EQ(sound->FxVolume, 0.35f);
    EXPECT_TRUE(sound->themeSoundEnabled);
    EXPECT_FALSE(sound->ambienceSoundEnabled) << "a volume of 0 leaves its channel off";
    EXPECT_TRUE(sound->FxSoundEnabled);
    EXPECT_EQ(sound->audioSourceLoop->clip.name, "music/menu");
    EXPECT_TRUE(sound->audioSourceLoop->IsPlaying());
    EXPECT_FLOAT_EQ(sound->audioSourceLoop->volume, 0.6f);
    EXPECT_FALSE(sound->ambienceSource->IsPlaying());
}

// Volumes reach the sources inside 0..1, whatever the store or a caller holds.
TEST_F(StaticComponentsTest, VolumesAreClampedWhereTheyAreUsed) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At start a volume is clamped first and the channel switched by the result: -5 becomes 0 and
    // leaves it off, 5 becomes 1 and turns it on.
    struct Stored {
        float value;
        float volume;
        bool on;
    } stored[] = {{-5, 0, false}, {5, 1, true}, {0.6f, 0.6f, true}};
    for (const auto& c : stored) {
        SCOPED_TRACE(c.value);
        RestartEngine();
        // The restarted engine needs its content before the start scene can build the hub.
        auto registered = RegisterGameContent(content);
        ASSERT_TRUE(registered);
        PlayerPrefs::SetFloat("generalVolume", c.value);
        PlayerPrefs::SetFloat("fxVolume", c.value);
        LoadScene(kStartScene);
        SoundManager* sound = StaticComponents::instance->soundManager;
        EXPECT_FLOAT_EQ(sound->ThemeVolume, c.volume);
        EXPECT_FLOAT_EQ(sound->FxVolume, c.volume);
        EXPECT_EQ(sound->themeSoundEnabled, c.on);
        EXPECT_EQ(sound->FxSoundEnabled, c.on);
        // With the channel off only the manager's own volume is checked, not the source's.
        if (c.on) {
            EXPECT_FLOAT_EQ(sound->audioSourceLoop->volume, c.volume);
        }
    }

    // Continues on the engine of the last row. The hub is looked up again, since each restart
    // replaced the earlier one.
    SoundManager* sound = StaticComponents::instance->soundManager;
    // NaN must end as 0. Comparisons with NaN are false, so a clamp built on them alone would let
    // it through to the sources.
    struct Set {
        float value;
        float volume;
    } sets[] = {{-5, 0}, {inf, 1}, {-inf, 0}, {nan, 0}, {0.3f, 0.3f}};
    for (const auto& c : sets) {
        SCOPED_TRACE(c.value);
        sound->SetGeneralSoundVolume(c.value);
        sound->SetAmbienceSoundVolume(c.value);
        sound->SetFXSoundVolume(c.value);
        // Each setter has to reach both the manager's field and the matching source, which makes
        // six values for three calls.
        for (float volume : {sound->ThemeVolume, sound->AmbienceVolume, sound->FxVolume,
                             sound->audioSourceLoop->volume, sound->ambienceSource->volume,
                             sound->fxSource->volume})
            EXPECT_FLOAT_EQ(volume, c.volume);
    }
}

TEST_F(StaticComponentsTest, AdvertsStartOnlyWhenTheConfigurationAsks) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        RestartEngine();
        auto registered = RegisterGameContent(content);
        ASSERT_TRUE(registered);
        // Set after the content is registered and before the scene loads, the one point where the
        // record exists and the hub has not yet read it.
        content->Get<CoreContent>().orvane->initializeAdvertsing = enabled;
        LoadScene(kStartScene);
        auto& calls = Advertising::Service().calls;
        if (!enabled) {
            EXPECT_TRUE(calls.empty());
        } else {
            // An ASSERT, because the lines below index the list and would read past its end if it
            // were shorter.
            ASSERT_EQ(calls.size(), 3u);
            // The order matters too: initialisation comes before the two listeners are registered.
            EXPECT_EQ(calls[0].what, "init");
            EXPECT_EQ(calls[0].kinds, 135);
            EXPECT_EQ(calls[1].what, "listen rewarded video");
            EXPECT_EQ(calls[2].what, "listen interstitial");
        }
    }
}

TEST_F(StaticComponentsTest, AwakeClassCopiesTheHub) {
    StaticComponents* hub = Hub();
    // The hub is already there when the component is added, and the copy is in place right after
    // AddComponent, without a tick.
    auto* copy = GameObject::Create("copier")->AddComponent<AwakeClass>();
    EXPECT_EQ(copy->staticComponents, hub);
}

// Uses a plain TEST with its own engine and registers no content, so the hub's template cannot be
// found. Instance() then returns null, leaves the static member empty and logs the template's
// name.
TEST(StaticComponentsWithoutTemplate, MissingTemplateLeavesInstanceNone) {
    Engine engine;
    LogCapture log;
    EXPECT_EQ(StaticComponents::Instance(), nullptr);
    EXPECT_FALSE(StaticComponents::instance);
    EXPECT_TRUE(log.Contains("Static Components")) << log.Text();
}

}  // namespace
