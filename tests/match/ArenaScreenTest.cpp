// The arena's camera effects and backgrounds as the shipped arena builds them, around the
// player's fighter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "appearance/FacesetHandler.h"
#include "core/PHPService.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerUpdate.h"
#include "fighters/InputTechnique.h"
#include "fighters/PlayerInstance.h"
#include "match/BackgroundConfiguration.h"
#include "match/CameraEffects.h"
#include "match/GameplayChat.h"
#include "match/GameplayComponents.h"
#include "match/GameplayHUD.h"
#include "match/GameplayInventory.h"
#include "match/GameplayManager.h"
#include "match/GameplayUI.h"
#include "match/LobbyHUD.h"
#include "match/NetworkClient.h"
#include "match/OpponentHUD.h"
#include "match/ParallaxBackground.h"
#include "match/PlayerCamera.h"
#include "match/Room.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/TouchScreenKeyboard.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Rendering.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tiles/TilemapRenderer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "records/FighterEnums.h"
#include "records/ItemEnums.h"
#include "records/UserTechnique.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackBackend.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/UnconnectedSeams.h"
#include "ui/ButtonConfiguration.h"
#include "ui/DynamicBar.h"
#include "ui/FlexibleWindow.h"
#include "world/MapController.h"

using namespace platform;
using testing_support::LoopbackGameServer;

