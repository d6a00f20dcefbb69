// The fighter's outfit on the shipped fighter template in the shipped arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "appearance/CharacterOutfit.h"
#include "appearance/FacesetHandler.h"
#include "appearance/OutfitComponent.h"
#include "appearance/OutfitPiece.h"
#include "appearance/OutfitPoolingUI.h"
#include "core/StaticComponents.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayComponents.h"
#include "match/GameplayHUD.h"
#include "match/GameplayUI.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UI.h"
#include "records/ColorObject.h"
#include "records/InventoryElement.h"
#include "tests/support/ArenaFighter.h"
#include "tests/support/UnconnectedSeams.h"
#include "world/DelegateHandler.h"

using namespace platform;

namespace {

// The sample human in its first preset's clothes, with the armband (coloured by its alignment)
// and the cape, whose left-facing look is a piece of its own.
constexpr const char* kOutfit =
    R"([{"ItemId":1,"Type":2,"Layer":0,"ColorData":[0],"originType":1},)"
    R"({"ItemId":1,"Type":0,"Layer":0,"ColorData":[1],"originType":1},)"
    R"({"ItemId":1,"Type":17,"Layer":0,"ColorData":[3],"originType":1},)"
    R"({"ItemId":2,"Type":1,"Layer":0,"ColorData":[2,1],"originType":1},)"
    R"({"ItemId":1,"Type":3,"Layer":0,"ColorData":[1],"originType":1},)"
    R"({"ItemId":1,"Type":4,"Layer":0,"ColorData":[1],"originType":1},)"
    R"({"ItemId":1,"Type":6,"Layer":0,"ColorData":[],"originType":1},)"
    R"({"ItemId":1,"Type":11,"Layer":1,"ColorData":[2],"originType":1}])";

// The sample palette's colours.
Color Palette(int position, ItemLayer layer = ItemLayer::Layer1) {
    return StaticComponents::instance->colorDatabase.at(position).GetColorByIndex(layer);
}

class FighterOutfitTest : public testing_support::ArenaFighterTest {
protected:
    void SetUp() override {
        EnterArena(Values(kOutfit, Upgrades()));
        if (HasFatalFailure()) return;
        outfit = fighter->CharacterOutfit();
        ASSERT_NE(outfit, nullptr);
    }

    void TearDown() override {
        EXPECT_TRUE(testing_support::OnlyWaitingSeamsUnconnected(LogText()));
    }
    virtual std::string Upgrades() const { return "[]"; }

