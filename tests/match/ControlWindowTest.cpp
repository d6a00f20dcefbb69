// The in-match controls as the shipped arena builds them, over the lives of the player's fighters.
#include <gtest/gtest.h>

#include <string>

#include "fighters/BasePlayerInstance.h"
#include "fighters/GlobalInput.h"
#include "fighters/InputTechnique.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayHUD.h"
#include "match/GameplayUI.h"
#include "match/NetworkClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UI.h"
#include "records/UserTechnique.h"
#include "tests/support/MatchClients.h"
#include "ui/DynamicBar.h"

using namespace platform;
using testing_support::MatchClientsTest;

namespace {

constexpr uint32_t kRoomView = 1000;
constexpr int kAnnId = 7;

constexpr const char* kFreeRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":2,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";

// A fighter with the sample "Ki Ball" (id 1) on slot 0.
NetArgs Values(const std::string& name, int networkId) {
    return {name,
            networkId,
            "T1",
            "[]",
            0,
            "[]",
            R"([{"slotIndex":0,"Id":1,"colorData":[1,2],"helperId":-1}])",
            "[]",
            1,
            1,
            1,
            0,
            0,
            "",
            "{}",
            "[]",
            1,
            1,
            1,
            1,
            name,
            0,
            0,
            "",
            0};
}

// B's player (the one the loopback server's plain sends reach) in a free room of the shipped arena
// scene: the sample map, its HUD and its set-up.
class ControlWindowTest : public MatchClientsTest {
protected:
    void SetUp() override {
        ConnectBoth();
        if (HasFatalFailure()) return;
        server->SendCall(1, "Vesk_ConnectedToRoom", {kFreeRoom, false, false, Vector2{0, 1}});
        ASSERT_TRUE(RunUntil([&] {
            return In(b, [] { return SceneManager::GetActiveScene().name == "Multiplayer"; });
        }));
        server->SendCreate(kRoomView, net::Ownership::Copy, "Room", {42});
        ASSERT_TRUE(RunUntil([&] { return RoomOf(b) != nullptr; }));
        server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, "[]"});
        ASSERT_TRUE(RunUntil([&] { return b.networkClient->IsPlaying; }));
        ui = In(b, [] { return GameplayComponents::instance->MatchUI.Get(); });
        ASSERT_NE(ui, nullptr);
    }

    PlayerInstance* Fighter(uint32_t view) {
        return In(b, [view]() -> PlayerInstance* {
            NetworkView* v = GameNetwork::Instance().FindView(view);
            return v ? v->GetComponent<PlayerInstance>() : nullptr;
        });
    }
    bool ControlsShown() {
        return In(b, [&] { return ui->gameplayWindow->ActiveInHierarchy(); });
    }
    InputTechnique* Button(int slot) { return ui->techniqueButtons.at(slot).Get(); }

    GameplayUI* ui = nullptr;
};

TEST_F(ControlWindowTest, TheControlsAndTechniqueButtonsComeBackWithEachNewFighter) {
    for (uint32_t view : {2000u, 2010u, 2020u}) {
        SCOPED_TRACE(view);
        server->SendCreate(view, net::Ownership::Owner, "Player", Values("Ann", kAnnId));
        ASSERT_TRUE(RunUntil([&] { return Fighter(view) != nullptr; }));
        PlayerInstance* ann = Fighter(view);
        server->SendCall(view, "OnSpawnComplete", {true});
        ASSERT_TRUE(RunUntil([&] { return !ann->IgnoreDamage(); }));

        // The new fighter has the controls, its technique on the first button, a full health
        // bar, and the HUD's buttons drive it.
        EXPECT_TRUE(ControlsShown());
        EXPECT_TRUE(Button(0)->Initialized());
        EXPECT_EQ(Button(0)->techniqueId, 1);
        EXPECT_TRUE(In(b, [&] { return Button(0)->gameObject->ActiveInHierarchy(); }));
        EXPECT_FALSE(Button(1)->Initialized());
        EXPECT_FLOAT_EQ(ui->HUDComponent->healthBar->healthBar_image->FillAmount(), 1);
        EXPECT_EQ(In(b, [] { return GlobalInput::instance->Instance(); }), ann);
        EXPECT_TRUE(Button(0)->technique_button->interactable);
        // The player's touch on a control reaches this fighter.
        ASSERT_TRUE(RunUntil([&] { return ann->Grounded; }));
        GameObject* charge = In(b, [] { return UI::Find("Gameplay UI/Gameplay Window/Charge"); });
        ASSERT_TRUE(In(b, [&] { return UI::Press(charge); }));
        Tick();
        EXPECT_TRUE(ann->Charging);
        ASSERT_TRUE(In(b, [&] { return UI::Release(charge); }));
        Tick();
        EXPECT_FALSE(ann->Charging);

        // Its defeat takes the controls away until the next fighter.
        server->SendCall(view, "OnDamage", {1.0f, 8});
        ASSERT_TRUE(RunUntil([&] { return ann->Dead; }));
        EXPECT_FALSE(ControlsShown());
        server->SendDestroy(view);
        ASSERT_TRUE(RunUntil([&] { return Fighter(view) == nullptr; }));
        EXPECT_FALSE(ControlsShown());
    }
}

}  // namespace