namespace {

// The room object is created under this view id, and room calls are sent to it. Fighters get ids
// of their own, a new one for each life (2000, 2010, 2020), and calls about the connection itself
// go to view 1.
constexpr uint32_t kRoomView = 1000;
// The same id goes into the server's welcome, the second fighter value and the knock-out call.
// They have to agree, because the tests expect the fighter with this id to be the player's own.
constexpr int kOwnId = 7;
// Movement tests measure from here: three units to the right is x = -9, still over the sample map.
constexpr float kSpawnX = -12;
constexpr const char* kFreeRoom =
    R"({"N":"Arena","P":"","M":1,"ID":42,"MP":10,"CP":1,"IA":false,"R":false,"TM":false,"GM":0,"UG":true,"MV":0})";
constexpr const char* kRankedRoom =
    R"({"N":"Ranked","P":"","M":1,"ID":43,"MP":2,"CP":2,"IA":false,"R":true,"TM":false,"GM":1,"UG":true,"MV":0})";
// The server's list of the recovery items allowed in a life: two health beans (201, 204) around
// an energy bean (202); 203 is a stamina bean, 999 no recovery item.
constexpr const char* kBeans =
    R"([{"item_id":201,"amount":2},{"item_id":202,"amount":1},{"item_id":999,"amount":1},{"item_id":204,"amount":1}])";

// The sample human, walking 2 units a second.
NetArgs FighterValues() {
    const char* abilities =
        R"({"jumpData":[8,6],"canClimb":true,"canDash":true,"canTeleport":true,"canFly":true,)"
        R"("canExtraJump":false})";
    const char* points =
        R"([{"Type":1,"value":10},{"Type":2,"value":8},{"Type":3,"value":1.5},{"Type":4,"value":2},)"
        R"({"Type":5,"value":3.2},{"Type":6,"value":1},{"Type":7,"value":4},{"Type":8,"value":2}])";
    // The values are read by position, so the order must hold. The opponent test overwrites
    // indexes 0, 1 and 5 (name, id and clothes) and keeps the rest.
    return {"Ann",
            kOwnId,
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
            abilities,
            points,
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

// The player in a free room of the sample map, its fighter standing.
class ArenaScreenTest : public testing_support::GameTest {
protected:
    // Enter stops at its first failed ASSERT, and gtest then skips the test body, so the tests can
    // use the pointers set there without checking them again.
    void SetUp() override { Enter(false); }
    // Into the room and the first fighter: a free room through its spawn window, a ranked one
    // through the server's first round.
    void Enter(bool ranked) {
        // The server and its welcome id are set up before the hub connects, since the welcome is
        // part of connecting.
        server = AddGameServer();
        server->WelcomeWithPlayerId(kOwnId);
        LoadScene("Main");
        ASSERT_TRUE(ConnectHub(server->Port()));
        // A ranked room is entered through the queue, whose answer loads the arena.
        if (ranked)
            StaticComponents::instance->networkClient->RequestRankedMatch(
                [] { SceneManager::LoadScene("Multiplayer"); });
        // In a ranked entry this answer runs the callback given to RequestRankedMatch, which loads
        // the scene, so the request has to be made first. In a free entry the answer alone leads
        // to the arena.
        server->SendCall(1, "Vesk_ConnectedToRoom",
                         {ranked ? kRankedRoom : kFreeRoom, ranked, false, Vector2{kSpawnX, 1}});
        // The scene's name alone is not enough: the map has to be placed as well before the room
        // and a fighter are created in it.
        ASSERT_TRUE(engine().RunUntil([] {
            return SceneManager::GetActiveScene().name == "Multiplayer" && MapController::instance;
        }));
        server->CreateForAll(kRoomView, LoopbackGameServer::kNoClient, "Room", {42});
        ASSERT_TRUE(engine().RunUntil([] { return Room::instance.Get() != nullptr; }));
        // The beans arrive with the group answer and become the match's item list. Of its four
        // entries the bag takes three, leaving out 999.
        server->SendCall(1, "Vesk_PlayerJoinedGroup", {0, 0, kBeans});
        // Both ways end in the same RespawnPlayer request. A ranked client reports ready and is
        // started by the server's round 0, with no window to click; a free one waits for the
        // player to press Spawn.
        if (ranked) {
            ASSERT_TRUE(
                engine().RunUntil([&] { return server->CountCalls("ReadyToRankedMode") > 0; }));
            server->SendCall(kRoomView, "OnReadyToRankedMode", {0});
        } else {
            ASSERT_TRUE(engine().RunUntil([] { return SpawnButton() != nullptr; }));
            ASSERT_TRUE(UI::Click(SpawnButton()));
        }
        ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("RespawPlayer") > 0; }));
        Spawn(2000);
        arena = GameplayComponents::instance.Get();
        rig = arena->playerCamera.Get();
        effects = arena->CameraFX.Get();
        backgrounds = arena->backgroundConfiguration.Get();
        ASSERT_TRUE(rig && effects && backgrounds);
        shake = effects->animator.Get();
        ASSERT_NE(shake, nullptr);
    }
    // The captured log is joined into one text and checked after each test, so a seam called while
    // empty fails the test unless it is on the waiting list. The bag tests rely on that list, as
    // they expect GameplayHUD.openInventory to be reported.
    void TearDown() override {
        std::string output;
        for (const std::string& line : log.lines) output += line + "\n";
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(output));
    }

    // Brings one life into play under a view id not used before. The fighter is created just above
    // the floor and has to land before the spawn is completed; damage counts only once
    // IgnoreDamage has ended. The fighter member is set last, so until then the waits look the
    // fighter up by its view.
    void Spawn(uint32_t view) {
        server->CreateForAll(view, 0, "Player", FighterValues(), {kSpawnX, 0.05f, 0});
        ASSERT_TRUE(engine().RunUntil([&] { return Fighter(view) && Fighter(view)->Grounded; }));
        server->SendCall(view, "OnSpawnComplete", {true});
        ASSERT_TRUE(engine().RunUntil([&] { return !Fighter(view)->IgnoreDamage(); }));
        fighter = Fighter(view);
    }
    static GameObject* SpawnButton() {
        FlexibleWindow* dialog = FlexibleWindow::Instance();
        // A window still opening or closing counts as absent, so a caller waiting for a non-null
        // result clicks only when the window has settled.
        if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return nullptr;
        GameObject* row =
            UI::Find(dialog->gameObject, "Window/Background/Buttons/Viewport/Content");
        for (int i = 0; row && i < row->transform.ChildCount(); ++i) {
            GameObject* child = row->transform.GetChild(i)->gameObject;
            GameObject* text = UI::Find(child, "Text");
            if (child->ActiveInHierarchy() && text &&
                text->GetComponent<Text>()->PlainText() == "Spawn")
                return child;
        }
        return nullptr;
    }
    // Null until the view has arrived and again after it is destroyed, which lets the waits poll
    // it. A pointer kept from an earlier life must not be used after a respawn.
    static PlayerInstance* Fighter(uint32_t view) {
        NetworkView* v = GameNetwork::Instance().FindView(view);
        return v ? v->GetComponent<PlayerInstance>() : nullptr;
    }
    static GameObject* Control(const std::string& name) {
        // Hidden controls are found too: the tests ask the result for ActiveInHierarchy to prove
        // that a button is not shown.
        return UI::Find("Gameplay UI/Gameplay Window/" + name);
    }
    // Where the camera stands under its rig: (0, 0, -10) at rest.
    Vector3 Offset() const { return effects->transform->LocalPosition(); }
    // The comparison is exact on purpose: a finished shake has to put the camera back on its rest
    // place, not merely near it.
    bool AtRest() const {
        Vector3 at = Offset();
        return at.x == 0 && at.y == 0 && at.z == -10;
    }
    // Runs `seconds` of frames; true when the camera left its rest place in one of them.
    bool ShookFor(double seconds) {
        bool moved = false;
        // The small margin keeps rounding in the summed time from adding a frame: 0.1 s is 6
        // frames. A length between two frames is rounded up, so 0.12 s runs 8.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            engine().Tick();
            Vector3 at = Offset();
            // The shake is checked in each frame: at most 0.1 units sideways or up and down, and
            // no change in depth. It moves the camera under the rig, so the rig's own bounds are
            // checked separately.
            EXPECT_LE(std::abs(at.x), 0.1f);
            EXPECT_LE(std::abs(at.y), 0.1f);
            EXPECT_FLOAT_EQ(at.z, -10);
            moved |= at.x != 0 || at.y != 0;
            ExpectRigInBounds();
        }
        return moved;
    }
    void ExpectRigInBounds() const {
        Vector2 at = rig->GetPos();
        EXPECT_GE(at.x, rig->min_x);
        EXPECT_LE(at.x, rig->max_x);
        EXPECT_GE(at.y, rig->min_y);
        EXPECT_LE(at.y, rig->max_y);
    }
    float Size() const { return rig->_camera->orthographicSize; }

    // The bag as the player sees it: the selected item's picture ("" when the button is hidden)
    // and whether the next one can be chosen.
    std::string Shown() const {
        // The picture's name stands for the selected item, as the button shows one item at a time.
        GameObject* use = Control("Use Item");
        if (!use->ActiveInHierarchy()) return "";
        return use->GetComponent<ButtonConfiguration>()->icon_image->sprite.name;
    }
    bool CanSwitch() const {
        GameObject* next = Control("Next Item");
        // Two states mean there is nothing to switch to: the button hidden, or shown but not
        // interactable.
        return next->ActiveInHierarchy() &&
               next->GetComponent<ButtonConfiguration>()->button->interactable;
    }
    std::vector<int> Used() const {
        std::vector<int> ids;
        // The first argument of each call is the item's id, so the result is the ids in the order
        // they were used.
        for (const auto& call : server->CallsNamed("UseItem")) ids.push_back(call.args.at(0).Int());
        return ids;
    }
    void Respawn(uint32_t oldView, uint32_t view) {
        server->SendDestroy(oldView);
        // Earlier lives have already left requests in the count, so the wait is for one more than
        // before. The caller has to set off the respawn first, by the Spawn button or by a new
        // ranked round.
        const size_t before = server->CountCalls("RespawPlayer");
        ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("RespawPlayer") > before; }));
        Spawn(view);
    }

    testing_support::LogCapture log;
    LoopbackGameServer* server = nullptr;
    PlayerInstance* fighter = nullptr;
    GameplayComponents* arena = nullptr;
    PlayerCamera* rig = nullptr;
    CameraEffects* effects = nullptr;
    platform::Animator* shake = nullptr;
    BackgroundConfiguration* backgrounds = nullptr;
};

