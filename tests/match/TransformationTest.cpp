// Transformations and the stand companion on the shipped fighter templates in the sample arena:
// the soul-point offer, the request and the server's answer, the timed sequence and the look it
// changes, a copy's delayed replay, and the stand called, fighting and dismissed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "appearance/OutfitDatabase.h"
#include "core/StaticComponents.h"
#include "economy/HyperSoulInventory.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerCombat.h"
#include "fighters/ControllerMovement.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/StandAnimationController.h"
#include "fighters/StandController.h"
#include "match/GameplayComponents.h"
#include "match/GameplayConfiguration.h"
#include "match/GameplayUI.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "records/ColorObject.h"
#include "records/FighterEnums.h"
#include "records/HyperSoulCharacter.h"
#include "records/OutfitEnums.h"
#include "records/TransformationProperty.h"
#include "tests/support/ArenaFighter.h"
#include "tests/support/UnconnectedSeams.h"

using namespace platform;

namespace {

constexpr uint32_t kCopyView = 3000;
// The sample companions: one sprite piece and two steps, and one with three steps.
constexpr int kAster = 9001;
constexpr int kBorealis = 9002;

// The sample human with its hair, whose colour the sample line's levels change (level 1 to
// palette position 3, level 2 to 4; the direct transformation 0 to 4).
constexpr const char* kOutfit =
    R"([{"ItemId":1,"Type":2,"Layer":0,"ColorData":[0],"originType":1},)"
    R"({"ItemId":1,"Type":0,"Layer":0,"ColorData":[1],"originType":1}])";

NetArgs WithLevels(NetArgs values, const std::string& levels, int start) {
    values[7] = levels;
    values[16] = start;
    return values;
}

// The palette position the hair is drawn in: the sample palette's colours differ.
int HairColour(const BasePlayerInstance& fighter) {
    OutfitComponent* hair = fighter.CharacterOutfit()->GetInternalSlot(ItemType::Hair);
    if (!hair) return -1;
    for (const OutfitComponentChild* child : hair->ComponentData()) {
        if (child->Renderer()->sprite.IsNone()) continue;
        const auto& palette = StaticComponents::instance->colorDatabase;
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i].GetColorByIndex(ItemLayer::Layer1) == child->Renderer()->color)
                return static_cast<int>(i);
    }
    return -1;
}

GameObject* Control(const std::string& name) {
    return UI::Find("Gameplay UI/Gameplay Window/" + name);
}

class TransformationTest : public testing_support::ArenaFighterTest {
protected:
    void Enter(const std::string& levels, int start) {
        EnterArena(WithLevels(Values(kOutfit), levels, start));
    }
    void TearDown() override {
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(LogText()));
    }

    ControllerTransformation* Stage() const { return fighter->TransformationController(); }
    Alternative HUDButton() const {
        return GameplayComponents::instance->MatchUI->TransformationButton();
    }
    // Soul points to 10 as a player gets them: charging (O held) the last bit.
    void FullSoul() {
        if (fighter->ChargeSP >= 10) return;
        server->SendCall(kOwnView, "ExternalST", {9.9f - fighter->ChargeSP});
        ASSERT_TRUE(engine().RunUntil([&] { return fighter->ChargeSP >= 9.9f; }));
        Input::PressKey(KeyCode::O);
        ASSERT_TRUE(engine().RunUntil([&] { return fighter->ChargeSP >= 10; }, 2));
        Input::ReleaseKey(KeyCode::O);
        Frames(2);
        ASSERT_FALSE(fighter->Charging);
    }
    size_t Sent(const char* method) const {
        size_t n = 0;
        for (const auto& call : server->CallsNamed(method)) n += call.viewId == kOwnView;
        return n;
    }
    std::vector<bool> AuraCalls() const {
        std::vector<bool> on;
        for (const auto& call : server->CallsNamed("EnableAura"))
            if (call.viewId == kOwnView) on.push_back(call.args[0].Bool());
        return on;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Tick();
    }
    OpponentInstance* MakeCopy(const std::string& levels) {
        NetArgs values = WithLevels(Values(kOutfit), levels, 0);
        values[0] = "Bob";
        values[1] = 8;
        server->CreateForAll(kCopyView, testing_support::LoopbackGameServer::kNoClient, "Player",
                             values, {-8, 0.05f, 0});
        OpponentInstance* copy = nullptr;
        EXPECT_TRUE(engine().RunUntil([&] {
            NetworkView* view = GameNetwork::Instance().FindView(kCopyView);
            copy = view ? view->GetComponent<OpponentInstance>() : nullptr;
            return copy != nullptr;
        }));
        server->SendCall(kCopyView, "OnSpawnComplete", {true});
        EXPECT_TRUE(engine().RunUntil([&] { return copy->Configuration()->SpawnComplete; }));
        return copy;
    }
};

