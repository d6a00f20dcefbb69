// Menus draw an outfit, the face of an outfit or one icon as stacked interface images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/AppearanceContent.h"
#include "appearance/OutfitPoolingUI.h"
#include "appearance/RaceObject.h"
#include "appearance/TemplateSlot.h"
#include "core/CoreContent.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "records/BaseCharacter.h"
#include "records/BasePropertyConfiguration.h"
#include "records/ColorObject.h"
#include "records/InventoryElement.h"
#include "tests/support/GameTest.h"

using platform::Color;
using platform::GameObject;
using platform::RectTransform;

namespace {

Color Palette(int position, ItemLayer layer = ItemLayer::Layer1) {
    return StaticComponents::instance->colorDatabase.at(position).GetColorByIndex(layer);
}

// The images a spot shows, in drawing order (sibling order: later is on top).
struct Shown {
    std::string sprite;
    int rank;
    Color color;
    CustomRectData rect;
};

std::vector<Shown> ShownIn(const OutfitPoolingUI& spot) {
    std::vector<Shown> images;
    for (int i = 0; i < spot.content->ChildCount(); ++i) {
        GameObject* child = spot.content->GetChild(i)->gameObject;
        if (!child->ActiveSelf()) continue;
        auto* image = child->GetComponent<OutfitComponentUI>();
        images.push_back({image->icon_image->sprite.name,
                          image->relevance,
                          image->icon_image->color,
                          {image->rect->anchoredPosition, image->rect->sizeDelta}});
    }
    return images;
}

// A menu of the main scene with the shipped races and palette.
class OutfitDrawingTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        LoadScene("Main");
        canvas = RectTransform::Create("Menu");
        canvas->gameObject->AddComponent<platform::Canvas>();
        race = content->Get<AppearanceContent>().raceDatabase.at(0).get();
        preset = content->Get<CoreContent>().characterList.at(0).GetOufit();
    }

    RectTransform* canvas = nullptr;
    const RaceObject* race = nullptr;
    std::vector<InventoryElement> preset;
};

// The lobby's player card draws the selected character's face; a slot card or the wardrobe its
// whole figure: one image a fragment, coloured from the palette, placed by its rectangle (plus the
// spot's offset) and stacked in the fighter's drawing order.
TEST_F(OutfitDrawingTest, AMenuDrawsACharacterAndItsFace) {
    OutfitPoolingUI* card = OutfitPoolingUI::Create("Card Face", canvas, {64, 64});
    card->ConfigureFaceset(preset, race->outfitDatabase, ItemType::None);
    std::vector<Shown> face = ShownIn(*card);
    ASSERT_EQ(face.size(), 3u);
    EXPECT_EQ(face[0].sprite, "outfit/face/human-body-1");
    EXPECT_EQ(face[0].color, Palette(0));
    EXPECT_EQ(face[1].sprite, "outfit/face/human-eye-1");
    EXPECT_EQ(face[1].color, Palette(3));
    EXPECT_EQ(face[2].sprite, "outfit/face/human-hair-1");
    EXPECT_EQ(face[2].rank, 5017);
    EXPECT_EQ(face[2].rect.sizeDelta, (platform::Vector2{64, 64}));

    OutfitPoolingUI* figure = OutfitPoolingUI::Create("Slot Figure", canvas, {120, 120});
    figure->offset = {{0, -50}, {0, 0}};
    figure->Configure(preset, race->outfitDatabase, ItemType::None);
    std::vector<Shown> body = ShownIn(*figure);
    // Body 6, hair 1, eyes 2, shirt 4, pants 3, boots 2.
    ASSERT_EQ(body.size(), 18u);
    for (size_t i = 1; i < body.size(); ++i) EXPECT_LE(body[i - 1].rank, body[i].rank) << i;
    EXPECT_EQ(body.front().sprite, "outfit/human-body-1-armBack");
    EXPECT_EQ(body.front().rank, 1010);
    EXPECT_EQ(body.back().sprite, "outfit/human-cloth-2-armFront");
    EXPECT_EQ(body.back().rank, 6013);
    // The interface colours every fragment from the palette, the eye's white included: its
    // entry has no colour for the white's layer, so it is white.
    for (const Shown& s : body) {
        if (s.sprite == "outfit/human-eye-1-head") {
            EXPECT_EQ(s.color, Palette(3));
        }
        if (s.sprite == "outfit/human-eye-1-white-head") {
            EXPECT_EQ(s.color, Color::White());
        }
    }
    for (const Shown& s : body)
        if (s.sprite == "outfit/human-hair-1-head") {
            EXPECT_EQ(s.rect.pos, (platform::Vector2{0, 70 - 50}));
            EXPECT_EQ(s.rect.sizeDelta, (platform::Vector2{40, 72}));
            EXPECT_EQ(s.color, Palette(1));
        }

    // Drawn again, the figure gives its images back first and reuses them; a second spot takes
    // the ones given back by the first.
    OutfitPoolingUIManager* manager = OutfitPoolingUIManager::Instance();
    const size_t made = manager->components.size();
    figure->Configure(preset, race->outfitDatabase, ItemType::None);
    EXPECT_EQ(ShownIn(*figure).size(), 18u);
    figure->Clear();
    EXPECT_TRUE(figure->components.empty());
    OutfitPoolingUI* other = OutfitPoolingUI::Create("Other Figure", canvas, {120, 120});
    other->Configure(preset, race->outfitDatabase, ItemType::None);
    EXPECT_EQ(ShownIn(*other).size(), 18u);
    EXPECT_EQ(manager->components.size(), made);
}