    // The built pieces, in build order.
    std::vector<OutfitComponent*> Pieces() const {
        std::vector<OutfitComponent*> pieces;
        for (const auto& piece : outfit->outfitComponent)
            if (piece) pieces.push_back(piece.Get());
        return pieces;
    }
    OutfitComponent* Piece(ItemType type) const { return outfit->GetInternalSlot(type); }
    // The sprites the fighter shows, bottom first.
    std::vector<std::string> DrawOrder() const {
        std::vector<const SpriteRenderer*> shown;
        for (OutfitComponent* piece : Pieces())
            if (piece->Active())
                for (auto* child : piece->ComponentData())
                    if (!child->Renderer()->sprite.IsNone()) shown.push_back(child->Renderer());
        std::sort(shown.begin(), shown.end(),
                  [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
        std::vector<std::string> names;
        for (const auto* r : shown) names.push_back(r->sprite.name.substr(7));  // "outfit/"
        return names;
    }
    void Frames(int count, double dt = 1.0 / 80) {
        for (int i = 0; i < count; ++i) engine().Tick(dt);
    }

    CharacterOutfit* outfit = nullptr;
};

// The parts of the body piece, in child order.
enum Part { kLegBack, kArmBack, kTorso, kHead, kLegFront, kArmFront };

// Every piece shows, coloured from its item's palette positions (the armband from the fighter's
// alignment), stacked part by part: what is behind the body first, the front arm last.
TEST_F(FighterOutfitTest, PiecesShowColouredAndStackedPartByPartEitherWayItFaces) {
    for (int facing : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "facing " << facing);
        fighter->ControllerTransform()->Flip(facing);
        const std::string cape = facing == 1 ? "human-cape-1-torso" : "human-cape-1-left-torso";
        EXPECT_EQ(DrawOrder(),
                  (std::vector<std::string>{cape,  // the cape hangs behind everything
                                            "human-body-1-armBack",
                                            "human-cloth-2-armBack",
                                            "human-body-1-legBack",
                                            "human-pants-1-legBack",
                                            "human-boots-1-legBack",
                                            "human-body-1-legFront",
                                            "human-pants-1-legFront",
                                            "human-boots-1-legFront",
                                            "human-body-1-torso",
                                            "human-pants-1-torso",
                                            "human-cloth-2-torso",
                                            "human-cloth-2-trim-torso",
                                            "human-body-1-head",
                                            "human-eye-1-white-head",
                                            "human-eye-1-head",
                                            "human-hair-1-head",
                                            "human-body-1-armFront",
                                            "human-cloth-2-armFront",
                                            "human-armband-1-armFront"}));
        struct Expected {
            ItemType type;
            int child;
            Color color;
        };
        for (const Expected& e :
             {Expected{ItemType::Body, kHead, Palette(0)}, Expected{ItemType::Hair, 0, Palette(1)},
              Expected{ItemType::Eye, 0, Palette(3)}, Expected{ItemType::Eye, 1, Color::White()},
              Expected{ItemType::Cloth, 2, Palette(2)}, Expected{ItemType::Cloth, 3, Palette(1)},
              Expected{ItemType::Arm_Band, 0, Palette(3)},
              Expected{ItemType::Cape, 0, Palette(2, ItemLayer::Layer2)}}) {
            OutfitComponent* piece = Piece(e.type);
            ASSERT_NE(piece, nullptr) << ItemTypeName(e.type);
            EXPECT_EQ(piece->ComponentData()[e.child]->Renderer()->color, e.color)
                << ItemTypeName(e.type) << " child " << e.child;
        }
    }
}

// The animation name, the way the fighter faces and how long it has played decide what every
// piece shows: the state every piece plays, and where each part stands (the body's parts turned
// as the clip's key says; turned over with a fighter facing left).
TEST_F(FighterOutfitTest, EveryPiecePlaysTheNamedAnimationInStepWithTheOthers) {
    struct Case {
        const char* name;
        int facing;
        const char* state;
        int frames;  // of 1/80 s
        float torso, legFront, legBack, armFront;
    };
    const Case cases[] = {
        {"I", 1, "Idle", 0, 0, 0, 0, 0},
        {"R", 1, "Run", 10, -14, -4, 4, -18},
        {"R", -1, "Run", 20, -14, -32, 34, 26},
        {"J1", 1, "Jump", 40, 0, 42, -18, 150},
        {"E", 1, "Energy", 12, 0, 15, -15, 44},
        {"CO3", 1, "Combo 3", 24, 16, 96, 0, 76},
        {"hurt", -1, "Hurt By Technique", 30, 24, 24, 12, -26},
        {"special_1", -1, "Cast", 20, -8, 20, -18, 84},
        {"TE1", 1, "Teleport Out", 20, -6, 20, -20, 144},
        {"D", -1, "Death", 90, 90, 84, 96, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " facing " << c.facing);
        fighter->ControllerTransform()->Flip(c.facing);
        fighter->Animation()->UpdateAnimation(c.name);
        // The name reaches the pieces on their next frame; then it plays `frames` more.
        Frames(1, 0);
        Frames(c.frames);
        // The arena's floor charge, which every fighter wears, keeps its own animation.
        for (OutfitComponent* piece : Pieces()) {
            if (piece->outfitType == ItemType::FloorFX) continue;
            EXPECT_EQ(piece->Animator()->CurrentStateName(), c.state)
                << ItemTypeName(piece->outfitType);
        }
        OutfitComponent* body = Piece(ItemType::Body);
        ASSERT_NE(body, nullptr);
        auto turn = [&](int child) {
            return body->ComponentData()[child]->transform->LocalRotationZ();
        };
        EXPECT_NEAR(turn(kTorso), c.torso, 0.5f);
        EXPECT_NEAR(turn(kLegFront), c.legFront, 0.5f);
        EXPECT_NEAR(turn(kLegBack), c.legBack, 0.5f);
        EXPECT_NEAR(turn(kArmFront), c.armFront, 0.5f);
        const Transform& arm = *body->ComponentData()[kArmFront]->transform;
        EXPECT_NEAR(arm.DrawnRotationZ(), c.facing * c.armFront, 0.5f);
        // The other pieces' parts stand with the body's: the sleeve on the arm, the cape (built
        // when the fighter turned) on the torso.
        EXPECT_NEAR(Piece(ItemType::Cloth)->ComponentData()[2]->transform->LocalRotationZ(),
                    c.armFront, 0.5f);
        EXPECT_NEAR(Piece(ItemType::Cape)->ComponentData()[0]->transform->LocalRotationZ(), c.torso,
                    0.5f);
        EXPECT_EQ(Piece(ItemType::Cape)->ComponentData()[0]->transform->LocalPosition(),
                  body->ComponentData()[kTorso]->transform->LocalPosition());
    }
}

// Turning and playing animations over and over reuse the same pieces: the cape rebuilt on every
// turn is the very piece it gave back.
TEST_F(FighterOutfitTest, TurnsAndAnimationsReuseThePooledPieces) {
    fighter->ControllerTransform()->Flip(-1);
    fighter->ControllerTransform()->Flip(1);
    const std::vector<OutfitComponent*> warm = Pieces();
    OutfitPooling* pool = OutfitPooling::Instance();
    ASSERT_NE(pool, nullptr);
    const size_t idle = pool->componentDatabase.size();
    std::set<OutfitComponent*> made(warm.begin(), warm.end());
    for (int round = 0; round < 3; ++round)
        for (const char* name : {"R", "J1", "E", "CO1", "I"}) {
            fighter->ControllerTransform()->Flip(round % 2 == 0 ? -1 : 1);
            fighter->Animation()->UpdateAnimation(name);
            Frames(3);
            for (OutfitComponent* piece : Pieces()) EXPECT_TRUE(made.count(piece)) << name;
        }
    EXPECT_EQ(Pieces().size(), warm.size());
    EXPECT_EQ(pool->componentDatabase.size(), idle);
}

// A level's look: its hair in the level's shape, its shirt in place of the fighter's, the armband
// taken off, the boots recoloured; the reset brings the base look back whole.
TEST_F(FighterOutfitTest, ATransformationSwapsPiecesAndTheResetBringsTheBaseLookBack) {
    TransformationProperty level;
    level.changeShape = true;
    level.additionalElements = {{3, ItemType::Cloth, ItemLayer::Layer1, {4, 1}, false}};
    level.removibleElements = {{ItemType::Arm_Band, ItemLayer::Layer1, {}}};
    level.overrideColorElements = {
        {ItemType::Boots, ItemLayer::Layer1, {4}, Transformation::None},
        {ItemType::Pants, ItemLayer::Layer1, {2}, Transformation::Malignant}};
    ControllerTransformation* stage = fighter->TransformationController();
    ASSERT_NE(stage, nullptr);
    stage->currentTransformation = 1;
    stage->transformationProperty = &level;
    fighter->Animation()->UpdateAnimation("R");
    Frames(2);
    outfit->OnTransformation(level);

    auto sprite = [&](ItemType type, int child = 0) {
        OutfitComponent* piece = Piece(type);
        return piece ? piece->ComponentData()[child]->Renderer()->sprite.name : std::string("none");
    };
    EXPECT_EQ(sprite(ItemType::Hair), "outfit/human-hair-1-stage1-head");
    EXPECT_EQ(sprite(ItemType::Cloth), "outfit/human-cloth-3-torso");
    EXPECT_EQ(Piece(ItemType::Cloth)->ComponentData()[0]->targetColor, Palette(4));
    EXPECT_EQ(sprite(ItemType::Arm_Band), "none");
    EXPECT_EQ(Piece(ItemType::Boots)->ComponentData()[0]->targetColor, Palette(4));
    // The fighter's alignment is good: the malignant recolouring leaves the pants alone.
    EXPECT_EQ(Piece(ItemType::Pants)->ComponentData()[0]->targetColor, Palette(1));
    ASSERT_EQ(outfit->itemsRemoved.size(), 1u);
    EXPECT_EQ(outfit->itemsRemoved[0].Type(), ItemType::Cloth);
    // The new pieces follow the fighter's animations with the others.
    fighter->Animation()->UpdateAnimation("B2");
    Frames(1);
    for (OutfitComponent* piece : Pieces()) {
        if (piece->outfitType == ItemType::FloorFX) continue;
        EXPECT_EQ(piece->Animator()->CurrentStateName(), "Guard")
            << ItemTypeName(piece->outfitType);
    }
    // A turn while transformed keeps the level's look.
    fighter->ControllerTransform()->Flip(-1);
    EXPECT_EQ(sprite(ItemType::Cape), "outfit/human-cape-1-left-torso");
    EXPECT_EQ(sprite(ItemType::Cloth), "outfit/human-cloth-3-torso");

    stage->currentTransformation = 0;
    stage->transformationProperty = nullptr;
    outfit->ResetTransformation();
    EXPECT_EQ(sprite(ItemType::Hair), "outfit/human-hair-1-head");
    EXPECT_EQ(sprite(ItemType::Cloth), "outfit/human-cloth-2-torso");
    EXPECT_EQ(Piece(ItemType::Cloth)->ComponentData()[0]->targetColor, Palette(2));
    EXPECT_EQ(sprite(ItemType::Arm_Band), "outfit/human-armband-1-armFront");
    EXPECT_EQ(Piece(ItemType::Boots)->ComponentData()[0]->targetColor, Palette(1));
    EXPECT_EQ(sprite(ItemType::Cape), "outfit/human-cape-1-left-torso");
    EXPECT_TRUE(outfit->itemsRemoved.empty());
    EXPECT_TRUE(outfit->additionalItem.empty());
    EXPECT_TRUE(outfit->overrideColorItem.empty());
    // The eight pieces of the outfit and the arena's floor charge.
    EXPECT_EQ(Pieces().size(), 9u);
}

// A replaced item the reset cannot find among the base items (the floor charge a level swapped)
// is skipped with its line: the rest of the fighter still comes back from the level.
TEST_F(FighterOutfitTest, AResetThatCannotRestoreOneItemRestoresTheOthers) {
    TransformationProperty level;
    level.changeShape = true;
    ControllerTransformation* stage = fighter->TransformationController();
    stage->currentTransformation = 1;
    stage->transformationProperty = &level;
    outfit->OnTransformation(level);
    ASSERT_EQ(Piece(ItemType::Hair)->ComponentData()[0]->Renderer()->sprite.name,
              "outfit/human-hair-1-stage1-head");
    outfit->itemsRemoved.emplace_back(ItemType::FloorFX, ItemLayer::Layer1);
    stage->currentTransformation = 0;
    stage->transformationProperty = nullptr;
    outfit->ResetTransformation();
    EXPECT_TRUE(log.Has("error: itemsRemoved"));
    EXPECT_EQ(Piece(ItemType::Hair)->ComponentData()[0]->Renderer()->sprite.name,
              "outfit/human-hair-1-head");
    EXPECT_TRUE(outfit->itemsRemoved.empty());
}

// The HUD's portrait shows the fighter's face, and its eyes follow the movement state: the charge
// (pressed on the HUD) narrows them with a flush, a hurt closes them, idle brings them back.
TEST_F(FighterOutfitTest, TheHUDPortraitShowsTheFaceAndFollowsTheMovementState) {
    GameplayUI* ui = GameplayComponents::instance->MatchUI.Get();
    ASSERT_NE(ui, nullptr);
    FacesetHandler* face = ui->HUDComponent->facesetHandler.Get();
    ASSERT_NE(face, nullptr);
    struct Image {
        std::string sprite;
        int rank;
        Color color;
    };
    auto shown = [&] {
        std::vector<Image> images;
        for (int i = 0; i < face->content->ChildCount(); ++i) {
            GameObject* child = face->content->GetChild(i)->gameObject;
            if (!child->ActiveSelf()) continue;
            auto* image = child->GetComponent<OutfitComponentUI>();
            images.push_back({image->icon_image->sprite.name.substr(12), image->relevance,
                              image->icon_image->color});
        }
        return images;
    };
    auto sprites = [&] {
        std::vector<std::string> names;
        for (const Image& image : shown()) names.push_back(image.sprite);
        return names;
    };
    const std::vector<Image> idle = shown();
    ASSERT_EQ(idle.size(), 3u);
    EXPECT_EQ(idle[0].sprite, "human-body-1");
    EXPECT_EQ(idle[0].rank, 5010);
    EXPECT_EQ(idle[0].color, Palette(0));
    EXPECT_EQ(idle[1].sprite, "human-eye-1");
    EXPECT_EQ(idle[1].rank, 5016);
    EXPECT_EQ(idle[1].color, Palette(3));
    EXPECT_EQ(idle[2].sprite, "human-hair-1");
    EXPECT_EQ(idle[2].color, Palette(1));

    GameObject* charge = UI::Find("Gameplay UI/Gameplay Window/Charge");
    ASSERT_TRUE(UI::Press(charge));
    Frames(10);
    // The flush sits on the face, under the eyes.
    EXPECT_EQ(sprites(), (std::vector<std::string>{"human-body-1", "fx-energy",
                                                   "human-eye-1-energy", "human-hair-1"}));
    ASSERT_TRUE(UI::Release(charge));
    Frames(30);
    EXPECT_EQ(sprites(), (std::vector<std::string>{"human-body-1", "human-eye-1", "human-hair-1"}));

    DelegateHandler::ExecuteMovementDelagate(Movement::Damage);
    EXPECT_EQ(sprites(), (std::vector<std::string>{"human-body-1", "fx-damage",
                                                   "human-eye-1-damage", "human-hair-1"}));
    DelegateHandler::ExecuteMovementDelagate(Movement::Idle);
    EXPECT_EQ(shown().size(), idle.size());
    EXPECT_EQ(sprites(), (std::vector<std::string>{"human-body-1", "human-eye-1", "human-hair-1"}));
}

// A fighter with the power upgrade of level 2 and the energy upgrade of level 10.
class UpgradedFighterTest : public FighterOutfitTest {
protected:
    std::string Upgrades() const override {
        return R"([{"upgrade_id":1,"index":2},{"upgrade_id":3,"index":10}])";
    }
    static OutfitData Effect(ItemType type, const char* icon) {
        auto piece = std::make_shared<SingleOutfit>();
        piece->type = type;
        piece->ignoreAnimation = true;
        ItemFragment fragment;
        fragment.icon = icon;
        fragment.overrideColorType = OverrideColorType::UserChoice;
        piece->piece.fragmentData = {fragment};
        return OutfitData(piece, {4}, ItemLayer::Layer1);
    }
};

// A build that ends and a new one on the same fighter: the new outfit with the arena's spark of
// the fighter's power level and its floor charge (the arena effects manager's pieces), the aura
// grown by the energy level; nothing of the old outfit comes back at the next turn.
TEST_F(UpgradedFighterTest, ARebuiltOutfitWearsTheArenasChargePiecesAndNothingOfTheOld) {
    std::vector<OutfitData> look{outfit->BaseOutfit()[0], Effect(ItemType::Aura, "effects/aura")};

    outfit->Disable();
    EXPECT_TRUE(Pieces().empty());
    outfit->Configure(look);
    outfit->Initialize();
    ASSERT_EQ(Pieces().size(), 4u);
    ASSERT_NE(Piece(ItemType::Spark), nullptr);
    EXPECT_EQ(Piece(ItemType::Spark)->ComponentData()[0]->Renderer()->sprite.name,
              "effects/spark-2");
    ASSERT_NE(Piece(ItemType::FloorFX), nullptr);
    EXPECT_EQ(outfit->AuraFloorComponent(), Piece(ItemType::FloorFX));
    EXPECT_EQ(Piece(ItemType::FloorFX)->ComponentData()[0]->Renderer()->sprite.name,
              "effects/floor-charge");
    ASSERT_EQ(outfit->AuraComponent(), Piece(ItemType::Aura));
    EXPECT_EQ(outfit->AuraComponent()->transform->LocalScale(), (Vector3{1.2f, 1.2f, 0}));
    // The effects do not follow the fighter's animations.
    fighter->Animation()->UpdateAnimation("R");
    Frames(2);
    EXPECT_NE(Piece(ItemType::Aura)->Animator()->CurrentStateName(), "Run");
    EXPECT_EQ(Piece(ItemType::Body)->Animator()->CurrentStateName(), "Run");

    fighter->ControllerTransform()->Flip(-1);
    EXPECT_EQ(Piece(ItemType::Cape), nullptr);
    EXPECT_EQ(Pieces().size(), 4u);
}

}  // namespace
