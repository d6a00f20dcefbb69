// What is heard in the shipped arena, entered the normal way (the room record loads the arena
// with its map; the server makes the room and the fighter from the shipped templates), for the
// volumes the player stored before the program started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "fighters/PlayerCommand.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/NetworkClient.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/services/Audio.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/UnconnectedSeams.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleSlider.h"
#include "ui/FlexibleWindow.h"

using namespace platform;
using testing_support::LoopbackGameServer;

namespace {

// View ids the test server gives the room and the fighter. Spawn looks the fighter up by the
// second one. Both stay clear of 1, the view that the connection and leave messages are sent to.
constexpr uint32_t kRoomView = 1000;
constexpr uint32_t kFighterView = 2000;
// The ID of 42 is the same number that Enter passes when it creates the room object, so the record
// and the object describe one room.
constexpr const char* kRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":1,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";

// The sample human with the Ki Ball (technique 1) on its first slot.
NetArgs Values() {
    // The values are read by position, so one added or dropped shifts all that follow. The
    // technique sits at slotIndex 0 but is cast as 1.
    return {"Ann",
            7,
            "",
            "[]",
            3,
            "[]",
            R"([{"slotIndex":0,"Id":1,"colorData":[1,2],"helperId":-1}])",
            "[]",
            1,
            1,
            1,
            0,
            0,
            "",
            R"({"jumpData":[8,6],"canClimb":true,"canDash":true,"canTeleport":true,"canFly":true,)"
            R"("canExtraJump":false})",
            "[]",
            0,
            1,
            1,
            1,
            "Ann slot",
            0,
            0,
            "",
            0};
}

// Filled by position in the tests: {0.4, 0.3, 0.5} is general 0.4, ambience 0.3, fx 0.5. The
// general value is the one the music source plays at.
struct Stored {
    float general, ambience, fx;
};

class ArenaSoundTest : public testing_support::GameTest {
protected:
    // The program starts with these volumes stored and enters the arena.
    void Enter(Stored stored) {
        // Written before the scene loads, so the values are already there at start-up. Set later,
        // they would test a change at run time instead of a stored choice.
        PlayerPrefs::SetFloat("generalVolume", stored.general);
        PlayerPrefs::SetFloat("ambienceVolume", stored.ambience);
        PlayerPrefs::SetFloat("fxVolume", stored.fx);
        server = AddGameServer();
        LoadScene("Main");
        ASSERT_TRUE(ConnectHub(server->Port()));
        sound = StaticComponents::instance->soundManager;
        // From here each message waits for the effect of the one before: the arena scene is active
        // before the room is created, and the room exists before the group is joined.
        server->SendCall(1, "Vesk_ConnectedToRoom", {kRoom, false, false, Vector2{14, 1}});
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name == "Multiplayer"; }));
        server->CreateForAll(kRoomView, LoopbackGameServer::kNoClient, "Room", {42});
        ASSERT_TRUE(RunUntil([] { return Room::instance.Get() != nullptr; }));
        server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        ASSERT_TRUE(RunUntil([] { return StaticComponents::instance->networkClient->IsPlaying; }));
    }

    // Needs Enter first. It returns a value, so it can't use the ASSERT macros; a failed wait is
    // only recorded, and the caller must check for null.
    PlayerInstance* Spawn() {
        server->CreateForAll(kFighterView, 0, "Player", Values(), {14, 0.05f, 0});
        PlayerInstance* fighter = nullptr;
        EXPECT_TRUE(RunUntil([&] {
            // Looked up again on each check, because the view doesn't exist until the create
            // message has arrived. The last result stays in the captured pointer after the wait.
            NetworkView* v = GameNetwork::Instance().FindView(kFighterView);
            fighter = v ? v->GetComponent<PlayerInstance>() : nullptr;
            return fighter && fighter->Grounded;
        }));
        if (!fighter) return nullptr;
        server->SendCall(kFighterView, "OnSpawnComplete", {true});
        EXPECT_TRUE(RunUntil([&] { return !fighter->IgnoreDamage(); }));
        fighter->ChargeEnergy = 10;
        return fighter;
    }

    void Leave() {
        // The answer is registered before the client asks to leave, so the request finds a server
        // that replies. The wait below then sees the menu scene become active.
        server->OnCall("AbandonarPartida",
                       [](LoopbackGameServer& s, const LoopbackGameServer::Call&) {
                           s.SendCall(1, "AbandonarPartidaCallback", {0});
                       });
        StaticComponents::instance->networkClient->AbandonarPartida();
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name == "Main"; }));
    }

    // The one-shots heard since the last call.
    std::vector<AudioEvent> Shots() {
        // This is the audio system's own list, so clearing it also drops entries that are not
        // one-shots. Calling Shots and ignoring the result is how a test discards earlier sounds.
        auto& events = engine().GetOrAddSystem<AudioSystem>()->events;
        std::vector<AudioEvent> shots;
        for (const AudioEvent& e : events)
            if (e.action == "oneshot") shots.push_back(e);
        events.clear();
        return shots;
    }
    // Reports the first match only. When the clip is missing, the volume is left untouched and may
    // still hold the value of an earlier call, so check the result before using it.
    static bool Heard(const std::vector<AudioEvent>& shots, const std::string& clip,
                      float* volume = nullptr) {
        for (const AudioEvent& e : shots)
            if (e.clip == clip) {
                if (volume) *volume = e.volume;
                return true;
            }
        return false;
    }

    // Returns false when the limit of 10 runs out, so a step that depends on the condition has to
    // assert the result.
    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 10.0); }

    // The log is a fixture member, so it is captured from before the test body and this check
    // covers entering, playing and leaving alike.
    void TearDown() override {
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(log.All()));
    }

    testing_support::LogCapture log;
    // Both pointers are null until Enter sets them, and the fixture never deletes what they point
    // to.
    LoopbackGameServer* server = nullptr;
    SoundManager* sound = nullptr;
};