TEST_F(ArenaScreenTest, AHitShakesTheCameraOnceAndChargingShakesItUntilTheChargeEnds) {
    // Stopping a shake that never started changes nothing.
    effects->EnableCameraMovement(false);
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(shake->Enabled());

    // A short shake; a second hit within it does not make it longer.
    effects->OnMelee();
    EXPECT_TRUE(shake->Enabled());
    EXPECT_TRUE(ShookFor(0.1));
    effects->OnMelee();
    // With the 6 frames before it, this makes 14 frames, about 0.23 s after the first hit. The
    // shake has to be over by then although the second hit came only 8 frames ago.
    ShookFor(0.12);
    EXPECT_FALSE(shake->Enabled());
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(ShookFor(0.3));

    // The charge control shakes the camera for as long as it is held (the stored option is on
    // by default), and its release brings the camera back to rest.
    ASSERT_TRUE(UI::Press(Control("Charge")));
    // The press reaches the fighter over some frames, so the shake is measured only once the
    // fighter is charging.
    ASSERT_TRUE(engine().RunUntil([&] { return fighter->Charging; }));
    EXPECT_TRUE(effects->cameraMovementEnabled);
    EXPECT_TRUE(ShookFor(0.5));
    ASSERT_TRUE(UI::Release(Control("Charge")));
    engine().Tick();
    EXPECT_FALSE(effects->cameraMovementEnabled);
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(ShookFor(0.2));

    // Past the map's edge the rig stays within its bounds and their margin.
    fighter->transform->SetPosition({60, 3, 0});
    effects->EnableCameraMovement(true);
    ShookFor(1);
    // ShookFor has checked the bounds in each frame on the way. This adds that the rig did travel,
    // and rests at the right edge rather than short of it.
    EXPECT_NEAR(rig->GetPos().x, rig->max_x, 0.05f);
}

