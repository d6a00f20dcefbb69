// The arena's pieces that techniques are drawn with, as the shipped arena scene builds them: the
// sprite pieces of the effect manager, the shot art of balls, the helper figures, the rotation
// points and the floating combat texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/OutfitComponent.h"
#include "appearance/OutfitDatabase.h"
#include "core/StaticComponents.h"
#include "match/GameplayComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/BasePropertyConfiguration.h"
#include "records/EffectProperty.h"
#include "records/TechniqueSettings.h"
#include "techniques/BaseSpecialArt.h"
#include "techniques/CharacterHelper.h"
#include "techniques/FXPooling.h"
#include "techniques/GameplayFXManager.h"
#include "techniques/MateiralInstantiate.h"
#include "techniques/PivotPooling.h"
#include "techniques/TechniqueComponent.h"
#include "techniques/TechniqueConfiguration.h"
#include "techniques/TechniqueEffectManager.h"
#include "techniques/TechniquePooling.h"
#include "techniques/TechniqueSettingsDatabase.h"
#include "techniques/TechniquesContent.h"
#include "techniques/UserTechniqueData.h"
#include "tests/support/GameTest.h"

using namespace platform;
using testing_support::GameTest;

namespace {

// Three fragments, each tinted by another of the given entries and layers.
BasePropertyConfiguration ThreePieces() {
    BasePropertyConfiguration config;
    config.id = 9;
    config.animation = "animators/cast-spark";
    config.fragmentLayer = {{"techniques/ki-ball-core", {}, ItemLayer::Layer1, 0, 0, 3},
                            {"techniques/ki-ball-glow", {}, ItemLayer::Layer2, 0, 1, 2},
                            {"effects/cast-spark", {}, ItemLayer::Layer1, 0, 2, 1}};
    return config;
}

class ArenaEffectsTest : public GameTest {
protected:
    ArenaEffectsTest() {
        LoadScene("Main");
        LoadScene("Multiplayer");
        effects = TechniqueEffectManager::instance();
        pieces = OutfitPooling::Instance();
        palette = StaticComponents::instance->ColorDatabase();
    }

    // Palette entries by position.
    std::vector<ColorObject> Entries(std::vector<int> ids) const {
        std::vector<ColorObject> out;
        for (int id : ids) out.push_back(palette.at(static_cast<size_t>(id)));
        return out;
    }

    TechniqueEffectManager* effects = nullptr;
    OutfitPooling* pieces = nullptr;
    std::vector<ColorObject> palette;
};

// A piece for a technique's art has a sprite child per fragment, each with its fragment's
// sprite and order on the technique layer and the colour of its layer in its entry; turned and
// mirrored explosions keep that only until the piece's next use.
TEST_F(ArenaEffectsTest, EffectPiecesShowEachFragmentInItsEntrysColourForItsLayer) {
    ASSERT_TRUE(effects && pieces);
    const BasePropertyConfiguration config = ThreePieces();
    const std::vector<ColorObject> entries = Entries({2, 2, 4});
    OutfitComponent* piece = effects->RequestEffect(config, entries, -1, {0, 0, 45});
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->componentData.size(), 3u);
    const Color expected[] = {entries[0].GetColorByIndex(ItemLayer::Layer1),
                              entries[1].GetColorByIndex(ItemLayer::Layer2),
                              entries[2].GetColorByIndex(ItemLayer::Layer1)};
    for (size_t i = 0; i < 3; ++i) {
        SpriteRenderer* sprite = piece->componentData[i]->spriteRenderer;
        EXPECT_EQ(sprite->sprite, config.fragmentLayer[i].Icon);
        EXPECT_EQ(sprite->sortingOrder, config.fragmentLayer[i].orderInLayer);
        EXPECT_EQ(sprite->SortingLayerName(), "Technique");
        EXPECT_EQ(sprite->color, expected[i]) << i;
    }
    EXPECT_EQ(piece->transform->LocalScale(), Vector3(-1, 1, 1));
    EXPECT_FLOAT_EQ(piece->transform->RotationZ(), 45);