// What the button offers follows the owned levels and the soul points: nothing with one level;
// at the base form charging is allowed and full soul points offer the level above; above it the
// button reverts, and at the top soul points no longer charge.
TEST_F(TransformationTest, TheOfferFollowsTheOwnedLevelsAndTheSoulPoints) {
    Enter("[0]", 0);
    struct Row {
        const char* levels;
        int start;
        Alternative atSpawn;
        bool charges;
        Alternative withFullSoul;
    };
    const Row rows[] = {
        {"[0]", 0, Alternative::Default, false, Alternative::Default},
        {"[0,1,2]", 0, Alternative::Default, true, Alternative::Alternative1},
        {"[0,1,2]", 1, Alternative::Alternative2, true, Alternative::Alternative1},
        {"[0,1,2]", 2, Alternative::Alternative2, false, Alternative::Alternative2},
    };
    uint32_t view = kOwnView;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.levels) + " from level " + std::to_string(row.start));
        // A new fighter of the player, as a respawn makes it.
        server->SendDestroy(view);
        ++view;
        server->CreateForAll(view, 0, "Player", WithLevels(Values(kOutfit), row.levels, row.start),
                             {-12, 0.05f, 0});
        ASSERT_TRUE(engine().RunUntil([&] {
            NetworkView* v = GameNetwork::Instance().FindView(view);
            return v && v->GetComponent<PlayerInstance>() &&
                   v->GetComponent<PlayerInstance>()->Grounded;
        }));
        fighter = GameNetwork::Instance().FindView(view)->GetComponent<PlayerInstance>();
        server->SendCall(view, "OnSpawnComplete", {true});
        ASSERT_TRUE(engine().RunUntil([&] { return !fighter->IgnoreDamage(); }));
        EXPECT_EQ(Stage()->NextTransformation(), row.atSpawn);
        EXPECT_EQ(HUDButton(), row.atSpawn);
        EXPECT_EQ(fighter->ControllerCharging()->CanChargeST, row.charges);
        if (!row.charges) continue;
        server->SendCall(view, "ExternalST", {9.9f});
        ASSERT_TRUE(engine().RunUntil([&] { return fighter->ChargeSP >= 9.9f; }));
        Input::PressKey(KeyCode::O);
        ASSERT_TRUE(engine().RunUntil([&] { return fighter->ChargeSP >= 10; }, 2));
        Input::ReleaseKey(KeyCode::O);
        Frames(2);
        EXPECT_EQ(HUDButton(), row.withFullSoul);
    }
}