TEST_F(ArenaScreenTest, ADeathZoomsInOverHalfASecondThenTheCameraAndBackgroundsRestUntilASpawn) {
    const float mapSize = Size();
    EXPECT_FLOAT_EQ(effects->defaultSize, mapSize);
    ASSERT_TRUE(backgrounds->Updating());
    // A full life bar is 1, so this single hit is fatal.
    server->SendCall(2000, "OnDamage", {1.0f, 8});
    // The wait ends on the frame of the death, so the first size taken below belongs to zoom time
    // 0 and must equal the default size.
    ASSERT_TRUE(engine().RunUntil([&] { return fighter->Dead; }));

    // Each frame's size is the straight line from the default size to the target at the time
    // the zoom has run.
    std::vector<float> sizes{Size()};
    // 36 frames are 0.6 s, a little more than the zoom lasts, so the last samples also show that
    // the size stops at its target.
    for (int frame = 0; frame < 36; ++frame) {
        engine().Tick();
        sizes.push_back(Size());
    }
    const float step = 1.0f / 60;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Time is capped at 1 once the zoom has run out. With a zoom of half a second, frame 15
        // gives t = 0.5, halfway between the sizes, and from frame 30 on the expected size stays
        // the target.
        const float t = std::min(1.0f, static_cast<float>(i) * step / CameraEffects::kZoomTime);
        EXPECT_NEAR(sizes[i], effects->defaultSize + (effects->toSize - effects->defaultSize) * t,
                    1e-3f)
            << "frame " << i;
    }
    EXPECT_FLOAT_EQ(sizes.back(), effects->toSize);
    EXPECT_FALSE(effects->Zooming());

    // Then it stops following and the backgrounds stop with it, as the death is reported.
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("Death") > 0; }));
    EXPECT_FALSE(rig->followPlayer);
    EXPECT_FALSE(backgrounds->Updating());

    // The next fighter brings the map's size and the moving backgrounds back.
    server->SendDestroy(2000);
    Spawn(2010);
    EXPECT_FLOAT_EQ(Size(), mapSize);
    EXPECT_TRUE(rig->followPlayer);
    EXPECT_TRUE(backgrounds->Updating());
    // Each background is registered for the late update once. If the death had left the old
    // entries in place, the second spawn would make this list longer than the backgrounds.
    EXPECT_EQ(arena->Update->lateData.size(), backgrounds->backgrounds.size());
}

