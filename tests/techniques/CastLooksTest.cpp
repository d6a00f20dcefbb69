// How the local fighter's cast looks while it winds up and launches: the cast animations with
// their effect sprites and aura, the helper figure of a technique that has one, and what the
// other clients are told of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "tests/techniques/CastFixture.h"

namespace {

using namespace technique_tests;
using platform::NetValue;

class CastLooksTest : public CastTest {
protected:
    // The "SyncAnimation" calls so far, by animation name.
    std::vector<NetArgs> Animations() const {
        std::vector<NetArgs> out;
        for (const Sent& sent : Calls())
            if (sent.method == "SyncAnimation") out.push_back(sent.args);
        return out;
    }
    OutfitComponent* Effect() const { return casting->effectComponent.Get(); }
    CharacterHelper* Helper() const { return casting->characterHelper.Get(); }
};

// The beam's wind-up: its first animation shows the spark in the technique's colours under the
// fighter's figure and lights the aura; the second has neither. A helper figure stands beside
// the fighter for the whole cast and plays the same animations; every animation and the launch
// tell the others so.
TEST_F(CastLooksTest, TheWindUpShowsEachAnimationsEffectAuraAndTheHelperAndSendsThem) {
    attributes->techniqueData.clear();
    Equip(4, Database().GetTechniqueProperty(4)->Data, 0);
    Floor();
    server->ClearRecords();
    casting->RequestTechnique(4);

    CharacterHelper* helper = Helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->transform->Parent(), body->rendererObject);
    EXPECT_EQ(helper->transform->LocalPosition(), platform::Vector3(-0.4f, 0, 0));
    OutfitComponent* spark = Effect();
    ASSERT_NE(spark, nullptr) << "beam_charge has an effect";
    EXPECT_EQ(spark->transform->Parent(), body->rendererObject);
    EXPECT_EQ(spark->componentData[0]->spriteRenderer->color,
              StaticComponents::instance->GetColor(2)->GetColorByIndex(ItemLayer::Layer2))
        << "the spark takes the second colour's second layer";
    EXPECT_TRUE(helper->effectComponent) << "the figure wears the animation's effect too";
    EXPECT_TRUE(charging->AuraEnabled());

    // The second animation, 0.5 s later: no effect, no aura.
    engine().RunFor(0.55);
    EXPECT_EQ(Effect(), nullptr);
    EXPECT_FALSE(spark->Active()) << "given back to the pool";
    EXPECT_FALSE(charging->AuraEnabled());
    EXPECT_FALSE(helper->effectComponent);

    ASSERT_TRUE(engine().RunUntil([&] { return server->CountCalls("SyncTechnique") > 0; }, 3));
    engine().RunFor(0.2);
    std::vector<NetArgs> sent = Animations();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], (NetArgs{"beam_charge", 1, true, "[1,2]", 1}));
    EXPECT_EQ(sent[1], (NetArgs{"beam_fire", -1, false, "[1,2]", 1}));
    EXPECT_EQ(server->CallsNamed("SyncTechnique")[0].args.back(), NetValue(1));

    // The immediate stop takes the figure away.
    platform::Handle<CharacterHelper> figure(helper);
    casting->StopTechniqueImmediately();
    EXPECT_EQ(Helper(), nullptr);
    EXPECT_FALSE(figure) << "destroyed";
}

// The shot's launch gives the cast's effect sprite back; a technique without a helper shows none
// and says so in its calls.
TEST_F(CastLooksTest, TheLaunchGivesTheEffectBackAndATechniqueWithoutAHelperShowsNone) {
    server->ClearRecords();
    casting->RequestTechnique(1);
    OutfitComponent* spark = Effect();
    ASSERT_NE(spark, nullptr) << "special_1 has an effect";
    EXPECT_EQ(Helper(), nullptr);
    ASSERT_TRUE(engine().RunUntil([&] { return !TakenShots().empty(); }, 3));
    EXPECT_EQ(Effect(), nullptr);
    EXPECT_FALSE(spark->Active());
    EXPECT_EQ(server->CallsNamed("SyncTechnique").at(0).args.back(), NetValue(-1));
    engine().RunFor(0.2);
    EXPECT_EQ(Animations().at(0).back(), NetValue(-1));
}

}  // namespace