// Full soul points, the button pressed: the request goes out and the soul points are spent. The
// server's answer plays the sequence: the aura on, the look of the new level at 1.011 s, the
// aura off and the fighter free at 1.27 s; its techniques take the level's colours. Reverting
// brings the own look back.
TEST_F(TransformationTest, TheServersAnswerPlaysTheSequenceAndChangesTheLook) {
    Enter("[0,1,2]", 0);
    int shakes = 0;
    Stage()->shakeCamera = [&] { ++shakes; };
    FullSoul();
    ASSERT_EQ(HUDButton(), Alternative::Alternative1);
    server->ClearRecords();
    ASSERT_TRUE(UI::Click(Control("Transformation")));
    EXPECT_TRUE(fighter->OnTransformation);
    EXPECT_EQ(fighter->ChargeSP, 0);
    ASSERT_TRUE(engine().RunUntil([&] { return Sent("UpdateTransformation") == 1; }));
    EXPECT_TRUE(server->CallsNamed("UpdateTransformation")[0].args[0].Bool());
    EXPECT_EQ(HairColour(*fighter), 1);

    server->SendCall(kOwnView, "OnRequestTransformation", {1, "[]"});
    ASSERT_TRUE(engine().RunUntil([&] { return AuraCalls().size() == 1; }));
    EXPECT_TRUE(fighter->ControllerCharging()->AuraEnabled() == false) << "the aura waits 0.2 s";
    engine().RunFor(0.9);
    EXPECT_TRUE(fighter->ControllerCharging()->AuraEnabled());
    EXPECT_EQ(HairColour(*fighter), 1) << "not before 1.011 s";
    engine().RunFor(0.15);
    EXPECT_EQ(HairColour(*fighter), 3);
    EXPECT_EQ(Stage()->currentTransformation, 1);
    EXPECT_EQ(Stage()->TransformationProperty()->TechniqueColor(), (std::vector<int>{3}));
    EXPECT_TRUE(fighter->OnTransformation);
    engine().RunFor(0.3);
    EXPECT_FALSE(fighter->OnTransformation);
    EXPECT_EQ(AuraCalls(), (std::vector<bool>{true, false}));
    EXPECT_EQ(shakes, 2);
    EXPECT_EQ(HUDButton(), Alternative::Alternative2) << "a level above the base form reverts";

    // Revert: no soul points needed.
    ASSERT_TRUE(UI::Click(Control("Transformation")));
    ASSERT_TRUE(engine().RunUntil([&] { return Sent("UpdateTransformation") == 2; }));
    EXPECT_FALSE(server->CallsNamed("UpdateTransformation")[1].args[0].Bool());
    server->SendCall(kOwnView, "OnRequestTransformation", {0, "[]"});
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTransformation; }, 3));
    EXPECT_EQ(HairColour(*fighter), 1);
    EXPECT_EQ(HUDButton(), Alternative::Default);
}

// Without the camera shake setting the sequence shakes nothing; with 9.5 soul points the offered
// "transform up" asks for a revert, which the base form refuses.
TEST_F(TransformationTest, NoShakeWithoutItsSettingAndNoRequestBelowFullSoulPoints) {
    PlayerPrefs::SetBool("trembleWhenTransformation", false);
    Enter("[0,1,2]", 0);
    int shakes = 0;
    Stage()->shakeCamera = [&] { ++shakes; };
    FullSoul();
    server->SendCall(kOwnView, "ExternalST", {-0.5f});
    ASSERT_TRUE(engine().RunUntil([&] { return fighter->ChargeSP < 10; }));
    ASSERT_EQ(HUDButton(), Alternative::Alternative1);
    ASSERT_TRUE(UI::Click(Control("Transformation")));
    Frames(5);
    EXPECT_FALSE(fighter->OnTransformation);
    EXPECT_EQ(Sent("UpdateTransformation"), 0u);

    FullSoul();
    ASSERT_TRUE(UI::Click(Control("Transformation")));
    server->SendCall(kOwnView, "OnRequestTransformation", {1, "[]"});
    ASSERT_TRUE(engine().RunUntil([&] { return Stage()->currentTransformation == 1; }));
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTransformation; }, 3));
    EXPECT_EQ(HairColour(*fighter), 3);
    EXPECT_EQ(shakes, 0);
}