TEST_F(ArenaScreenTest, AKnockOutPutsTheCameraOnTheFallenFighterAndZoomsIn) {
    // Moved away from the spawn point, so that the camera's place shows it went to the fallen
    // fighter and did not just stay where it was.
    fighter->transform->SetPosition({kSpawnX + 3, 1, 0});
    server->SendCall(kRoomView, "OnKO", {kOwnId, false, false});
    ASSERT_TRUE(engine().RunUntil([&] { return effects->Zooming(); }));
    EXPECT_FALSE(rig->followPlayer);
    // The narrow tolerance, straight after the call, shows that the camera is placed there and
    // does not glide.
    EXPECT_NEAR(rig->GetPos().x, kSpawnX + 3, 1e-4f);
    engine().RunFor(0.6);
    EXPECT_FLOAT_EQ(Size(), effects->toSize);
}

TEST_F(ArenaScreenTest, TheMapsLayersStandBehindTheTilesAndFollowTheCameraByTheirFactors) {
    const std::vector<BackgroundData>& authored = backgrounds->Background().data;
    ASSERT_EQ(backgrounds->backgrounds.size(), authored.size());
    ASSERT_GE(authored.size(), 2u);
    std::vector<Renderer*> order;
    Rendering::Get().RenderersInDrawOrder(order);
    // A renderer missing from the draw order gets the list's length, which is larger than the
    // tiles' index, so a layer that is not drawn fails the check below too.
    auto drawnAt = [&](const Renderer* r) {
        return std::find(order.begin(), order.end(), r) - order.begin();
    };
    const Renderer* firstTiles = nullptr;
    // Taking the earliest tilemap is the strictest test: a layer drawn before it is behind all the
    // other tilemaps as well.
    for (Renderer* r : order)
        if (dynamic_cast<TilemapRenderer*>(r) && !firstTiles) firstTiles = r;
    ASSERT_NE(firstTiles, nullptr);

    std::vector<float> before;
    for (size_t i = 0; i < authored.size(); ++i) {
        ParallaxBackground* layer = backgrounds->backgrounds[i].Get();
        SpriteRenderer* drawn = layer->backgroundRenderer.Get();
        EXPECT_EQ(drawn->sprite.name, authored[i].background.name);
        EXPECT_EQ(drawn->SortingLayerName(), "Background");
        EXPECT_LT(drawnAt(drawn), drawnAt(firstTiles)) << "behind the map";
        EXPECT_GT(layer->textureWidth, 5) << "the stand-in image's width";
        before.push_back(layer->transform->Position().x);
    }
    // The fighter walks right; the camera follows and each layer by its share of the way.
    const float cameraBefore = Camera::main()->transform->Position().x;
    ASSERT_TRUE(UI::Press(Control("Right")));
    // Three units at 2 units a second take about 90 frames. The limit of 600 ends the loop if the
    // fighter is stuck, and the check on the camera's way then fails.
    for (int i = 0; i < 600 && fighter->transform->Position().x < kSpawnX + 3; ++i) engine().Tick();
    ASSERT_TRUE(UI::Release(Control("Right")));
    // The camera trails the fighter, so it gets two seconds to catch up before the distances are
    // compared.
    engine().RunFor(2);
    const float moved = Camera::main()->transform->Position().x - cameraBefore;
    EXPECT_GT(moved, 2.5f);
    // Each layer's shift is compared with the camera's real shift, not the fighter's: with the
    // camera moved by 3, a factor of 0.5 would mean 1.5.
    for (size_t i = 0; i < authored.size(); ++i)
        EXPECT_NEAR(backgrounds->backgrounds[i]->transform->Position().x - before[i],
                    moved * authored[i].parallaxEffectMultiplier.x, 1e-3f)
            << authored[i].background.name;
}