    // A fragment whose entry is missing shows white; the last use's turn and mirror are gone.
    effects->Disable(piece);
    OutfitComponent* again = effects->RequestEffect(config, Entries({3}));
    EXPECT_EQ(again, piece) << "the idle piece of three children is used again";
    EXPECT_EQ(again->componentData[2]->spriteRenderer->color, Color::White());
    EXPECT_EQ(again->transform->LocalScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(again->transform->RotationZ(), 0);
}

// An art of more fragments than any piece has children is not shown, with its line, and the
// request is refused rather than handed a piece that does not exist.
TEST_F(ArenaEffectsTest, AnArtOfMoreFragmentsThanAnyPieceIsRefused) {
    BasePropertyConfiguration config = ThreePieces();
    config.fragmentLayer.resize(OutfitPooling::kLargestPiece + 1, config.fragmentLayer[0]);
    LogCapture log;
    EXPECT_EQ(effects->RequestEffect(config, Entries({2}), -1, {0, 0, 30}), nullptr);
    EXPECT_TRUE(log.Contains("no piece template with 9 sprite children")) << log.Text();
}

// A ball's art takes its piece at launch, hung from the shot's head, and gives it back once
// however often the shot's end asks.
TEST_F(ArenaEffectsTest, ABallsArtHangsItsPieceFromTheHeadAndGivesItBackOnce) {
    TechniquePooling* pool = TechniquePooling::instance();
    ASSERT_NE(pool, nullptr);
    const auto& database =
        *content->Get<TechniquesContent>().techniqueSettings.at("HumanTechniques");
    auto settings = std::make_shared<TechniqueSettings>(*database.GetTechnique(101));
    settings->techniqueRenderer.propertyData[0].artConfig.configuration = ThreePieces();
    const TechniqueProperty* look = &settings->techniqueRenderer.propertyData[0];
    UserTechniqueData record({2, 1}, settings, look, 0, 0, {1, 0}, 1, 0, Entries({2, 0, 4}));
    TechniqueComponent* shot =
        pool->RequestTechnique(nullptr, record, 1, true, 10, 1, 7, 0, nullptr);
    ASSERT_NE(shot, nullptr);
    OutfitComponent* piece = shot->art->RendererComponent.Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->componentData.size(), 3u);
    EXPECT_EQ(piece->transform->Parent(), shot->configuration->HeadTransform());
    EXPECT_EQ(piece->transform->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(piece->componentData[1]->spriteRenderer->color,
              palette[0].GetColorByIndex(ItemLayer::Layer2));

    const size_t idle = pieces->componentDatabase.size();
    shot->art->Dispose();
    shot->art->Dispose();
    EXPECT_EQ(pieces->componentDatabase.size(), idle + 1);
    EXPECT_FALSE(shot->art->RendererComponent);
    pool->DisableTechnique(shot);
    EXPECT_EQ(pieces->componentDatabase.size(), idle + 1)
        << "the release finds nothing more to give";
}

// A shot whose look has its own coloured explosion shows it where it ended, in the shot's
// colours, and gives it back after its time.
TEST_F(ArenaEffectsTest, AColouredExplosionShowsWhereTheShotEndedForItsTime) {
    TechniquePooling* pool = TechniquePooling::instance();
    const auto& database =
        *content->Get<TechniquesContent>().techniqueSettings.at("HumanTechniques");
    auto settings = std::make_shared<TechniqueSettings>(*database.GetTechnique(101));
    auto burst = std::make_shared<EffectPropertyConfiguration>();
    static_cast<BasePropertyConfiguration&>(*burst) = ThreePieces();
    burst->destroyTime = 0.5f;
    TechniqueProperty& look = settings->techniqueRenderer.propertyData[0];
    look.alternativeExplosionFX = burst;
    look.usePlayerDirectionOnExplosion = true;
    UserTechniqueData record({2, 1}, settings, &look, 0, 0, {1, 0}, -1, 0, Entries({4}));
    TechniqueComponent* shot =
        pool->RequestTechnique(nullptr, record, 1, true, 10, 1, 7, 0, nullptr);
    ASSERT_NE(shot, nullptr);
    pool->DisableTechnique({3, 2}, shot);
    OutfitComponent* shown = pool->fx.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Active());
    EXPECT_EQ(shown->transform->Position(), Vector3(3, 2, 0));
    EXPECT_EQ(shown->transform->LocalScale(), Vector3(-1, 1, 1)) << "the shot's facing";
    EXPECT_EQ(shown->componentData[0]->spriteRenderer->color,
              palette[4].GetColorByIndex(ItemLayer::Layer1));
    engine().RunFor(0.4);
    EXPECT_TRUE(shown->Active());
    engine().RunFor(0.2);
    EXPECT_FALSE(shown->Active()) << "given back after its time";
}