// A request the server leaves unanswered gives the fighter back after a while with its soul
// points; an answer naming no owned level does so at
// once, with a line in the log, and changes nothing.
TEST_F(TransformationTest, ARequestWithoutAUsableAnswerGivesTheFighterBack) {
    Enter("[0,1,2]", 0);
    struct Row {
        const char* name;
        int answer;  // -1: none
        double within;
    };
    const Row rows[] = {
        {"a bad position", 7, 0.2},
        {"no answer", -1, ControllerTransformation::kAnswerTimeout + 0.2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FullSoul();
        server->ClearRecords();
        ASSERT_TRUE(UI::Click(Control("Transformation")));
        ASSERT_TRUE(fighter->OnTransformation);
        ASSERT_TRUE(engine().RunUntil([&] { return Sent("UpdateTransformation") == 1; }));
        if (row.answer >= 0)
            server->SendCall(kOwnView, "OnRequestTransformation", {row.answer, "[]"});
        if (row.answer < 0) {
            engine().RunFor(row.within - 0.4);
            EXPECT_TRUE(fighter->OnTransformation) << "still waiting";
        }
        EXPECT_TRUE(engine().RunUntil([&] { return !fighter->OnTransformation; }, 2));
        EXPECT_EQ(fighter->ChargeSP, 10);
        EXPECT_EQ(HUDButton(), Alternative::Alternative1);
        EXPECT_EQ(Stage()->currentTransformation, 0);
        EXPECT_EQ(HairColour(*fighter), 1);
    }
    EXPECT_TRUE(log.Has("position 7 is not one of the 3 owned levels"));
    EXPECT_TRUE(log.Has("the server did not answer the transformation request"));
}

// Killed half a second into the sequence, the fighter never changes its look and its aura goes.
TEST_F(TransformationTest, AFighterKilledInTheSequenceKeepsItsLook) {
    Enter("[0,1,2]", 0);
    FullSoul();
    ASSERT_TRUE(UI::Click(Control("Transformation")));
    server->SendCall(kOwnView, "OnRequestTransformation", {1, "[]"});
    ASSERT_TRUE(engine().RunUntil([&] { return !AuraCalls().empty(); }));
    engine().RunFor(0.5);
    ASSERT_TRUE(fighter->ControllerCharging()->AuraEnabled());
    server->SendCall(kOwnView, "ResetInstance", {true});
    ASSERT_TRUE(engine().RunUntil([&] { return fighter->Dead; }));
    engine().RunFor(1.5);
    EXPECT_EQ(HairColour(*fighter), 1);
    EXPECT_FALSE(fighter->OnTransformation);
    EXPECT_FALSE(fighter->ControllerCharging()->AuraEnabled());
    EXPECT_FALSE(AuraCalls().back());
}

// A direct transformation (a mission's) bypasses the levels: the fighter stops, plays the sequence
// into the direct look and tells the server; the server's reset plays it back to the level's look.
// One the game settings lack changes nothing.
TEST_F(TransformationTest, ADirectTransformationAndItsResetPlayTheSequence) {
    Enter("[0,1,2]", 1);
    ASSERT_EQ(HairColour(*fighter), 3);
    PlayerConfiguration* configuration = fighter->Configuration();
    configuration->DirectTransformation(9);
    EXPECT_TRUE(log.Has("TransformationProperty is null: direct transformation 9"));
    EXPECT_FALSE(fighter->OnTransformation);

    Input::PressKey(KeyCode::D);
    Frames(5);
    ASSERT_EQ(fighter->ControllerMovement()->Direction(), 1);
    configuration->DirectTransformation(0);
    EXPECT_EQ(fighter->ControllerMovement()->Direction(), 0) << "it stops walking";
    Input::ReleaseKey(KeyCode::D);
    EXPECT_TRUE(Stage()->OnOverrideTransformation);
    EXPECT_TRUE(fighter->OnTransformation);
    ASSERT_TRUE(engine().RunUntil([&] { return Sent("RequestPropertyTransformation") == 1; }));
    EXPECT_EQ(server->CallsNamed("RequestPropertyTransformation")[0].args[0].Int(), 0);
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTransformation; }, 2));
    EXPECT_EQ(HairColour(*fighter), 4);

    server->SendCall(kOwnView, "OnResetPropertyTransformation", {"[]"});
    ASSERT_TRUE(engine().RunUntil([&] { return fighter->OnTransformation; }));
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnTransformation; }, 2));
    EXPECT_FALSE(Stage()->OnOverrideTransformation);
    EXPECT_EQ(HairColour(*fighter), 3);
}