TEST_F(ArenaScreenTest, TheBagOffersEachLifesItemsAndAUseTakesEveryItemOfItsKind) {
    // Item 999 is no recovery item and is left out.
    EXPECT_EQ(Shown(), "items/green-bean-button");
    EXPECT_TRUE(CanSwitch());
    ASSERT_TRUE(UI::Click(Control("Next Item")));
    EXPECT_EQ(Shown(), "items/blue-bean-button");
    ASSERT_TRUE(UI::Click(Control("Next Item")));
    EXPECT_EQ(Shown(), "items/grand-bean-button");
    ASSERT_TRUE(UI::Click(Control("Next Item")));
    EXPECT_EQ(Shown(), "items/green-bean-button") << "after the last comes the first";

    // A health bean takes both health beans; the energy bean is left, alone.
    ASSERT_TRUE(UI::Click(Control("Use Item")));
    EXPECT_EQ(Shown(), "items/blue-bean-button");
    EXPECT_FALSE(CanSwitch());
    ASSERT_TRUE(UI::Click(Control("Use Item")));
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Control("Next Item")->ActiveInHierarchy());
    ASSERT_TRUE(engine().RunUntil([&] { return Used().size() == 2; }));
    // One call per use: 204 left the bag without a call of its own. The calls go out on the
    // fighter's view, not the room's.
    EXPECT_EQ(Used(), (std::vector<int>{201, 202}));
    for (const auto& call : server->CallsNamed("UseItem")) EXPECT_EQ(call.viewId, 2000u);

    // The next life has exactly the new list's items; a life offered none shows no bag.
    server->SendCall(kRoomView, "SetRespawEnabled", {R"([{"item_id":203,"amount":1}])"});
    ASSERT_TRUE(engine().RunUntil([] { return SpawnButton() != nullptr; }));
    ASSERT_TRUE(UI::Click(SpawnButton()));
    Respawn(2000, 2010);
    EXPECT_EQ(Shown(), "items/yellow-bean-button");
    EXPECT_FALSE(Control("Next Item")->ActiveInHierarchy());
    server->SendCall(kRoomView, "SetRespawEnabled", {"[]"});
    ASSERT_TRUE(engine().RunUntil([] { return SpawnButton() != nullptr; }));
    ASSERT_TRUE(UI::Click(SpawnButton()));
    Respawn(2010, 2020);
    EXPECT_EQ(Shown(), "");
}

class RankedArenaTest : public ArenaScreenTest {
protected:
    void SetUp() override { Enter(true); }
};

TEST_F(RankedArenaTest, TheNextRoundStillOffersTheItemsTheServerAllowedForTheMatch) {
    EXPECT_EQ(Shown(), "items/green-bean-button");
    ASSERT_TRUE(UI::Click(Control("Use Item")));
    EXPECT_EQ(Shown(), "items/blue-bean-button");

    // The second round respawns without a new list: the bag is built again from the match's.
    server->SendCall(kRoomView, "OnReadyToRankedMode", {1});
    Respawn(2000, 2010);
    EXPECT_EQ(Shown(), "items/green-bean-button");
    EXPECT_TRUE(CanSwitch());
    // The bag holds what can be used in this life and is spent by use; the match's list is its
    // source and stays whole. Hence 3 against 4, the fourth being 999, and hence bean 201 is back
    // after its use in the first round.
    EXPECT_EQ(GameplayInventory::Instance()->inventory.size(), 3u);
    EXPECT_EQ(GameplayManager::Instance()->ItemInventory().size(), 4u) << "the match's list stays";
}

std::string Title() {
    FlexibleWindow* dialog = FlexibleWindow::Instance();
    // An empty title while the window is closed or moving makes a wait on the title also a wait
    // for the window to settle.
    if (!dialog || !dialog->IsOpenned || dialog->OnAnimation) return "";
    GameObject* text = UI::Find(dialog->gameObject, "Window/Background/Tittle/Text");
    return text ? text->GetComponent<Text>()->PlainText() : "";
}