// Every cast makes a new figure, facing the fighter's way, beside the fighter whatever position
// it is asked for; an animation without the effect gives the last one back.
TEST_F(ArenaEffectsTest, HelperFiguresAreNewForEveryCastAndShowTheirAnimationsEffect) {
    CharacterHelperPooling* helpers = CharacterHelperPooling::instance();
    ASSERT_NE(helpers, nullptr);
    GameObject* fighter = GameObject::Create("renderer");
    CharacterHelper* first = helpers->Pool({5, 5}, -1);
    CharacterHelper* second = helpers->Pool({5, 5}, 1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(helpers->data.empty()) << "the maker keeps none";
    first->transform->SetParent(&fighter->transform, false);
    first->SetPosition({3, 4, 0}, 1);
    EXPECT_EQ(first->transform->LocalScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(first->transform->LocalPosition(), Vector3(-0.4f, 0, 0));

    const BasePropertyConfiguration config = ThreePieces();
    first->Configure(&config, Entries({2}));
    first->Configure("special_1", true);
    OutfitComponent* effect = first->effectComponent.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform->Parent(), first->transform);
    engine().Tick();
    EXPECT_EQ(first->animator->CurrentStateName(), "special_1");
    first->Configure("beam_fire", false);
    EXPECT_FALSE(first->effectComponent);
    EXPECT_FALSE(effect->Active()) << "given back";
    engine().Tick();
    EXPECT_EQ(first->animator->CurrentStateName(), "beam_fire");
    first->Dispose();
}

// Rotation points: made as needed and named by their count, reused once freed, placed in their
// holder's space; one that went with its holder is replaced.
TEST_F(ArenaEffectsTest, RotationPointsAreReusedOnceFreedAndPlacedInTheirHoldersSpace) {
    PivotPooling* pivots = GameplayComponents::instance->PivotPooling.Get();
    ASSERT_NE(pivots, nullptr);
    GameObject* holder = GameObject::Create("fighter");
    holder->transform.SetPosition({10, 2, 0});
    CustomPivot* first = pivots->RequestPivot({0.5f, 0.25f}, &holder->transform);
    CustomPivot* second = pivots->RequestPivot({0, 0}, &holder->transform);
    EXPECT_EQ(first->gameObject->Name(), "Pivot: 1");
    EXPECT_EQ(second->gameObject->Name(), "Pivot: 2");
    EXPECT_EQ(pivots->reference.Get(), second);
    EXPECT_EQ(first->Pivot()->Parent(), &holder->transform);
    EXPECT_EQ(first->Pivot()->Position(), Vector3(10.5f, 2.25f, 0));
    pivots->DisablePivot(first);
    EXPECT_FALSE(first->enabled);
    EXPECT_EQ(first->Pivot()->Parent(), nullptr);
    EXPECT_EQ(pivots->RequestPivot({1, 1}, &holder->transform), first);
    EXPECT_EQ(pivots->poolData.size(), 2u);

    // Both go with their holder; the next request makes a new one.
    GameObject::Destroy(holder);
    engine().Tick();
    CustomPivot* third = pivots->RequestPivot({0, 0}, nullptr);
    EXPECT_EQ(third->gameObject->Name(), "Pivot: 3");
    EXPECT_EQ(pivots->poolData.size(), 1u);
}

// Floating texts take the gradient of their kind: normal, critical (also on a text whose last
// use was coloured by index), or one of the pool's by index.
TEST_F(ArenaEffectsTest, FloatingTextsTakeTheGradientOfTheirKind) {
    FXPooling* texts = GameplayComponents::instance->FXPooling.Get();
    ASSERT_NE(texts, nullptr);
    ASSERT_GE(texts->colors.colorData.size(), 4u) << "the training targets use 2 and 3";
    const FloatingTextColors& colors = texts->colors;
    struct Use {
        const char* name;
        bool critical;
        int colorIndex;  // -1: none
        ColorGradient shown;
    };
    const Use uses[] = {
        {"normal", false, -1, colors.baseColor},
        {"critical", true, -1, colors.critialColor},
        {"by index", false, 2, colors.colorData[2]},
        {"critical after an index colour", true, -1, colors.critialColor},
        {"by index on a critical one", true, 3, colors.colorData[3]},
        {"normal again", false, -1, colors.baseColor},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        FXText* text = use.colorIndex < 0
                           ? texts->RequestTextFX("12", {1, 1}, use.critical)
                           : texts->RequestTextFX("12", {1, 1}, use.critical, use.colorIndex);
        EXPECT_EQ(text, texts->poolData[0].Get()) << "one text, used again";
        EXPECT_TRUE(text->text->enableVertexGradient);
        EXPECT_EQ(text->text->colorGradient, use.shown);
        engine().RunFor(FXPooling::kShowSeconds + 0.01);
    }
    // An index the pool has no colour for leaves the text's own, with a line.
    LogCapture log;
    FXText* text = texts->RequestTextFX("5", {0, 0}, false, 9);
    EXPECT_EQ(text->text->colorGradient, colors.baseColor);
    EXPECT_TRUE(log.Contains("floating texts: no colour 9")) << log.Text();
}

// The pieces every fighter wears as effects: the charge's floor and a spark per upgrade level,
// from level 1; a level without one has none.
TEST_F(ArenaEffectsTest, TheArenasEffectPiecesGiveTheFloorAndASparkPerUpgradeLevel) {
    engine().Tick();
    GameplayFXManager* fx = GameplayFXManager::instance.Get();
    ASSERT_NE(fx, nullptr) << "set when it starts in the arena";
    ASSERT_NE(fx->FloorCharge(), nullptr);
    EXPECT_EQ(fx->FloorCharge()->Piece()->Type(), ItemType::FloorFX);
    ASSERT_EQ(fx->spark.size(), 3u);
    for (int level = 1; level <= 3; ++level) {
        ASSERT_NE(fx->GetSpark(level), nullptr) << level;
        EXPECT_EQ(fx->GetSpark(level)->Piece()->Id(), level);
    }
    EXPECT_EQ(fx->GetSpark(0), nullptr);
    EXPECT_EQ(fx->GetSpark(4), nullptr);
}

// An arena piece with its own material colour keeps it, whatever set its renderer meanwhile.
TEST_F(ArenaEffectsTest, AnOwnMaterialKeepsItsAuthoredColourEveryFrame) {
    GameObject* object = GameObject::Create("glow");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    auto* own = object->AddComponent<MateiralInstantiate>();
    own->color = {0.2f, 0.4f, 1, 0.5f};
    engine().Tick();
    EXPECT_EQ(own->material, sprite);
    EXPECT_EQ(sprite->color, own->color);
    sprite->color = Color::White();
    engine().Tick();
    EXPECT_EQ(sprite->color, own->color);
}

}  // namespace