// A copy shows the owner's new level 0.66 s after the answer (at once while the arena starts
// up), its direct transformation and the end of it; a position it does not own is refused.
TEST_F(TransformationTest, ACopyReplaysTheOwnersLookAMomentLater) {
    Enter("[0]", 0);
    OpponentInstance* copy = MakeCopy("[0,1,2]");
    ASSERT_NE(copy, nullptr);
    Frames(3);
    ASSERT_EQ(HairColour(*copy), 1);
    server->SendCall(kCopyView, "OnRequestTransformation", {2, "[]"});
    engine().RunFor(0.5);
    EXPECT_EQ(HairColour(*copy), 1);
    engine().RunFor(0.3);
    EXPECT_EQ(HairColour(*copy), 4);

    server->SendCall(kCopyView, "OnRequestTransformation", {5, "[]"});
    ASSERT_TRUE(
        engine().RunUntil([&] { return log.Has("position 5 is not one of the 3 owned levels"); }));
    engine().RunFor(0.8);
    EXPECT_EQ(copy->TransformationController()->currentTransformation, 2);

    // The arena's start-up phase: at once.
    GameplayComponents::instance->arenaConfig->ignoreEffect = true;
    server->SendCall(kCopyView, "OnRequestTransformation", {1, "[]"});
    ASSERT_TRUE(engine().RunUntil([&] { return HairColour(*copy) == 3; }, 0.1));
    GameplayComponents::instance->arenaConfig->ignoreEffect = false;

    server->SendCall(kCopyView, "OnRequestPropertyTransformation", {0, "[]"});
    ASSERT_TRUE(engine().RunUntil(
        [&] { return copy->TransformationController()->OnOverrideTransformation; }));
    engine().RunFor(0.8);
    EXPECT_EQ(HairColour(*copy), 4) << "the direct transformation's look";
    server->SendCall(kCopyView, "OnResetPropertyTransformation", {"[]"});
    engine().RunFor(0.8);
    EXPECT_FALSE(copy->TransformationController()->OnOverrideTransformation);
    EXPECT_EQ(HairColour(*copy), 3) << "back to its level's";
}

// ---- the stand companion ------------------------------------------------------------------------

class StandTest : public TransformationTest {
protected:
    void SetUp() override {
        // The slot's companion, as its menu equips it.
        inTheMenus = [] { HyperSoulInventory::instance->equippedId = kAster; };
        Enter("[0]", 0);
    }
    StandController* Stand(BasePlayerInstance& f) const {
        return f.Configuration()->StandController.Get();
    }
    std::vector<Vector2> StandPositions() const {
        std::vector<Vector2> at;
        for (const auto& call : server->CallsNamed("SetStandPos"))
            if (call.viewId == kOwnView) at.push_back(call.args[0].Vec2());
        return at;
    }
};

// The HUD shows the stand button for the slot's companion. Called, the stand hovers beside the
// fighter and turns with it, and the fighter's melee is the companion's, at a longer reach: the
// stand steps ahead for each move and back at the end, and the copies are told. Dismissed, its
// pieces go back and the race's own steps and reach return.
TEST_F(StandTest, CalledItFightsTheCompanionsMovesAndDismissedTheOwnReturn) {
    ASSERT_TRUE(Control("Stand")->ActiveInHierarchy());
    ControllerCombat* combat = fighter->ControllerCombat();
    const size_t ownSteps = combat->MeleeData.size();
    ASSERT_TRUE(UI::Click(Control("Stand")));
    StandController* stand = Stand(*fighter);
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(fighter->Configuration()->standEnabled);
    EXPECT_EQ(stand->transform->Parent(), fighter->ControllerTransform()->animationObject);
    EXPECT_EQ(stand->transform->LocalPosition().XY(), StandController::kRestOffset);
    ASSERT_EQ(stand->_animation->AnimationComponents.size(), 1u) << "Aster has one piece";
    GameObject* piece = stand->_animation->AnimationComponents[0].Get();
    EXPECT_TRUE(piece->ActiveInHierarchy());
    EXPECT_EQ(piece->transform.Parent(), stand->transform);
    EXPECT_EQ(combat->MeleeData.size(), 2u);
    EXPECT_FLOAT_EQ(combat->meleeDistance, 0.75f);
    ASSERT_TRUE(engine().RunUntil([&] { return Sent("RequestStand") == 1; }));
    EXPECT_EQ(server->CallsNamed("RequestStand")[0].args[0].Int(), kAster);

    Input::PressKey(KeyCode::P);
    Input::ReleaseKey(KeyCode::P);
    ASSERT_TRUE(engine().RunUntil([&] { return fighter->OnCombat; }));
    EXPECT_EQ(stand->transform->LocalPosition().XY(), StandController::kMeleeOffset);
    EXPECT_EQ(stand->_animation->lastAnimation, "CO");
    ASSERT_TRUE(engine().RunUntil([&] { return !fighter->OnCombat; }, 2));
    EXPECT_EQ(stand->transform->LocalPosition().XY(), StandController::kRestOffset);
    // Back beside the fighter, it idles as the fighter does.
    EXPECT_EQ(stand->_animation->lastAnimation, "I");
    ASSERT_TRUE(engine().RunUntil([&] { return StandPositions().size() == 2; }));
    EXPECT_EQ(StandPositions(), (std::vector<Vector2>{ControllerCombat::kStandMeleePosition,
                                                      ControllerCombat::kStandRestPosition}));

    Handle<GameObject> standObject(stand->gameObject);
    ASSERT_TRUE(UI::Click(Control("Stand")));
    EXPECT_FALSE(fighter->Configuration()->standEnabled);
    EXPECT_EQ(Stand(*fighter), nullptr);
    EXPECT_FALSE(piece->ActiveInHierarchy()) << "back in the pool";
    Frames(1);
    EXPECT_FALSE(standObject) << "each call makes a new stand; the old one goes";
    EXPECT_EQ(combat->MeleeData.size(), ownSteps);
    EXPECT_FLOAT_EQ(combat->meleeDistance, ControllerCombat::BASE_MELEE_DISTANCE);
    ASSERT_TRUE(engine().RunUntil([&] { return Sent("DisposeStand") == 1; }));
    EXPECT_FALSE(server->CallsNamed("DisposeStand")[0].args[0].Bool());
}