ButtonConfiguration* Button(const std::string& name) {
    GameObject* object = UI::Find("Gameplay UI/Gameplay Window/" + name);
    return object ? object->GetComponent<ButtonConfiguration>() : nullptr;
}

TEST_F(ArenaScreenTest, TheHUDsButtonsPauseSwitchTheChatOpenTheBagAndTakeTheVocationsTheme) {
    GameplayUI* ui = arena->MatchUI.Get();
    EXPECT_EQ(ui->BaseHUD.Get(), ui->HUDComponent.Get()) << "a fight's hotspots fill its HUD";
    EXPECT_FALSE(ui->OpponentHUD->gameObject->ActiveInHierarchy()) << "no opponent outside ranked";

    // The chat button hides the chat panel and shows it again, its face following.
    GameObject* chat = arena->Chat->gameObject;
    ASSERT_TRUE(UI::Click(Control("Chat")));
    EXPECT_FALSE(chat->ActiveInHierarchy());
    EXPECT_EQ(Button("Chat")->icon_image->sprite.name, "hud/chat-off");
    ASSERT_TRUE(UI::Click(Control("Chat")));
    EXPECT_TRUE(chat->ActiveInHierarchy());
    EXPECT_EQ(Button("Chat")->icon_image->sprite.name, "hud/chat-on");

    // No loot since the last count: the bag opens at once.
    ASSERT_TRUE(UI::Click(Control("Bag")));
    // The inventory itself is a seam nothing is connected to here, so its log line is the evidence
    // that the bag was asked to open.
    EXPECT_TRUE(log.Has("not connected: GameplayHUD.openInventory"));
    EXPECT_EQ(server->CountCalls("SyncScore"), 0u);

    // The shipped warrior theme: its jump icon and backgrounds, the backgrounds on the technique
    // buttons; a later call in the same arena changes nothing.
    ui->initialized = false;
    ui->InitializeGameplay(Vocation::Warrior);
    EXPECT_EQ(Button("Jump")->icon_image->sprite.name, "hud/warrior-jump");
    EXPECT_EQ(Button("Jump")->background_image->sprite.name, "hud/warrior-button");
    EXPECT_EQ(Button("Jump")->trave_image->sprite.name, "hud/warrior-frame");
    EXPECT_NE(Button("Combat")->background_image->sprite.name, "hud/warrior-button")
        << "the theme has no icon for it";
    EXPECT_EQ(ui->techniqueButtons[0]->technique_background->sprite.name, "hud/warrior-button");
    ui->InitializeGameplay(Vocation::Ninja);
    EXPECT_EQ(Button("Jump")->background_image->sprite.name, "hud/warrior-button");

    // Pause opens the match flow's pause window.
    ASSERT_TRUE(UI::Click(Control("Pause")));
    ASSERT_TRUE(engine().RunUntil([] { return Title() == "Pause"; }));
    EXPECT_TRUE(GameplayManager::Instance()->Paused);
}

TEST_F(ArenaScreenTest, LootPickedUpIsCountedOnTheServerBeforeTheBagOpens) {
    // The balances come again from the web backend after the count.
    testing_support::LoopbackBackend backend;
    backend.AnswerAll(testing_support::ScriptedReply(200, R"({"data":{"coin":[]}})"));
    // The service has to point at the local backend before the click, since the count's answer
    // sets off the balance request.
    StaticComponents::instance->PHPService->baseURL = backend.BaseURL() + "api/";
    Room::instance->PlayerCatchLoot = true;
    ASSERT_TRUE(UI::Click(Control("Bag")));
    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("SyncScore") == 1; }));
    // The server has the count request but has not answered yet, so the bag must still be closed.
    EXPECT_FALSE(log.Has("not connected: GameplayHUD.openInventory")) << "it waits for the count";
    server->SendCall(1, "OnSyncScore", {true});
    ASSERT_TRUE(
        engine().RunUntil([&] { return log.Has("not connected: GameplayHUD.openInventory"); }, 10));
    // Cleared by the count, so the next press of the bag button opens it without asking the server
    // again.
    EXPECT_FALSE(Room::instance->PlayerCatchLoot);
    EXPECT_EQ(backend.Requests().size(), 1u);
}

