/*
 * Pins down what technique records hold before any data is set, how they read from JSON, and how
 * their lookups answer good and bad keys. One table of defaults serves both a record built in code
 * and one parsed from an empty JSON object, so the two ways of making a record can't drift apart.
 * The later tests write plain fields and read them back through accessors, or fill small lists and
 * ask for entries by id or index. Lookups differ in what they do with a bad key: some give null
 * and others fall back to the first entry, and callers have to know which.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/content/Json.h"
#include "records/CharacterHelperProperty.h"
#include "records/TechniqueSettings.h"
#include "techniques/TechniqueSettingsDatabase.h"
#include "tests/support/TestEngine.h"

namespace {

// Bools, enums, counts and floats are all turned into double so that one table can hold them. A
// new field with a default needs one more row here, and it is then checked for both ways of making
// a record.
void ExpectDefaults(const TechniqueSettings& r) {
    struct Case {
        const char* field;
        double actual;
        double expected;
    };
    // Float values widen to double exactly, so an expected fraction must be written as a float
    // too. The frequency row needs 0.2f: a plain 0.2 differs from the widened float at about the
    // ninth digit, far outside what EXPECT_DOUBLE_EQ accepts.
    const Case cases[] = {
        {"id", double(r.Id()), 0},
        {"mp", r.MP(), 0},
        {"timeToExecute", r.TimeToExecute(), 0},
        {"prefabType", double(r.InstantiateSettings().PrefabType()),
         double(TechniqueType::EnergyBall)},
        {"targetDirection", double(r.InstantiateSettings().TargetDirection()), 0},
        {"fixedScale", double(r.InstantiateSettings().FixedScale()), 0},
        {"randomY.enabled", double(r.InstantiateSettings().RandomY().Enabled()), 0},
        {"ChargeTechnique", double(r.Options().ChargeTechnique), 0},
        {"MinMP", r.Options().MinMP, 0},
        {"damageType", double(r.Attributes().DamageType()),
         double(TechniqueDamageType::EnergyBall)},
        {"moveSpeed", r.Attributes().MoveSpeed(), 5},
        {"extraDamage", r.Attributes().ExtraDamage(), 0},
        {"destroyRelevance", double(r.Attributes().DestroyRelevance()), 0},
        {"onGround", double(r.Communs().OnGround()), 0},
        {"overrideUserSpeed", double(r.Communs().OverrideUserSpeed()), 0},
        {"speedFactor", r.Communs().SpeedFactor(), 0},
        {"saveInstance", double(r.Communs().SaveInstance()), 0},
        {"forceUserChild", double(r.Communs().ForceUserChild()), 0},
        {"childType", double(r.Communs().ChildType()), double(TransformChild::Root)},
        {"targetFloor", double(r.Communs().TargetFloor()), 0},
        {"layerMask", double(r.Communs().LayerMask()), 0},
        {"requiredInputToExecuteTechnique",
         double(r.Communs().RequiredInputToExecuteTechnique().size()), 0},
        {"raycastDistance", r.Communs().RaycastDistance(), 2},
        {"finishTechniqueByRPC", double(r.FinishSettings().FinishTechniqueByRPC()), 0},
        {"TimeToDestroy", r.DestroySettings().TimeToDestroy, 0},
        {"ShowExplosion", double(r.DestroySettings().ShowExplosion), 0},
        {"clientSyncOnHitPlayer", double(r.NetworkSettings().ClientSyncOnHitPlayer()), 0},
        {"syncOnHitObjects", double(r.NetworkSettings().SyncOnHitObjects()), 0},
        {"effect is none", double(r.Effect() == nullptr), 1},
        // Records of the rest of the tree that say a default.
        {"propertyData", double(r.Renderer().propertyData.size()), 0},
        {"floorEffect.enabled", double(r.FloorEffect().enabled), 0},
        {"floorEffect.rayDistance", r.FloorEffect().rayDistance, 1},
        {"floorEffect.frequency", r.FloorEffect().frequency, 0.2f},
        {"moveOnAwake", double(r.InitializeSettings().moveOnAwake), 1},
        {"initDestroySettings", double(r.InitializeSettings().initDestroySettings), 0},
        {"destroyOnHitPlayer", double(r.ColliderSettings().destroyOnHitPlayer), 1},
        {"destroyOnHitWall", double(r.ColliderSettings().destroyOnHitWall), 0},
        {"damageProperty is none",
         double(r.ColliderSettings().onCollider.damageProperty == nullptr), 1},
        {"multiple data", double(r.MultipleSettings().data.size()), 0},
        {"InputCallback", double(r.CallbackSettings().InputCallback.size()), 0},
        {"OnTechniqueCollider", double(r.CallbackSettings().OnTechniqueCollider), 0},
    };
    // The field name is part of the failure text, because the line number is the same for all
    // rows.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.field;
    // The name and the icon have no numeric form, so they are checked outside the table.
    EXPECT_TRUE(r.TechniqueName().empty());
    EXPECT_TRUE(r.Icon().IsNone());
}

TEST(TechniqueSettingsTest, NewRecordDefaults) {
    {
        // Both calls fail at the same lines inside the helper; the trace tells which record was at
        // fault.
        SCOPED_TRACE("newly made");
        ExpectDefaults(TechniqueSettings{});
    }
    // An empty object is valid JSON with no keys, so the values that come out are the ones the
    // reader leaves in place for absent keys.
    auto fromEmptyFile = platform::FromJsonText<TechniqueSettings>("{}", "technique_settings.json");
    // Stops the test on a parse error, since the value is read further down.
    ASSERT_TRUE(fromEmptyFile) << fromEmptyFile.ErrorMessage();
    {
        SCOPED_TRACE("read from a file that leaves every key out");
        ExpectDefaults(fromEmptyFile.Value());
    }

    // These smaller records have defaults that aren't zero, such as layer 4 and required item -1.
    // Code that relies on zeroed memory would get them wrong.
    TechniqueProperty property;
    EXPECT_EQ(property.type, TechniqueType::EnergyBall);
    EXPECT_EQ(property.layer, 4);
    EXPECT_TRUE(property.soundEffect.IsNone() && !property.explosionFX &&
                !property.alternativeExplosionFX);
    EXPECT_FLOAT_EQ(EffectProperty{}.coolDown, 0.5f);
    EXPECT_EQ(CharacterHelperProperty{}.requiredItem, -1);
}

TEST(TechniqueSettingsTest, InterfaceGivesTheRootFields) {
    TechniqueSettings settings;
    // The values differ from the defaults checked above (0, 0, 2 and false), so an accessor that
    // returned a fresh record instead of the stored field would fail.
    settings.mp = 3;
    settings.timeToExecute = 0.4f;
    settings.communSettings.raycastDistance = 5;
    settings.colliderSettings.ignoreGround = true;
    const ITechniqueSettings& view = settings;
    EXPECT_FLOAT_EQ(view.MP(), 3);
    EXPECT_FLOAT_EQ(view.TimeToExecute(), 0.4f);
    EXPECT_FLOAT_EQ(view.Communs().RaycastDistance(), 5);
    EXPECT_TRUE(view.ColliderSettings().ignoreGround);
}

// Bit 31 alone is 2147483648, one more than a signed 32-bit integer can hold, so a reader going
// through int could not take it. The largest mask, 4294967295, has all 32 bits set. As 32 bits, -1
// would be that same pattern, which is why it has to be refused rather than converted.
TEST(TechniqueSettingsTest, LayerMaskIsUnsignedLikeEveryOtherMask) {
    // Layer 31 is the top bit; a negative mask is no mask.
    auto top = platform::FromJsonText<TechniqueCommunSettings>(R"({"layerMask": 2147483648})",
                                                               "technique_settings.json");
    ASSERT_TRUE(top) << top.ErrorMessage();
    EXPECT_EQ(top->LayerMask(), 1u << 31);
    auto all = platform::FromJsonText<TechniqueCommunSettings>(R"({"layerMask": 4294967295})",
                                                               "technique_settings.json");
    ASSERT_TRUE(all) << all.ErrorMessage();
    EXPECT_EQ(all->LayerMask(), 0xFFFFFFFFu);
    // The parse result itself is tested as a bool: a negative number makes the whole read fail
    // instead of leaving a default mask.
    EXPECT_FALSE(platform::FromJsonText<TechniqueCommunSettings>(R"({"layerMask": -1})",
                                                                 "technique_settings.json"));
}

// Ids are not required to be unique. Both lists are given two entries with the same id, and the
// earlier one wins, so the order of the lists matters.
TEST(TechniqueSettingsDatabaseTest, LookupsTakeTheFirstAndGiveNoneWhenAbsent) {
    TechniqueSettingsDatabase db;
    TechniqueSettingsDatabase::TechniqueProperty first, second;
    first.Id = second.Id = 3;
    first.name = "first";
    second.name = "second";
    // The list takes copies, so the ids and names have to be set before this line.
    db.techniqueDatabase = {first, second};
    auto a = std::make_shared<TechniqueSettings>();
    a->id = 30;
    auto b = std::make_shared<TechniqueSettings>();
    b->id = 30;
    // This list holds shared pointers, so the check below compares identity: the lookup must hand
    // back the very object a, not an equal one.
    db.techniqueDatabaseReference = {a, b};

    // The next check dereferences the result, so a null has to end the test here.
    ASSERT_NE(db.GetTechniqueProperty(3), nullptr);
    EXPECT_EQ(db.GetTechniqueProperty(3)->name, "first");
    EXPECT_EQ(db.GetTechniqueProperty(4), nullptr);
    EXPECT_EQ(db.GetTechnique(30), a);
    EXPECT_EQ(db.GetTechnique(31), nullptr) << "a settings id missing from the reference list";
    // Id 0 in an empty database gives null too; zero is not treated as a position in the list.
    EXPECT_EQ(TechniqueSettingsDatabase{}.GetTechniqueProperty(0), nullptr);
}

class TechniqueLookupsTest : public testing_support::EngineTest {};

// Covers index lookups at and beyond their ends. GetProperty and GetAnimationHash answer a bad
// index with entry 0 and give null when the list is empty, while GetIntroAnimation gives null for
// a bad index even when the list has entries.
TEST_F(TechniqueLookupsTest, FallBackToTheFirstEntryAndFloorOffsetsFollowTheShape) {
    TechniqueRenderer renderer;
    EXPECT_EQ(renderer.GetProperty(0), nullptr);
    EXPECT_FLOAT_EQ(renderer.GetExecuteTime(), 0);
    // Resizing may move the entries, so the addresses compared below are taken after it.
    renderer.propertyData.resize(2);
    renderer.propertyData[1].layer = 9;
    EXPECT_EQ(renderer.GetProperty(1), &renderer.propertyData[1]);
    // With two entries, 2 is the first index past the end, 7 is far past it and -1 lies before the
    // start.
    for (int index : {7, 2, -1})
        EXPECT_EQ(renderer.GetProperty(index), &renderer.propertyData[0]) << index;
    EXPECT_EQ(renderer.GetProperty(), &renderer.propertyData[0]);
    // The draw is random, so the loop checks the range, not that both indexes turn up.
    for (int i = 0; i < 20; ++i) {
        int drawn = renderer.GetRandomProperty();
        EXPECT_TRUE(drawn == 0 || drawn == 1) << drawn;
    }
    // The fourth value is the duration and the third the hash. The execute time is the sum over
    // the intro animations: 0.3 + 0.2 = 0.5.
    renderer.animationSettings.IntroAnimation = {{nullptr, {}, "a", 0.3f, nullptr, false},
                                                 {nullptr, {}, "b", 0.2f, nullptr, false}};
    EXPECT_FLOAT_EQ(renderer.GetExecuteTime(), 0.5f);
    EXPECT_FLOAT_EQ(renderer.GetAdditionalExecuteTime(), 0);
    EXPECT_EQ(renderer.GetIntroAnimation(1)->Hash, "b");
    EXPECT_EQ(renderer.GetIntroAnimation(2), nullptr);

    TechniqueWaveSettings wave;
    EXPECT_EQ(wave.GetAnimationHash(0), nullptr);
    wave.animationData = renderer.animationSettings.IntroAnimation;
    EXPECT_EQ(wave.GetAnimationHash(1)->Hash, "b");
    // Index 5 is past the two entries and falls back to the first, "a".
    EXPECT_EQ(wave.GetAnimationHash(5)->Hash, "a");

    ColliderProperties box;
    box.type = ColliderType::Box;
    // The offset is half the height plus 0.05: 0.6 / 2 + 0.05 = 0.35. The width of 1 plays no
    // part.
    box.boxCollider.size = {1, 0.6f};
    EXPECT_FLOAT_EQ(box.FloorOffset(), 0.35f);
    ColliderProperties circle;
    // The type is left at its default, and the radius is what counts: 0.25 + 0.05 = 0.3.
    circle.circleCollider.radius = 0.25f;
    EXPECT_FLOAT_EQ(circle.FloorOffset(), 0.3f);

    TechniqueFX dust;
    dust.offset = {0.5f, -1};
    // The stored offset has two components; the third comes out as 0.
    EXPECT_EQ(dust.Offset(), (platform::Vector3{0.5f, -1, 0}));
}

}  // namespace