// A companion id the game does not know calls nothing and announces nothing.
TEST_F(StandTest, AnUnknownCompanionIsRefused) {
    HyperSoulInventory::instance->equippedId = 4242;
    ASSERT_TRUE(UI::Click(Control("Stand")));
    Frames(5);
    EXPECT_FALSE(fighter->Configuration()->standEnabled);
    EXPECT_EQ(Sent("RequestStand"), 0u);
    EXPECT_TRUE(log.Has("no companion has id 4242"));
}

// A copy shows the owner's stand with the stand's reach on its hit box, moves it as told, and
// drops it; a second call while one is out, a move with none out and an unknown id do nothing.
TEST_F(StandTest, ACopyShowsTheOwnersStand) {
    OpponentInstance* copy = MakeCopy("[0]");
    ASSERT_NE(copy, nullptr);
    BoxCollider2D* hitBox = copy->GetComponent<OpponentController>()->damageCollider.Get();
    const Vector2 ownOffset = hitBox->Offset(), ownSize = hitBox->Size();
    server->SendCall(kCopyView, "OnSetStandPos", {Vector2{0.3f, 0}});
    server->SendCall(kCopyView, "OnRequestStand", {12345});
    ASSERT_TRUE(engine().RunUntil([&] { return log.Has("no companion has id 12345"); }));
    EXPECT_FALSE(copy->Configuration()->standEnabled);

    server->SendCall(kCopyView, "OnRequestStand", {kBorealis});
    ASSERT_TRUE(engine().RunUntil([&] { return copy->Configuration()->standEnabled; }));
    StandController* stand = Stand(*copy);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->Property()->characterId, kBorealis);
    EXPECT_EQ(hitBox->Offset(), (Vector2{0.45f, 0.28f}));
    EXPECT_EQ(hitBox->Size(), (Vector2{0.76f, 0.5f}));
    server->SendCall(kCopyView, "OnRequestStand", {kAster});
    server->SendCall(kCopyView, "OnSetStandPos", {Vector2{0.3f, 0}});
    ASSERT_TRUE(engine().RunUntil([&] { return stand->transform->LocalPosition().x > 0.2f; }));
    EXPECT_EQ(Stand(*copy), stand) << "the stand that was out stays";
    EXPECT_EQ(stand->_animation->lastAnimation, "I1");

    server->SendCall(kCopyView, "OnDisposeStand", {false});
    ASSERT_TRUE(engine().RunUntil([&] { return !copy->Configuration()->standEnabled; }));
    EXPECT_EQ(hitBox->Offset(), ownOffset);
    EXPECT_EQ(hitBox->Size(), ownSize);
}

}  // namespace
