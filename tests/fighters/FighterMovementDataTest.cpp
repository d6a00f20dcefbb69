/*
 * Checks that the sample content gives a movement template and numbers for each race, and that a
 * faulty movement file is refused with the path of the faulty value. For the second part a set of
 * lambdas builds JSON from the inside out: probes go into a jump block, that into a template, and
 * the template into a file beside the characters. Each starts from members that load and takes
 * changes by key, so a case spells out little more than its fault. Every text is then written,
 * loaded and compared as one string.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/CharacterAttribute.h"
#include "core/CoreContent.h"
#include "core/GameContent.h"
#include "fighters/FighterMovementLoader.h"
#include "fighters/FightersContent.h"
#include "game/Content.h"
#include "tests/support/TestEngine.h"

using testing_support::SourceDataDir;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(FighterMovementData, SampleSetGivesTheTemplateAndEveryCharacter) {
    auto loaded = LoadGameContent(SourceDataDir());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const FighterMovement& movement = loaded.Value()->Get<FightersContent>().fighterMovement;
    const ControllerJumpSettings& jump = movement.localTemplate.controllerJump;
    // The mask holds one bit per layer, and 1 is the lowest bit alone.
    EXPECT_EQ(jump.groundRaycast.mask, 1u);  // "Default"
    EXPECT_GT(jump.wallCheckDistance, 0);
    EXPECT_EQ(jump.jumpAnimation, "J");
    EXPECT_GT(movement.localTemplate.controllerStamina.restaureFrequency, 0);
    // Every race of the sample set has its movement numbers.
    for (const auto& [race, attributes] : loaded.Value()->Get<CoreContent>().characterAttributes) {
        // An assert, because the lookup by the same race below would throw if the entry were
        // missing.
        ASSERT_TRUE(movement.characters.count(race)) << race;
        EXPECT_FALSE(movement.characters.at(race).jumpData.empty()) << race;
    }
    // One number per jump, so this fighter has two, the second weaker than the first. The values
    // come from the sample data and have to change with it.
    EXPECT_EQ(movement.characters.at("HumanAttributes").jumpData, (std::vector<float>{8, 6}));
}

TEST(FighterMovementData, EachErrorNamesTheFileAndThePath) {
    TempDir dir;
    // The loader checks character names against these races. Only Human is listed, which is why
    // the Elf case is refused.
    std::map<std::string, CharacterAttribute> races{{"Human", {}}};
    using Members = std::map<std::string, std::string>;
    // An object of these members, each given as its JSON text.
    auto object = [](const Members& members) {
        // Values go in as they are, so a JSON string must bring its own quotes. Text longer than
        // the opening brace means that a member is already there and a comma is needed; no members
        // at all give "{}".
        std::string text = "{";
        for (const auto& [key, value] : members)
            text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + value;
        return text + "}";
    };
    // One valid probe stands in for all of them, so that a case can spoil a single probe and leave
    // the others good.
    const std::string probe = R"({"raycastRadius": 0.1, "raycastLayer": ["Default"]})";
    auto jumpWith = [&](const Members& changes) {
        Members jump{{"groundRaycast", probe}, {"groundEffectRaycast", probe},
                     {"wallRaycast", probe},   {"groundSettings", probe},
                     {"jumpSettings", probe},  {"wallCheckDistance", "0.3"}};
        // A change replaces the member of that key or adds it when the base has none, as with
        // jumpAnimation. The good file leaves that member out and still loads, so it is an empty
        // text that is refused, not a missing one.
        for (const auto& [key, value] : changes) jump[key] = value;
        return object(jump);
    };
    auto templateWith = [&](const std::string& jump, const Members& changes) {
        // The blocks for flight, dash, teleport and hazards are absent here and the good file
        // still loads; a case adds such a block only to give it a bad value.
        Members members{{"wallRaycast", probe},
                        {"controllerJump", jump},
                        {"controllerStamina", R"({"restaureFrequency": 0.5})"},
                        {"controllerST", R"({"restaureFrequency": 0.1})"}};
        for (const auto& [key, value] : changes) members[key] = value;
        return object(members);
    };
    // Eight factors in type order, so index i holds type i + 1. Most leave out their value, which
    // the loader accepts.
    const std::string factors =
        R"([{"Type": 1}, {"Type": 2}, {"Type": 3}, {"Type": 4}, {"Type": 5, "value": 3}, )"
        R"({"Type": 6}, {"Type": 7}, {"Type": 8}])";
    // Both arguments are whole JSON objects, braces included; "{}" for the characters is a file
    // with none.
    auto file = [&](const std::string& localTemplate, const std::string& characters) {
        return object({{"localTemplate", localTemplate}, {"characters", characters}});
    };
    // The cases with a bad character use this template, so that the character is the only thing
    // left to refuse.
    const std::string good = templateWith(jumpWith({}), {});
    const std::string human =
        R"({"Human": {"attributeData": )" + factors + R"(, "jumpData": [8]}})";

    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Template faults come first, with no characters, then character faults on the good template.
    // Indexes in the paths count from 0 while types count from 1: in the out-of-order case type 5
    // sits at index 3, where type 4 belongs. The last case also lacks its factors, yet the text in
    // jumpData is what gets reported, so a wrong JSON type is met before the missing factors are.
    const Case cases[] = {
        {"the good file", file(good, human), "loaded"},
        {"unknown layer",
         file(templateWith(jumpWith({{"groundRaycast",
                                      R"({"raycastRadius": 0.1, "raycastLayer": ["Floor"]})"}}),
                           {}),
              "{}"),
         "$.localTemplate.controllerJump.groundRaycast.raycastLayer[0]: 'Floor' names no layer"},
        {"probe without layers",
         file(templateWith(jumpWith({{"jumpSettings", R"({"raycastRadius": 0.1})"}}), {}), "{}"),
         "$.localTemplate.controllerJump.jumpSettings.raycastLayer: names no layer"},
        {"ground probe of no size",
         file(templateWith(jumpWith({{"groundRaycast", R"({"raycastLayer": ["Default"]})"}}), {}),
              "{}"),
         "$.localTemplate.controllerJump.groundRaycast.raycastRadius: is 0, must be above 0"},
        {"wall probe of no length",
         file(templateWith(jumpWith({{"wallCheckDistance", "-1"}}), {}), "{}"),
         "$.localTemplate.controllerJump.wallCheckDistance: is -1, must be above 0"},
        {"no jump animation", file(templateWith(jumpWith({{"jumpAnimation", R"("")"}}), {}), "{}"),
         "$.localTemplate.controllerJump.jumpAnimation: is empty"},
        {"gauge that never restores",
         file(templateWith(jumpWith({}), {{"controllerStamina", R"({"restaureFrequency": 0})"}}),
              "{}"),
         "$.localTemplate.controllerStamina.restaureFrequency: is 0, must be above 0"},
        {"no flight animation",
         file(templateWith(jumpWith({}), {{"controllerFly", R"({"FlyOnMovementAnimation": ""})"}}),
              "{}"),
         "$.localTemplate.controllerFly.FlyOnMovementAnimation: is empty"},
        {"hazard reaction without its animation",
         file(templateWith(jumpWith({}), {{"controllerCollider",
                                           R"({"damageProperty": {"AnimationHash": ""}})"}}),
              "{}"),
         "$.localTemplate.controllerCollider.damageProperty.AnimationHash: is empty"},
        {"hazard reaction of negative length",
         file(templateWith(jumpWith({}),
                           {{"controllerCollider",
                             R"({"damageProperty": {"DamageSettings": {"cooldown": -1}}})"}}),
              "{}"),
         "$.localTemplate.controllerCollider.damageProperty.DamageSettings.cooldown: is below 0"},
        {"teleport probes of no layer",
         file(templateWith(jumpWith({}), {{"controllerTeleport", R"({"teleportMask": ["Sky"]})"}}),
              "{}"),
         "$.localTemplate.controllerTeleport.teleportMask[0]: 'Sky' names no layer"},
        {"teleport of no reach",
         file(templateWith(jumpWith({}), {{"controllerTeleport", R"({"raycastDistance": 0})"}}),
              "{}"),
         "$.localTemplate.controllerTeleport.raycastDistance: is 0, must be above 0"},
        {"dash lock that never ends",
         file(templateWith(jumpWith({}), {{"controllerDash", R"({"cooldown": {"frequency": 0}})"}}),
              "{}"),
         "$.localTemplate.controllerDash.cooldown.frequency: is 0, must be above 0"},
        {"character of no race", file(good, R"({"Elf": {}})"),
         "$.characters.Elf: names no race of character_attributes.json"},
        {"factors short of a type",
         file(good, R"({"Human": {"attributeData": [{"Type": 1}], "jumpData": [8]}})"),
         "$.characters.Human.attributeData: has 1 entries, needs 8"},
        {"factors out of type order",
         file(good,
              R"({"Human": {"attributeData": [{"Type": 1}, {"Type": 2}, {"Type": 3}, {"Type": 5}, )"
              R"({"Type": 4}, {"Type": 6}, {"Type": 7}, {"Type": 8}], "jumpData": [8]}})"),
         "$.characters.Human.attributeData[3].Type: is 5, position 3 holds type 4"},
        {"negative factor",
         file(good, R"({"Human": {"attributeData": [{"Type": 1, "value": -2}, {"Type": 2}, )"
                    R"({"Type": 3}, {"Type": 4}, {"Type": 5}, {"Type": 6}, {"Type": 7}, )"
                    R"({"Type": 8}], "jumpData": [8]}})"),
         "$.characters.Human.attributeData[0].value: is below 0"},
        {"no jump",
         file(good, R"({"Human": {"attributeData": )" + factors + R"(, "jumpData": []}})"),
         "$.characters.Human.jumpData: is empty, a fighter needs one jump"},
        {"jump without speed",
         file(good, R"({"Human": {"attributeData": )" + factors + R"(, "jumpData": [8, 0]}})"),
         "$.characters.Human.jumpData[1]: is 0, must be above 0"},
        {"wrong type", file(good, R"({"Human": {"jumpData": ["high"]}})"),
         "$.characters.Human.jumpData[0]: expected a number"},
    };
    for (const Case& c : cases) {
        // All cases share the one check below, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.what);
        auto path = dir.Path() / "fighter_movement.json";
        WriteFile(path, c.text);
        auto loaded = LoadFighterMovement(path, races);
        // The error message is read only after a failed load; a good one is reduced to the word
        // the first case expects.
        std::string got = loaded ? std::string("loaded") : loaded.ErrorMessage();
        EXPECT_TRUE(testing_support::LoadedAsExpected(got, path, c.expected));
    }
}

}  // namespace