// A card of the slot list, as its template makes it, draws the slot's character in place of its
// race's picture, and a cleared card draws nothing.
TEST_F(OutfitDrawingTest, ASlotCardDrawsItsCharacter) {
    const platform::Template* source = platform::Resources::Load(TemplateSlot::kTemplateName);
    ASSERT_NE(source, nullptr);
    auto* card = GameObject::Instantiate(*source, &canvas->gameObject->transform)
                     ->GetComponent<TemplateSlot>();
    ASSERT_NE(card, nullptr);
    TemplateSlotData slot;
    slot.name = "alice";
    slot.inventory = preset;
    // The race record owns its catalogue.
    slot.outfitDatabase =
        std::shared_ptr<const Database>(std::shared_ptr<const Database>(), &race->outfitDatabase);
    slot.standIn = "ui/race-human";
    card->Setup(0, {slot});
    auto* figure = card->_pooling->gameObject->transform.GetChild(1)
                       ->gameObject->GetComponent<OutfitPoolingUI>();
    ASSERT_NE(figure, nullptr);
    std::vector<Shown> body = ShownIn(*figure);
    ASSERT_EQ(body.size(), 18u);
    EXPECT_EQ(body.front().sprite, "outfit/human-body-1-armBack");
    EXPECT_FALSE(card->standIn_image->gameObject->ActiveSelf());
    card->Clear();
    EXPECT_TRUE(ShownIn(*figure).empty());
}

// Pieces and fragments made for these cases: one with a fragment of each colour kind and the same
// rank twice, an aura the interface skips, a shirt trim painted like the hair.
class OutfitDrawingRulesTest : public OutfitDrawingTest {
protected:
    static std::shared_ptr<BaseOutfitPiece> Piece(int id, ItemType type,
                                                  std::vector<ItemFragment> fragments) {
        auto piece = std::make_shared<SingleOutfit>();
        piece->id = id;
        piece->type = type;
        piece->colorSlot = {0, 0};
        piece->piece.fragmentData = std::move(fragments);
        return piece;
    }
    static ItemFragment Fragment(const char* icon, int relevance, int baseIndex, int slot = 0,
                                 OverrideColorType kind = OverrideColorType::UserChoice) {
        ItemFragment f;
        f.icon = icon;
        f.relevance = relevance;
        f.baseIndex = baseIndex;
        f.colorSlotIndex = slot;
        f.overrideColorType = kind;
        return f;
    }
    void SetUp() override {
        OutfitDrawingTest::SetUp();
        ItemFragment trim = Fragment("trim", 25, 0, 0, OverrideColorType::basedOnAnotherElement);
        trim.paintElementReference = {ItemType::Hair, ItemLayer::Layer1};
        ItemFragment hidden = Fragment("hidden", 0, 0);
        hidden.ignoreUI = true;
        auto aura = Piece(1, ItemType::Aura, {Fragment("aura", 0, 0)});
        aura->ignoreUI = true;
        db.database = {
            {ItemType::Hair,
             ItemLayer::Layer1,
             {Piece(1, ItemType::Hair, {Fragment("hair", 4, 1)})}},
            {ItemType::Body,
             ItemLayer::Layer1,
             {Piece(1, ItemType::Body,
                    {Fragment("body", 20, 0), Fragment("second", 20, 0), hidden})}},
            {ItemType::Cloth, ItemLayer::Layer1, {Piece(1, ItemType::Cloth, {trim})}},
            {ItemType::Aura, ItemLayer::Layer1, {aura}},
        };
        outfit = {{1, ItemType::Body, ItemLayer::Layer1, {0}},
                  {1, ItemType::Hair, ItemLayer::Layer1, {2}},
                  {1, ItemType::Cloth, ItemLayer::Layer1, {4}},
                  {1, ItemType::Aura, ItemLayer::Layer1, {3}}};
        spot = OutfitPoolingUI::Create("Spot", canvas, {100, 100});
    }

