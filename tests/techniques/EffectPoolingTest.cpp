/*
 * Drives the effect pool and the effect loader in a test engine. The pool tests request effects
 * from a small database built in memory, step simulated time and check which pooled object comes
 * back, how it is placed and when it goes idle. An object can be reused only after its coolDown
 * has run out or Disable was called, so the order of requests, disables and engine steps decides
 * every expected pointer. The loader tests read the sample data from the source tree, then write
 * small broken JSON files to a temporary directory and match the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/AssetManifest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/EffectProperty.h"
#include "techniques/EffectPooling.h"
#include "techniques/EffectsLoader.h"
#include "tests/support/TestEngine.h"

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using testing_support::EngineTest;
using testing_support::SourceDataDir;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Makes one animation variant per icon, in the order given, so a sprite's name later tells which
// variant the pool chose.
EffectProperty Record(EffectType type, std::vector<const char*> icons, float coolDown = 0.5f) {
    EffectProperty record;
    record.type = type;
    record.coolDown = coolDown;
    // Both halves are exact in binary, so the summed positions can be compared with plain
    // equality: 2 + 0.5 is exactly 2.5.
    record.offset = {0.5f, 0.25f};
    record.rendererOrder = 7;
    for (const char* icon : icons) record.data.push_back({icon, "animators/cast-spark"});
    return record;
}

class EffectPoolingTest : public EngineTest {
protected:
    // The database is assigned straight to the component, with no file involved. Combat has one
    // record with one variant; Other has record 0 with one variant and record 1 with three
    // variants and a coolDown of 1 s.
    EffectPoolingTest() {
        pool = GameObject::Create("effects")->AddComponent<EffectPooling>();
        pool->effectDatabase = {
            {EffectType::Combat, {Record(EffectType::Combat, {"hit"})}},
            {EffectType::Other,
             {Record(EffectType::Other, {"a"}), Record(EffectType::Other, {"a", "b", "c"}, 1)}},
        };
    }

    // Combat has a single record with a single variant, so two hits can differ only in the pooled
    // object they get. The pool keeps the object; tests compare the pointer and never delete it.
    EffectConfiguration* Hit(Vector2 at = {}, float direction = 1) {
        return pool->RequestEffect(EffectType::Combat, 0, at, direction);
    }

    // Not owned here: the component belongs to the "effects" object.
    EffectPooling* pool = nullptr;
};

TEST_F(EffectPoolingTest, TheFirstIdleObjectIsReusedTheListGrowsAndNothingIsDestroyed) {
    EXPECT_EQ(EffectPooling::instance(), pool);
    EffectConfiguration* first = Hit();
    EffectConfiguration* second = Hit();  // the same frame: another object
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(pool->objectData.size(), 2u);
    EXPECT_TRUE(first->Enable() && first->gameObject->ActiveSelf());

    // The checks fall at 0.45 s and 0.55 s, on either side of the 0.5 s coolDown, which leaves
    // room for the length of a frame.
    engine().RunFor(0.45);
    EXPECT_TRUE(first->Enable());
    engine().RunFor(0.1);  // the record's coolDown of 0.5 s has passed
    EXPECT_FALSE(first->Enable());
    EXPECT_FALSE(second->gameObject->ActiveSelf());

    // Both idle: the first is taken again, and the switched-off objects are still alive.
    EXPECT_EQ(Hit(), first);
    // The request before this one switched the first object on again, so the second is now the
    // lowest idle one.
    EXPECT_EQ(Hit(), second);
    // With both objects busy a third has to be made, which takes the list from 2 to 3.
    EXPECT_NE(Hit(), nullptr);
    EXPECT_EQ(pool->objectData.size(), 3u);
    // An entry tests false once its object is destroyed, so this shows that going idle only
    // switches an object off.
    for (const auto& effect : pool->objectData) EXPECT_TRUE(effect);
}

TEST_F(EffectPoolingTest, TheLowestIdleObjectIsTakenWhateverOrderTheyWentIdleIn) {
    std::vector<EffectConfiguration*> made;
    // No time passes in this loop, so no coolDown ends and every call makes a new object; made[i]
    // is therefore objectData[i]. Index 66 lies beyond the first 64 entries.
    for (int i = 0; i < 70; ++i) made.push_back(Hit());  // past one word of idle marks
    for (int i : {66, 4, 1, 5}) made[static_cast<size_t>(i)]->Disable();
    GameObject::Destroy(made[1]->gameObject);  // idle, then gone: never handed out again
    // A frame passes after the destruction. At 0.02 s it is far shorter than the 0.5 s coolDown,
    // so the 66 objects not disabled above stay busy.
    engine().Tick(0.02);
    EXPECT_EQ(Hit(), made[4]);
    EXPECT_EQ(Hit(), made[5]);
    EXPECT_EQ(Hit(), made[66]);
    EXPECT_EQ(pool->objectData.size(), 70u);
    EXPECT_NE(Hit(), nullptr);
    EXPECT_EQ(pool->objectData.size(), 71u) << "none idle: the pool grows";
    // The destroyed object's slot stays in the list, empty, and is neither refilled nor erased.
    // Later objects keep their indices, and the new one went to the end as number 71.
    EXPECT_FALSE(pool->objectData[1]);
}

TEST_F(EffectPoolingTest, PositionOffsetAndFacingFollowTheDirection) {
    struct Case {
        float direction;
        float x;      // the offset's x is mirrored, and dropped for 0
        float scale;  // 0 faces left
    };
    // The request is at x 2 and the record's offset is 0.5: direction 1 gives 2.5, -1 gives 1.5
    // and 0 leaves 2. The y offset is added in every case, 1 + 0.25.
    for (const Case& c : {Case{1, 2.5f, 1}, Case{-1, 1.5f, -1}, Case{0, 2, -1}}) {
        SCOPED_TRACE(c.direction);
        EffectConfiguration* effect = Hit({2, 1}, c.direction);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform->Position(), (Vector3{c.x, 1.25f, 0}));
        EXPECT_FLOAT_EQ(effect->transform->LocalScale().x, c.scale);
        EXPECT_EQ(effect->spriteRenderer->sortingOrder, 7);
        // Makes the object idle again, so the next case reuses it and has to overwrite the
        // position and scale left by this one.
        effect->Disable();
    }
}

TEST_F(EffectPoolingTest, VariantsAreClampedToTheLastAndTimelessFormsWaitForTheirHolder) {
    // GetEffect takes variant `number` too: record 1 has three variants.
    int disabled = 0;
    // GetEffect starts no timer and takes a callback for the moment the effect is disabled. Number
    // 1 picks record 1 and also its variant at index 1, "b".
    EffectConfiguration* held =
        pool->GetEffect(EffectType::Other, 1, {}, 1, [&disabled] { ++disabled; });
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->spriteRenderer->sprite.name, "b");
    // Variant 7 is past the end of three, so the last one, index 2, is used. The held object is
    // busy, so this takes a second one.
    EXPECT_EQ(pool->RequestEffect(EffectType::Other, 1, {}, 1, 7)->spriteRenderer->sprite.name,
              "c");
    // Twice record 1's coolDown of 1 s: the timed effect ends in this span, while the held one
    // must not.
    engine().RunFor(2);
    EXPECT_TRUE(held->Enable());  // no timer
    EXPECT_EQ(disabled, 0);
    held->Disable();
    EXPECT_EQ(disabled, 1);
    EXPECT_FALSE(held->ui.animator->Enabled());

    // A later timed use of the same object does not run the old holder's callback.
    EffectConfiguration* again = pool->RequestEffect(EffectType::Other, 0, {}, 1);
    // Both objects are idle by now, so the lowest, the one held before, is taken. The callback
    // check below means something only if it is the same object.
    ASSERT_EQ(again, held);
    engine().RunFor(0.6);
    EXPECT_FALSE(again->Enable());
    EXPECT_EQ(disabled, 1);

    // A kind or a number the data lacks shows nothing.
    testing_support::LogCapture log;
    // Brick and Shield have no entry in the database, and Other has only records 0 and 1, so
    // number 2 is one past the end.
    EXPECT_EQ(pool->RequestEffect(EffectType::Brick, 0, {}, 1), nullptr);
    EXPECT_EQ(pool->RequestEffect(EffectType::Other, 2, {}, 1), nullptr);
    EXPECT_EQ(pool->RequestRandomEffect(EffectType::Shield, {}, 1), nullptr);
    EXPECT_TRUE(log.Has("no effect 2/2"));
}

// The reset is carried over to the object's next use, not done on Disable. The red tint is
// replaced by white at the next request; the blue one survives because the Combat record in
// between did not ask for a reset.
TEST_F(EffectPoolingTest, AColourResetIsDueOnTheUseAfterARecordAskedForIt) {
    EffectProperty tinting = Record(EffectType::Combat, {"hit"});
    tinting.resetColorAfterEffect = true;
    // This overload takes the record itself, so the database stays unchanged and Hit still uses
    // the plain record.
    EffectConfiguration* effect = pool->RequestEffect(tinting, {}, 1, 0);
    effect->renderer->color = platform::Color{1, 0, 0, 1};  // a holder tinted it
    effect->Disable();
    EffectConfiguration* next = Hit();
    ASSERT_EQ(next, effect);
    EXPECT_EQ(next->renderer->color, platform::Color::White());
    next->renderer->color = platform::Color{0, 0, 1, 1};
    next->Disable();
    EXPECT_EQ(Hit()->renderer->color, (platform::Color{0, 0, 1, 1}));  // that record asked nothing

    next->ChangeSortingLayer("Override");
    EXPECT_EQ(next->spriteRenderer->SortingLayerName(), "Override");
    next->ResetSortingLayer();
    EXPECT_EQ(next->spriteRenderer->SortingLayerName(), "Character");
}

TEST(EffectsLoaderTest, TheSampleRecordsLoadWithTheKindsTheGameAsksFor) {
    // The manifest comes first because the loader checks the icon names against its sprites.
    auto assets = platform::AssetManifest::Load(SourceDataDir() / "assets.json");
    ASSERT_TRUE(assets) << assets.ErrorMessage();
    auto loaded = LoadEffects(SourceDataDir() / "effects.json", &assets.Value());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    // Falls back to an empty static entry so that a missing kind is reported and the test goes on.
    // ADD_FAILURE is used because a fatal assertion cannot stand in a function that returns a
    // value.
    auto kind = [&](EffectType type) -> const EffectData& {
        for (const auto& entry : loaded->effectDatabase)
            if (entry.type == type) return entry;
        static const EffectData none;
        ADD_FAILURE() << "no kind " << static_cast<int>(type);
        return none;
    };
    // Dust, shield and floor effect by number; combat hits and explosions at random; the emblem.
    for (int number : {2, 3, 4, 5, 6}) EXPECT_NE(kind(EffectType::Other).GetData(number), nullptr);
    EXPECT_FALSE(kind(EffectType::Combat).data.empty());
    EXPECT_FALSE(kind(EffectType::Explosion).data.empty());
    ASSERT_NE(kind(EffectType::Emblem).GetData(0), nullptr);
    EXPECT_GE(kind(EffectType::Emblem).GetData(0)->data.size(), 3u);
    // Asserted before the lookups below, since at() throws for a missing key.
    ASSERT_EQ(loaded->effectDatabases.count("HumanEffects"), 1u);
    EXPECT_NE(loaded->effectDatabases.at("HumanEffects").GetEffect(2), nullptr);
    EXPECT_EQ(loaded->effectDatabases.at("HumanEffects").GetEffect(-1), nullptr);
}

TEST(EffectsLoaderTest, EachErrorNamesTheFileAndThePath) {
    TempDir dir;
    platform::AssetManifest assets;
    assets.source = "assets.json";
    // The only sprite the manifest knows; "fx/none" in a case below is therefore unknown.
    assets.sprites = {"fx/spark"};
    // A valid variant list, added where a case needs the rest of its record to be in order so that
    // only the intended field is wrong.
    const std::string variant = R"("data": [{"icon": "fx/spark"}])";
    auto file = [](const std::string& kinds, const std::string& art = "{}") {
        return R"({"effectDatabase": [)" + kinds + R"(], "effectDatabases": )" + art + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"a kind twice", file(R"({"type": 1}, {"type": 1})"),
         "effects.json: $.effectDatabase[1].type: duplicate 1, already at $.effectDatabase[0]"},
        {"a record of another kind", file(R"({"type": 2, "data": [{"type": 1, )" + variant + "}]}"),
         "$.effectDatabase[0].data[0].type: a record of kind 2 must have that type"},
        {"a record without variants", file(R"({"type": 0, "data": [{}]})"),
         "$.effectDatabase[0].data[0].data: an effect needs at least one animation variant"},
        {"a negative coolDown", file(R"({"type": 0, "data": [{"coolDown": -1, )" + variant + "}]}"),
         "$.effectDatabase[0].data[0].coolDown: must be a number of seconds, 0 or more"},
        {"a kind out of its set", file(R"({"type": 9})"),
         "$.effectDatabase[0].type: 9 is not a value of its enumeration"},
        {"an icon not in the manifest",
         file(R"({"type": 0, "data": [{"data": [{"icon": "fx/none"}]}]})"),
         "$.effectDatabase[0].data[0].data[0].icon: 'fx/none' names no sprite"},
        {"art ids twice", file("", R"({"Race": {"database": [{"id": 4}, {"id": 4}]}})"),
         "$.effectDatabases.Race.database[1].id: duplicate 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir.Path() / "effects.json", c.text);
        auto loaded = LoadEffects(dir.Path() / "effects.json", &assets);
        ASSERT_FALSE(loaded);
        // Only part of the message is matched: the first case pins the file name as well, the
        // others start at the JSON path.
        EXPECT_NE(loaded.ErrorMessage().find(c.expected), std::string::npos)
            << loaded.ErrorMessage();
    }
}

}  // namespace