TEST_F(RankedArenaTest, TheOpponentsPanelShowsItsFaceAndFollowsItsHealth) {
    GameplayUI* ui = arena->MatchUI.Get();
    OpponentHUD* opponent = ui->OpponentHUD.Get();
    ASSERT_TRUE(opponent->gameObject->ActiveInHierarchy());
    NetArgs values = FighterValues();
    values[0] = std::string("Bea");
    // The id has to differ from the player's own, and it keeps the integer type of the value it
    // replaces.
    values[1] = int32_t{8};
    // Dressed, so that its face has pictures; the player's own fighter has none.
    values[5] = std::string(R"([{"ItemId":1,"Type":2,"Layer":0,"ColorData":[0],"originType":1},)"
                            R"({"ItemId":1,"Type":0,"Layer":0,"ColorData":[1],"originType":1},)"
                            R"({"ItemId":1,"Type":3,"Layer":0,"ColorData":[1],"originType":1}])");
    // Created for kNoClient, where the player's own fighter is created for client 0, so it arrives
    // as somebody else's copy and feeds the opponent's panel.
    server->CreateForAll(3000, LoopbackGameServer::kNoClient, "Player", values,
                         {kSpawnX + 4, 1, 0});
    ASSERT_TRUE(engine().RunUntil([&] {
        NetworkView* v = GameNetwork::Instance().FindView(3000);
        return v != nullptr;
    }));
    engine().RunFor(0.1);
    EXPECT_FALSE(opponent->facesetHandler->componentData.empty()) << "the copy's face is drawn";
    EXPECT_TRUE(ui->HUDComponent->facesetHandler->componentData.empty()) << "not on the own HUD";
    EXPECT_FLOAT_EQ(opponent->healthComponent->CurrentValue(), 1);

    server->SendCall(3000, "OnSyncHealth", {0.4f});
    ASSERT_TRUE(
        engine().RunUntil([&] { return opponent->healthComponent->CurrentValue() < 0.5f; }));
    EXPECT_FLOAT_EQ(opponent->healthComponent->healthBar_image->FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(ui->HUDComponent->healthBar->CurrentValue(), 1) << "the own bar stays full";
}

TEST_F(ArenaScreenTest, TheTalkButtonSendsWhatIsTypedWithinTheChatsRules) {
    // Types one line the way a player does. The chat has to close afterwards in each case, also
    // when the line is refused.
    auto say = [&](const std::string& text) {
        EXPECT_TRUE(UI::Click(Control("Talk")));
        EXPECT_TRUE(arena->Chat->IsChatOpened());
        TouchScreenKeyboard::Current().Type(text);
        TouchScreenKeyboard::Current().Finish();
        engine().Tick();
        EXPECT_FALSE(arena->Chat->IsChatOpened());
    };
    auto sent = [&] {
        std::vector<std::string> texts;
        for (const auto& call : server->CallsNamed("UpdateChat"))
            if (call.viewId == kRoomView) texts.push_back(call.args.at(0).String());
        return texts;
    };
    const std::string sixty(60, 'a');
    // 61 characters are typed and the first 60 are sent. That starts a short pause in which the
    // next line is dropped; 0.6 s is enough to get past it.
    say(sixty + "b");
    say("too soon");
    engine().RunFor(0.6);
    // Neither the line with markup nor the empty one is sent, and neither starts the pause, as
    // hello goes through right after them.
    say("<b>bold</b>");
    say("");
    say("hello");
    ASSERT_TRUE(engine().RunUntil([&] { return sent().size() == 2; }));
    // A little more time after the second message, so that a refused line arriving late would
    // still be caught by the exact comparison.
    engine().RunFor(0.2);
    EXPECT_EQ(sent(), (std::vector<std::string>{sixty, "hello"}));
    // Nothing shows until the server relays it.
    for (const auto& row : arena->Chat->messageChatUIList) EXPECT_EQ(row->text, "");
}

}  // namespace