    static std::vector<std::string> Sprites(const OutfitPoolingUI& s) {
        std::vector<std::string> names;
        for (const Shown& shown : ShownIn(s)) names.push_back(shown.sprite);
        return names;
    }

    Database db;
    std::vector<InventoryElement> outfit;
    OutfitPoolingUI* spot = nullptr;
};

TEST_F(OutfitDrawingRulesTest, RanksColoursAndTheEditedType) {
    spot->Configure(outfit, db, ItemType::None);
    // Hair: 4 + 1 x 1000 + 10; body 30, drawn below it; equal ranks keep their order.
    EXPECT_EQ(Sprites(*spot), (std::vector<std::string>{"body", "second", "trim", "hair"}));
    std::vector<Shown> shown = ShownIn(*spot);
    EXPECT_EQ(shown[0].rank, 30);
    EXPECT_EQ(shown[3].rank, 1014);
    // The trim takes the hair's colours, not its shirt's.
    EXPECT_EQ(shown[2].color, Palette(2));
    EXPECT_FALSE(spot->ForceRefresh);

    // The wardrobe editing the aura shows it, and knows to redraw when it leaves the aura.
    spot->Configure(outfit, db, ItemType::Aura);
    EXPECT_EQ(Sprites(*spot), (std::vector<std::string>{"aura", "body", "second", "trim", "hair"}));
    EXPECT_TRUE(spot->ForceRefresh);

    // An element whose piece the catalogue lacks draws nothing; a colour slot past its colours
    // is white.
    std::vector<InventoryElement> odd = {{9, ItemType::Hair, ItemLayer::Layer1, {2}},
                                         {1, ItemType::Hair, ItemLayer::Layer1, {}}};
    spot->Configure(odd, db, ItemType::None);
    ASSERT_EQ(ShownIn(*spot).size(), 1u);
    EXPECT_EQ(ShownIn(*spot)[0].color, Color::White());
}

// An icon keeps its layers in authored order whatever their ranks.
TEST_F(OutfitDrawingRulesTest, AnIconKeepsItsAuthoredOrder) {
    BasePropertyConfiguration art;
    art.fragmentLayer = {{"top", {{1, 2}, {10, 10}}, ItemLayer::Layer1, 5, 0, 9},
                         {"middle", {}, ItemLayer::Layer2, 0, 1, 0},
                         {"low", {}, ItemLayer::Layer1, 2, 0, 1}};
    spot->offset = {{3, 4}, {1, 1}};
    spot->Configure(art, {4, 2});
    std::vector<Shown> shown = ShownIn(*spot);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].sprite, "top");
    EXPECT_EQ(shown[0].rank, 5019);
    EXPECT_EQ(shown[0].rect.pos, (platform::Vector2{4, 6}));
    EXPECT_EQ(shown[0].rect.sizeDelta, (platform::Vector2{11, 11}));
    EXPECT_EQ(shown[0].color, Palette(4));
    EXPECT_EQ(shown[1].color, Palette(2, ItemLayer::Layer2));
    EXPECT_EQ(shown[2].sprite, "low");
}

}  // namespace