// A player who stored the music and the ambience at 0 hears neither in the arena nor back in the
// menu: every source starts at its stored volume.
TEST_F(ArenaSoundTest, AStoredMuteHoldsInTheArenaAndAfterIt) {
    // An ASSERT inside Enter only returns from Enter. The wrapper stops the test as well, before
    // it uses pointers that were not set.
    ASSERT_NO_FATAL_FAILURE(Enter({0, 0, 0.5f}));
    // The sources are taken once and used again after Leave, so the same objects must outlive the
    // change of scene.
    AudioSource* music = sound->audioSourceLoop;
    AudioSource* ambience = sound->ambienceSource;
    EXPECT_EQ(music->clip.name, "music/training");
    // A stored zero leaves the music running silently; the options test below shows that moving
    // the slider to zero stops it.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0);
    EXPECT_EQ(ambience->clip.name, "ambience/wind");
    EXPECT_FLOAT_EQ(ambience->volume, 0);
    EXPECT_FALSE(sound->themeSoundEnabled);

    ASSERT_NO_FATAL_FAILURE(Leave());
    EXPECT_EQ(music->clip.name, "music/menu");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0);
}

// The own fighter's jump, landing, cast, shot explosion and charge are heard at the stored
// effects volume; the explosion fades with its distance from the camera.
TEST_F(ArenaSoundTest, TheFightersActionsAreHeardAtTheEffectsVolume) {
    // The effects volume differs from the other two, so a one-shot heard at 0.5 can't have taken
    // the music or ambience volume.
    ASSERT_NO_FATAL_FAILURE(Enter({0.3f, 0.3f, 0.5f}));
    EXPECT_FLOAT_EQ(sound->audioSourceLoop->volume, 0.3f);
    PlayerInstance* fighter = Spawn();
    ASSERT_NE(fighter, nullptr);
    PlayerCommand* command = fighter->_controller;
    // Drops whatever was heard while entering and spawning, so a landing found later belongs to
    // the jump.
    Shots();

    command->OnJump();
    engine().Tick();
    command->StopJump();
    // Wait for take-off first: the fighter may still be grounded just after the press, and waiting
    // for the ground alone could pass before the jump began.
    ASSERT_TRUE(RunUntil([&] { return !fighter->Grounded; }));
    ASSERT_TRUE(RunUntil([&] { return fighter->Grounded; }));
    std::vector<AudioEvent> shots = Shots();
    float volume = 0;
    EXPECT_TRUE(Heard(shots, "fx/jump", &volume));
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_TRUE(Heard(shots, "fx/landing"));

    // The Ki Ball flies right from x 14 to the wall at 19.
    command->OnTechnique(1);
    engine().Tick();
    command->OnOutputTechnique(1);
    // Looks at the list without emptying it, so the cast and the explosion are both still there
    // for Shots below.
    ASSERT_TRUE(RunUntil([&] {
        return Heard(engine().GetOrAddSystem<AudioSystem>()->events, "fx/explosion-small");
    }));
    shots = Shots();
    EXPECT_TRUE(Heard(shots, "fx/ki-ball", &volume)) << "the cast";
    EXPECT_FLOAT_EQ(volume, 0.5f);
    ASSERT_TRUE(Heard(shots, "fx/explosion-small", &volume));
    EXPECT_EQ(std::count_if(shots.begin(), shots.end(),
                            [](const AudioEvent& e) { return e.clip == "fx/explosion-small"; }),
              1)
        << "one explosion, one sound";
    const float camera = Camera::main()->transform->Position().x;
    // Full volume at the camera, falling in a straight line to zero at 8.2 away. With the camera
    // at 14.9 the wall is 4.1 off, half the range, so 0.5 becomes 0.25.
    EXPECT_NEAR(volume, 0.5f * (1 - std::fabs(19 - camera) / 8.2f), 0.03f)
        << "at the wall, with the camera at x " << camera;

    GameObject* aura = GameplayComponents::instance->auraSound.Get();
    ASSERT_NE(aura, nullptr);
    EXPECT_FALSE(aura->ActiveSelf());
    // The charge is pressed only once the cast is over. This wait is not asserted, but the one for
    // the aura is.
    RunUntil([&] { return !fighter->OnTechnique; });
    command->OnCharge();
    ASSERT_TRUE(RunUntil([&] { return aura->ActiveSelf(); }));
    auto* hum = aura->GetComponent<AudioSource>();
    EXPECT_TRUE(hum->IsPlaying());
    EXPECT_EQ(hum->clip.name, "fx/charge");
    EXPECT_TRUE(hum->loop);
    // The hum is a looping source with its own volume, so it is checked here and not among the
    // one-shots.
    EXPECT_FLOAT_EQ(hum->volume, 0.5f);
    command->OnStopCharge();
    ASSERT_TRUE(RunUntil([&] { return !aura->ActiveSelf(); }));
    EXPECT_FALSE(hum->IsPlaying());
}

