/*
 * Checks the dash and teleport styles from two sides: the sample content must give four vocations
 * both styles, and small JSON texts must load or fail under the expected path. The second test
 * joins JSON fragments into one document per case, writes it to a temporary directory and loads
 * it. The outcome becomes one string, either "loaded" or the error message, which LoadedAsExpected
 * compares with the case.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameContent.h"
#include "fighters/DashTeleportStyles.h"
#include "fighters/FightersContent.h"
#include "game/Content.h"
#include "records/DashProperty.h"
#include "records/TeleportProperty.h"
#include "tests/support/TestEngine.h"

using testing_support::SourceDataDir;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(DashTeleportStyles, SampleSetGivesEachVocationItsStyles) {
    auto loaded = LoadGameContent(SourceDataDir());
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    const DashTeleportStyles& styles = loaded.Value()->Get<FightersContent>().dashTeleportStyles;
    // Vocation::None is left out because For answers null for it, as the end of this test checks.
    for (Vocation vocation :
         {Vocation::Human, Vocation::Warrior, Vocation::Ninja, Vocation::AlienHunter}) {
        const DashTeleportStyles::Use* use = styles.For(vocation);
        // These are asserts because the lines below dereference the pointers; a null has to end
        // the test, not crash it.
        ASSERT_NE(use, nullptr) << static_cast<int>(vocation);
        ASSERT_NE(use->dash, nullptr);
        ASSERT_NE(use->teleport, nullptr);
        EXPECT_NE(use->teleport->FadeInEffect(), nullptr);
    }
    EXPECT_TRUE(styles.For(Vocation::Human)->dash->UseReverseDirection());
    EXPECT_TRUE(styles.For(Vocation::Warrior)->dash->Grounded());
    EXPECT_EQ(styles.For(Vocation::None), nullptr);
}

TEST(DashTeleportStyles, EachErrorNamesTheFileAndThePath) {
    TempDir dir;
    const std::string dash = R"({"id": 1, "animationHash": "DA2"})";
    const std::string effect =
        R"({"id": 1, "type": 2, "data": [{"icon": "", "animation": ""}], "coolDown": 0.35})";
    const std::string teleport = R"({"id": 1, "fadeInEffect": )" + effect + "}";
    // Each argument is the inside of a JSON array without its brackets, so "" gives an empty array
    // and two entries have to be joined with ", " by the caller.
    auto file = [](const std::string& dashes, const std::string& teleports,
                   const std::string& vocations) {
        return R"({"dashProperties": [)" + dashes + R"(], "teleportProperties": [)" + teleports +
               R"(], "vocations": [)" + vocations + "]}";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // An index in an expected path counts from 0 and points at the later of two clashing entries:
    // with the dash style of id 1 listed twice, entry 1 is blamed, not entry 0.
    const Case cases[] = {
        {"the good file",
         file(dash, teleport, R"({"vocation": 1, "dashProperty": 1, "teleportProperty": 1})"),
         "loaded"},
        {"a vocation with neither", file(dash, teleport, R"({"vocation": 2})"), "loaded"},
        {"two dash styles of one id", file(dash + ", " + dash, teleport, ""),
         "$.dashProperties[1].id"},
        {"a vocation named twice",
         file(dash, teleport, R"({"vocation": 1}, {"vocation": 1, "dashProperty": 1})"),
         "$.vocations[1].vocation"},
        {"no vocation", file(dash, teleport, R"({"vocation": 0, "dashProperty": 1})"),
         "$.vocations[0].vocation: is 0, which is no vocation"},
        {"a dash style that is not there",
         file(dash, teleport, R"({"vocation": 3, "dashProperty": 7})"),
         "$.vocations[0].dashProperty: 7 names no entry of $.dashProperties"},
        {"a teleport style that is not there",
         file(dash, teleport, R"({"vocation": 3, "teleportProperty": 2})"),
         "$.vocations[0].teleportProperty: 2 names no entry of $.teleportProperties"},
        {"an effect of no variant", file(dash, R"({"id": 1, "fadeOutEffect": {"id": 2}})", ""),
         "$.teleportProperties[0].fadeOutEffect.data: has no variant"},
        {"an effect that waits below 0",
         file(dash, R"({"id": 1, "fadeInEffect": {"data": [{"icon": ""}], "coolDown": -1}})", ""),
         "$.teleportProperties[0].fadeInEffect.coolDown: is below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = dir.Path() / "dash_teleport_styles.json";
        // Every case overwrites the same file, so it must be written before each load.
        WriteFile(path, c.text);
        auto loaded = LoadDashTeleportStyles(path, nullptr);
        std::string got = loaded ? std::string("loaded") : loaded.ErrorMessage();
        EXPECT_TRUE(testing_support::LoadedAsExpected(got, path, c.expected));
    }
}

}  // namespace
