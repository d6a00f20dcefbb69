/*
 * Tests the reuse of sprite objects through two pools with different rules. The piece pool makes
 * objects with a given number of sprite children, removes a piece from its idle list when it is
 * taken and puts it back on Disable. The simple pool still lists its objects after they are
 * returned and goes by their Enabled flag, which is set by configuring and not by Get. In both, an
 * object must be configured for its new user, and the tests fix which leftovers vanish on return
 * and which wait until then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "appearance/OutfitComponent.h"
#include "appearance/OutfitPiece.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/BasePropertyConfiguration.h"
#include "records/ColorObject.h"
#include "tests/support/TestEngine.h"

using platform::Color;
using platform::GameObject;
using testing_support::LogCapture;

namespace {

class OutfitPoolTest : public testing_support::EngineTest {
protected:
    // The templates must be registered before a piece is requested: the pool picks one by child
    // count and gives null when there is none.
    void SetUp() override {
        OutfitPooling::RegisterTemplates();
        SimpleOutfitComponentPooling::RegisterTemplate();
        pool = OutfitPooling::Create();
    }

    // The piece has no fragments; its type is what the tests need from it.
    static std::shared_ptr<const BaseOutfitPiece> Piece(ItemType type) {
        auto piece = std::make_shared<SingleOutfit>();
        piece->type = type;
        return piece;
    }

    OutfitPooling* pool = nullptr;
};

TEST_F(OutfitPoolTest, IdlePiecesComeBackLastInFirstOutByChildCount) {
    OutfitComponent* a = pool->Get(3);
    OutfitComponent* b = pool->Get(2);
    OutfitComponent* c = pool->Get(3);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->ComponentData().size(), 3u);
    EXPECT_EQ(b->Id, 2);
    // The return order a, b, c leaves c as the latest idle piece with three children. The
    // two-child b lies between them, so the search must pass over pieces of another size.
    for (OutfitComponent* piece : {a, b, c}) pool->Disable(piece);
    EXPECT_EQ(pool->componentDatabase.size(), 3u);
    // An idle piece has both its object and its animator switched off.
    for (const auto& idle : pool->componentDatabase) {
        EXPECT_FALSE(idle->Initialized);
        EXPECT_FALSE(idle->Active());
        EXPECT_FALSE(idle->Animator()->Enabled());
    }

    EXPECT_EQ(pool->Get(3), c);
    EXPECT_EQ(pool->Get(3), a);
    // Only b is idle now and it has two children, so a request for three makes a new piece.
    OutfitComponent* fresh = pool->Get(3);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, c);
    EXPECT_TRUE(fresh->Initialized);
    EXPECT_TRUE(fresh->Active());
    EXPECT_EQ(pool->Get(2), b);
    // Pieces in use are not in this list; taking the last idle one leaves it empty.
    EXPECT_TRUE(pool->componentDatabase.empty());

    // A child count the scene has no template for gives no piece, and says so.
    LogCapture log;
    EXPECT_EQ(pool->Get(OutfitPooling::kLargestPiece + 1), nullptr);
    EXPECT_TRUE(log.Has("no piece template with 9 sprite children"));
}

// What a piece's last user changed stays while it is idle and goes at its next preparation; what
// it showed is gone at once, so a fighter's piece never shows a technique's look.
TEST_F(OutfitPoolTest, APieceIsPreparedAfreshForEachUser) {
    OutfitComponent* piece = pool->Get(2);
    // The size and the turn are changed first so that ConfigureTechnique has something to reset.
    piece->OverrideSize(10, 1);
    EXPECT_EQ(piece->transform->LocalScale(), (platform::Vector3{1.2f, 1.2f, 0}));
    piece->SetRotate({0, 0, 30});
    BasePropertyConfiguration art;
    art.fragmentLayer = {{"fx/a", {}, ItemLayer::Layer2, 3, 1, 7},
                         {"fx/b", {}, ItemLayer::Layer1, 0, 0, 2}};
    ColorObject red, blue;
    red.data = {{ItemLayer::Layer1, {1, 0, 0, 1}}};
    blue.data = {{ItemLayer::Layer2, {0, 0, 1, 0.5f}}};
    // The slot is an index into this list: fx/a has slot 1 and Layer2 and takes blue with its
    // opacity of 0.5, while fx/b has slot 0 and Layer1 and takes red.
    piece->ConfigureTechnique(art, {red, blue});
    EXPECT_EQ(piece->transform->LocalRotationZ(), 0);
    EXPECT_EQ(piece->transform->LocalScale(), (platform::Vector3{1, 1, 1}));
    // Order alone, on "Technique"; the colour slot picks among the technique's colours.
    const platform::SpriteRenderer& first = *piece->ComponentData()[0]->Renderer();
    EXPECT_EQ(first.sprite.name, "fx/a");
    // The fragment's 3 is ignored here. A menu icon would add 3000 for it, but a technique uses
    // the order 7 as it stands.
    EXPECT_EQ(first.sortingOrder, 7);
    EXPECT_EQ(first.SortingLayerName(), "Technique");
    EXPECT_EQ(first.color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(piece->ComponentData()[1]->Renderer()->color, (Color{1, 0, 0, 1}));

    // Turned, returned: the turn stays while idle, the look does not.
    piece->SetRotate({0, 0, 45});
    // The child is moved as well, because Disable resets the children's positions while the turn
    // of the piece itself is left alone.
    piece->ComponentData()[0]->transform->SetLocalPosition({0.3f, 0.4f, 0});
    pool->Disable(piece);
    EXPECT_EQ(piece->transform->LocalRotationZ(), 45);
    for (auto* child : piece->ComponentData()) {
        EXPECT_TRUE(child->Renderer()->sprite.IsNone());
        EXPECT_EQ(child->Renderer()->color, Color::White());
        EXPECT_EQ(child->Renderer()->SortingLayerName(), "Character");
        EXPECT_EQ(child->transform->LocalPosition(), (platform::Vector3{}));
    }
    ASSERT_EQ(pool->Get(2), piece);
    // The 45 degrees left by the last user must be gone once this returns, and the type and layer
    // must be those of this call.
    piece->Configure(Piece(ItemType::Aura), {}, ItemLayer::Layer2);
    EXPECT_EQ(piece->transform->LocalRotationZ(), 0);
    EXPECT_EQ(piece->OutfitType(), ItemType::Aura);
    EXPECT_EQ(piece->OutfitLayer(), ItemLayer::Layer2);
}

TEST_F(OutfitPoolTest, AChildShowsItsTargetColourAtTheOpacityItIsGiven) {
    OutfitComponentChild& child = *pool->Get(1)->ComponentData()[0];
    // The opacity argument replaces the colour's own alpha: 0.5 in the colour with an opacity of 1
    // shows as 1.
    child.Configure({0.8f, 0.6f, 0.4f, 0.5f}, ItemLayer::Layer2, 1);
    EXPECT_EQ(child.Renderer()->color, (Color{0.8f, 0.6f, 0.4f, 1}));
    EXPECT_EQ(child.rendererLayer, ItemLayer::Layer2);
    // The new opacity is neither multiplied by the colour's alpha nor by the previous opacity, so
    // 0.4 shows as 0.4 and not 0.2.
    child.SetColor(0.4f);
    EXPECT_EQ(child.Renderer()->color, (Color{0.8f, 0.6f, 0.4f, 0.4f}));
    // The order is 5 + 2 x 1000 = 2005.
    child.ConfigureRendererOrder(5, 2);
    EXPECT_EQ(child.Renderer()->sortingOrder, 2005);
}

TEST_F(OutfitPoolTest, OneSpriteObjectsAreTakenInCreationOrderOnceConfigured) {
    auto* simple = GameObject::Create("Simple")->AddComponent<SimpleOutfitComponentPooling>();
    SimpleOutfitComponent* first = simple->Get();
    ASSERT_NE(first, nullptr);
    // Not handed out until configured: asked again, the pool gives the same object.
    EXPECT_EQ(simple->Get(), first);
    // Configuring is what marks the object as taken, so the next Get has to provide another.
    first->Configure({});
    SimpleOutfitComponent* second = simple->Get();
    EXPECT_NE(second, first);
    second->Configure({});
    second->SetPosition({1, 2});
    EXPECT_EQ(second->transform->LocalPosition(), (platform::Vector3{1, 2, 0}));
    std::vector<SimpleOutfitComponent*> stand{first, second};
    // Disable switches the objects off but leaves the caller's list as it was, so the caller still
    // holds pointers to objects that the pool may hand out again.
    simple->Disable(stand);
    EXPECT_EQ(stand.size(), 2u);
    EXPECT_FALSE(first->Enabled || second->Enabled);
    EXPECT_EQ(simple->components.size(), 2u);
    // With both idle the first one made is returned, unlike the piece pool, which prefers the one
    // returned last.
    EXPECT_EQ(simple->Get(), first);

    // A renderer's order is fixed when its object starts.
    GameObject* object = GameObject::Create("Layered");
    auto* layer = object->AddComponent<ConfigureLayer>();
    layer->renderer = object->AddComponent<platform::SpriteRenderer>();
    // The order is applied during the tick, so the renderer has to be assigned before it.
    engine().Tick();
    EXPECT_EQ(layer->renderer->sortingOrder, 25);
}

}  // namespace