// The match HUD's options button opens the options over the arena; the music slider there mutes
// the arena's theme at once and stores it.
TEST_F(ArenaSoundTest, TheHUDsOptionsMuteTheThemeThere) {
    ASSERT_NO_FATAL_FAILURE(Enter({0.4f, 0.3f, 0.5f}));
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    auto settle = [&] {
        EXPECT_TRUE(RunUntil([&] { return !dialog->OnAnimation; }));
        engine().Tick();
    };
    // A missing text gives an empty string, which fails the title comparisons instead of
    // dereferencing null.
    auto title = [&] {
        GameObject* t = UI::Find(dialog->gameObject, "Window/Background/Tittle/Text");
        return t ? t->GetComponent<Text>()->PlainText() : "";
    };
    // While the dialog holds the spawn window, the options leave it there.
    ASSERT_TRUE(
        RunUntil([&] { return dialog->IsOpenned && !dialog->OnAnimation && title() == "Spawn"; }));
    ASSERT_TRUE(UI::Click("Gameplay UI/Gameplay Window/Options"));
    settle();
    EXPECT_EQ(title(), "Spawn");
    // With the spawn window closed, the same button now opens the options.
    dialog->Close(nullptr);
    settle();
    ASSERT_TRUE(UI::Click("Gameplay UI/Gameplay Window/Options"));
    settle();
    ASSERT_TRUE(dialog->IsOpenned);
    EXPECT_EQ(title(), "Options");
    GameObject* content = UI::Find(dialog->gameObject, "Window/Background/Scroll/Viewport/Content");
    ASSERT_NE(content, nullptr);
    // The pointer argument only carries the type, so null is passed. Only direct, enabled children
    // count, in child order, which makes the indexes below follow the order in the window.
    auto shown = [&]<class T>(T*) {
        std::vector<T*> found;
        for (int i = 0; i < content->transform.ChildCount(); ++i)
            if (T* e = content->transform.GetChild(i)->gameObject->GetComponent<T>();
                e && e->Enabled())
                found.push_back(e);
        return found;
    };
    std::vector<FlexibleGrid*> grids = shown(static_cast<FlexibleGrid*>(nullptr));
    ASSERT_EQ(grids.size(), 1u);
    FlexibleGridButton* soundButton = grids[0]->GetElement(2);
    ASSERT_NE(soundButton, nullptr);
    EXPECT_EQ(soundButton->tittle_text->PlainText(), "Sound");
    ASSERT_TRUE(UI::Click(soundButton->button_component->gameObject));
    engine().Tick();
    std::vector<FlexibleSlider*> sliders = shown(static_cast<FlexibleSlider*>(nullptr));
    ASSERT_EQ(sliders.size(), 3u);
    // Of the three stored volumes only the general one is 0.4, so this value identifies the music
    // slider.
    EXPECT_FLOAT_EQ(sliders[0]->sliderComponent->Value(), 0.4f);

    ASSERT_TRUE(UI::SetSlider(sliders[0]->sliderComponent->gameObject, 0));
    // The default of -1 tells a stored zero from a missing entry.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("generalVolume", -1), 0);
    EXPECT_EQ(sound->audioSourceLoop->clip.name, "music/training");
    EXPECT_FLOAT_EQ(sound->audioSourceLoop->volume, 0);
    // The source stops but keeps its clip, which is why raising the slider brings back the arena's
    // theme and not another track.
    EXPECT_FALSE(sound->audioSourceLoop->IsPlaying());
    ASSERT_TRUE(UI::SetSlider(sliders[0]->sliderComponent->gameObject, 0.7f));
    EXPECT_TRUE(sound->audioSourceLoop->IsPlaying()) << "back on, the arena's theme";
    EXPECT_EQ(sound->audioSourceLoop->clip.name, "music/training");
    EXPECT_NEAR(sound->audioSourceLoop->volume, 0.7f, 1e-3);
}

}  // namespace
