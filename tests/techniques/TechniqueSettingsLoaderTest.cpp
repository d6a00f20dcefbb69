/*
 * Runs the technique settings loader on the sample data and on small JSON texts written to a
 * temporary folder. The first test follows links from catalogue entries through their steps to
 * settings records and samples values of each kind. The second feeds one faulty text after another
 * and looks for the file, JSON path and reason in the error. The texts are put together from a
 * valid base, which is loaded at the end to show that the base itself is accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/AssetManifest.h"
#include "records/HitEnums.h"
#include "records/TechniqueEnums.h"
#include "records/TechniqueSettings.h"
#include "techniques/TechniqueSettingsLoader.h"
#include "tests/support/TestEngine.h"

using testing_support::SourceDataDir;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(TechniqueSettingsLoaderTest, SampleDatabaseResolvesStepsToItsRecords) {
    auto assets = platform::AssetManifest::Load(SourceDataDir() / "assets.json");
    // The manifest has to load first: the loader checks clip names against it, and its value may
    // not be read after a failure.
    ASSERT_TRUE(assets) << assets.ErrorMessage();
    auto loaded =
        LoadTechniqueSettings(SourceDataDir() / "technique_settings.json", &assets.Value());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    // The result maps a database name to its database, the name being the top-level key of the
    // JSON.
    ASSERT_EQ(loaded->count("HumanTechniques"), 1u);
    const TechniqueSettingsDatabase& db = *loaded->at("HumanTechniques");

    // Every step's record is the one of the reference list, so replays find what casts use.
    for (const auto& technique : db.TechniqueDatabase()) {
        ASSERT_FALSE(technique.Data.empty()) << technique.name;
        // Compares pointers, not contents: a step that held an equal copy of its record would
        // fail.
        for (const auto& step : technique.Data)
            EXPECT_EQ(step.Settings, db.GetTechnique(step.Settings->id));
    }
    // Looked up by catalogue id, whereas GetTechnique takes the id of a settings record. The two
    // kinds of id are separate and have to agree only for chargeable techniques.
    auto single = db.GetTechniqueProperty(1);
    ASSERT_NE(single, nullptr);
    const TechniqueSettings& ball = *single->Data[0].Settings;
    EXPECT_EQ(ball.InstantiateSettings().PrefabType(), TechniqueType::EnergyBall);
    EXPECT_TRUE(ball.FinishSettings().FinishTechniqueByRPC());
    EXPECT_FALSE(ball.CallbackSettings().Enabled);
    EXPECT_EQ(ball.Renderer().animationSettings.IntroAnimation.size(), 1u);
    EXPECT_FLOAT_EQ(ball.Communs().RaycastDistance(), 2)
        << "a key the file leaves out keeps its default";
    // The damage property is optional, so its presence is required before it is read.
    ASSERT_TRUE(ball.ColliderSettings().onCollider.damageProperty);
    EXPECT_EQ(ball.ColliderSettings().onCollider.damageProperty->DamageSettings.ForceMode(),
              ForceMode::Impulse);

    const TechniqueSettings& multiple = *db.GetTechniqueProperty(2)->Data[0].Settings;
    EXPECT_TRUE(multiple.MultipleSettings().enabled);
    EXPECT_EQ(multiple.MultipleSettings().data.size(), 3u);
    EXPECT_TRUE(multiple.Communs().SaveInstance());
    EXPECT_EQ(multiple.CallbackSettings().OnTechniqueCollider,
              OnFinishTechniqueEvent::OnFinishLastInstance);
    EXPECT_EQ(multiple.Attributes().DamageType(), TechniqueDamageType::SmallBall);

    const TechniqueSettings& wave = *db.GetTechniqueProperty(3)->Data[0].Settings;
    EXPECT_EQ(wave.WaveSettings().count, 3);
    EXPECT_TRUE(wave.WaveSettings().internalSettings.ForceMirror &&
                wave.WaveSettings().internalSettings.InterLayer);

    const auto* beam = db.GetTechniqueProperty(4);
    ASSERT_EQ(beam->Data.size(), 2u) << "steps in cast order";
    EXPECT_EQ(beam->Data[0].Settings->InstantiateSettings().PrefabType(), TechniqueType::Blast);
    EXPECT_TRUE(beam->Data[0].Settings->FlySettings().forceUserFly);
    EXPECT_EQ(
        beam->Data[0].Settings->Renderer().propertyData[0].artConfig.blastRenderer.material.size(),
        2u);

    const auto* charged = db.GetTechniqueProperty(5);
    ASSERT_NE(charged, nullptr);
    EXPECT_TRUE(charged->Data[0].Settings->Options().ChargeTechnique);
    EXPECT_GT(charged->Data[0].Settings->Options().MinMP, 0);
    // Chargeable settings must carry the catalogue id of their technique; the second test has a
    // row that breaks this rule with 10 against 1.
    EXPECT_EQ(charged->Data[0].Settings->Id(), charged->Id);
}

TEST(TechniqueSettingsLoaderTest, EachErrorNamesTheFileAndThePath) {
    TempDir dir;
    platform::AssetManifest assets;
    // This name turns up in the message about an unknown clip, so it has to match the text
    // expected there.
    assets.source = "assets.json";
    // The only clip that exists for these cases. The clip row names it once correctly and names
    // another clip once, so just the second is reported.
    assets.audioClips = {"fx/ok"};
    // The least a record needs to be accepted: a launch direction, taken from the player here, and
    // one shot property whose circle has a radius above 0. Rows that test one of these parts write
    // their record out in full instead.
    const std::string property =
        R"("instantiateSettings": {"usePlayerDirection": true}, )"
        R"("techniqueRenderer": {"propertyData": [{"collider": {"circleCollider": {"radius": 0.2}}}]})";
    // The extra text goes in right after the base fields, so it has to begin with a comma.
    auto settings = [&](int id, const std::string& extra = "") {
        return "{\"id\": " + std::to_string(id) + ", " + property + extra + "}";
    };
    // Wraps the lists of steps and records in a database called Race, which is why every expected
    // path starts with $.Race.
    auto database = [](const std::string& steps, const std::string& records) {
        return R"({"Race": {"techniqueDatabase": [)" + steps +
               R"(], "techniqueDatabaseReference": [)" + records + "]}}";
    };
    // Catalogue id 1 with one step that uses settings 10. Most rows pair it with a record of id
    // 10, so the link is valid and the fault lies elsewhere.
    const std::string step1 = R"({"name": "a", "Id": 1, "Data": [{"Settings": 10}]})";
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Expected texts may be just part of the message. Indexes in the paths count from 0: records
    // 10, 11 and 10 give a duplicate at [2] that refers back to [0]. Some rows hold more than one
    // fault and so depend on the order of the checks. The record with a text for mp also lacks a
    // shot property, yet the type error is expected; the clip row has no circle radius, yet the
    // clip is what it expects to see named.
    const Case cases[] = {
        {"does not parse", R"({"Race": {)", "technique_settings.json: not valid JSON at line 1"},
        {"wrong type", database(step1, R"({"id": 10, "mp": "two"})"),
         "technique_settings.json: $.Race.techniqueDatabaseReference[0].mp: expected a number, "
         "found a string"},
        {"wrong type deep in the tree",
         database(step1, settings(10, R"(, "waveSettings": {"internalSettings": {"Shuffle": 1}})")),
         "$.Race.techniqueDatabaseReference[0].waveSettings.internalSettings.Shuffle: expected a "
         "boolean"},
        {"enumeration value out of its set",
         database(step1, R"({"id": 10, "instantiateSettings": {"prefabType": 7}})"),
         "$.Race.techniqueDatabaseReference[0].instantiateSettings.prefabType: 7 is not a value of "
         "its enumeration"},
        {"duplicate settings id",
         database(step1, settings(10) + "," + settings(11) + "," + settings(10)),
         "technique_settings.json: $.Race.techniqueDatabaseReference[2].id: duplicate 10, already "
         "at "
         "$.Race.techniqueDatabaseReference[0]"},
        {"duplicate catalogue id", database(step1 + "," + step1, settings(10)),
         "$.Race.techniqueDatabase[1].Id: duplicate 1"},
        {"step names no settings record",
         database(R"({"Id": 1, "Data": [{"Settings": 10}, {"Settings": 12}]})", settings(10)),
         "technique_settings.json: $.Race.techniqueDatabase[0].Data[1].Settings: 12 names no "
         "settings record of "
         "$.Race.techniqueDatabaseReference"},
        {"step without settings",
         database(R"({"Id": 1, "Data": [{"FlipPlayer": true}]})", settings(10)),
         "$.Race.techniqueDatabase[0].Data[0].Settings: a step needs the id of its settings "
         "record"},
        {"renderer without a shot property", database(step1, R"({"id": 10})"),
         "$.Race.techniqueDatabaseReference[0].techniqueRenderer.propertyData: a step needs at "
         "least one shot property"},
        {"chargeable settings with another id",
         database(step1, settings(10, R"(, "techniqueOptions": {"ChargeTechnique": true})")),
         "$.Race.techniqueDatabase[0].Data[0].Settings: chargeable settings 10 must have the "
         "technique's catalogue id 1"},
        {"wave frames without animations",
         database(
             step1,
             settings(10, R"(, "waveSettings": {"enabled": true, "overrideAnimation": true})")),
         "$.Race.techniqueDatabaseReference[0].waveSettings.animationData: a wave with "
         "overrideAnimation needs"},
        {"circle without a radius",
         database(step1, R"({"id": 10, "techniqueRenderer": {"propertyData": [{}]}})"),
         "$.Race.techniqueDatabaseReference[0].techniqueRenderer.propertyData[0].collider."
         "circleCollider.radius: must be above 0"},
        {"flat box",
         database(
             step1,
             R"({"id": 10, "techniqueRenderer": {"propertyData": [{"collider": {"type": 1, "boxCollider": {"size": {"x": 1, "y": 0}}}}]}})"),
         "propertyData[0].collider.boxCollider.size: both sides must be above 0"},
        {"single launch without its direction",
         database(
             step1,
             R"({"id": 10, "instantiateSettings": {"targetDirection": 0}, "techniqueRenderer": {"propertyData": [{"collider": {"circleCollider": {"radius": 0.2}}}]}})"),
         "technique_settings.json: $.Race.techniqueDatabaseReference[0].instantiateSettings."
         "targetDirection: a launch direction is 1 or -1"},
        {"dynamic box without its size",
         database(
             step1,
             R"({"id": 10, "techniqueRenderer": {"propertyData": [{"collider": {"dynamic": true}}]}})"),
         "propertyData[0].collider.boxCollider.size: both sides must be above 0"},
        {"multiple shot without its direction",
         database(
             step1,
             settings(
                 10,
                 R"(, "multipleSettings": {"enabled": true, "data": [{"overrideDirection": 1}, {}]})")),
         "$.Race.techniqueDatabaseReference[0].multipleSettings.data[1].overrideDirection: a "
         "shot's "
         "direction is 1 or -1"},
        {"floor dust every frame",
         database(step1, settings(10, R"(, "floorEffect": {"enabled": true, "frequency": 0})")),
         "$.Race.techniqueDatabaseReference[0].floorEffect.frequency: must be above 0"},
        {"negative delayed start",
         database(step1, settings(10, R"(, "initializeSettings": {"afterTime": -1})")),
         "initializeSettings.afterTime: must be 0 or more"},
        {"clip not in the manifest",
         database(
             step1,
             R"({"id": 10, "techniqueRenderer": {"propertyData": [{"soundEffect": "fx/ok"}, {"explosionSound": "fx/boom"}]}})"),
         "$.Race.techniqueDatabaseReference[0].techniqueRenderer.propertyData[1].explosionSound: "
         "'fx/boom' names no "
         "audio clip of assets.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, because the expected messages contain its name.
        auto file = dir.Path() / "technique_settings.json";
        WriteFile(file, c.text);
        auto loaded = LoadTechniqueSettings(file, &assets);
        ASSERT_FALSE(loaded);
        // A search for part of the text; on failure the whole message is printed, which shows what
        // was reported instead.
        EXPECT_NE(loaded.ErrorMessage().find(c.expected), std::string::npos)
            << loaded.ErrorMessage();
    }

    // The same builders with a harmless addition must load, so the failures above come from what
    // each row changed. The value 2.5 also shows that mp keeps its fraction.
    WriteFile(dir.Path() / "technique_settings.json",
              database(step1, settings(10, R"(, "mp": 2.5)")));
    auto loaded = LoadTechniqueSettings(dir.Path() / "technique_settings.json", &assets);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    EXPECT_FLOAT_EQ(loaded->at("Race")->GetTechnique(10)->MP(), 2.5f);
}

}  // namespace
