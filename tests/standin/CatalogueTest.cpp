/*
 * Loads the shipped catalogue, then makes one broken copy of its text per case and expects each
 * load to fail with a message that starts with the file's path and the place of the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestEngine.h"
#include "tools/standin/Catalogue.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

TEST(StandinCatalogue, TheSampleLoadsAndABrokenFileNamesWhatIsWrong) {
    std::string error;
    auto shipped = standin::Catalogue::Load(standin::Catalogue::ShippedFile(), &error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_GE(shipped->items.size(), 4u);
    ASSERT_NE(shipped->Item(4), nullptr);
    EXPECT_FALSE(shipped->Item(4)->price) << "the sample has an item that is not for sale";

    const std::string text = ReadFile(standin::Catalogue::ShippedFile());
    // `from` must occur in the shipped file to the letter, spaces included, so a change to the
    // sample's layout or values can break a case.
    struct Case {
        const char* name;
        std::string from, to;
        std::string expected;
    };
    // Indexes in the expected paths count from 0, unlike ids: giving item 2 the id 1 is reported
    // at items[1]. The fault may show away from the edit: moving skin 5 off character 4 is
    // reported at characters[3].default_skin.
    const Case cases[] = {
        {"an unknown key", "\"grant_coin\": 3,", "\"grant_coin\": 3, \"grantCoin\": 3,",
         "$.grantCoin: unknown key"},
        {"a string for a number", "\"grant_coin\": 3,", "\"grant_coin\": \"3\",",
         "$.grant_coin: expected an integer, found a string"},
        {"a repeated item id", "{\"id\": 2, \"name\": \"Big Bean\"",
         "{\"id\": 1, \"name\": \"Big Bean\"", "$.items[1].id: repeats an earlier one"},
        {"a price in no coin", "\"price\": [{\"coin_id\": 1, \"price\": 100}]",
         "\"price\": [{\"coin_id\": 12, \"price\": 100}]",
         "$.items[0].price[0].coin_id: not a coin (1 to 11): 12"},
        {"a first skin moved to no character", "{\"id\": 5, \"character_id\": 4",
         "{\"id\": 5, \"character_id\": 9", "$.characters[3].default_skin: names no skin"},
        {"a technique on another character's skin",
         "{\"technique_id\": 1, \"character_id\": 2, \"skin_id\": 3",
         "{\"technique_id\": 1, \"character_id\": 2, \"skin_id\": 4",
         "$.techniques[3].skin_id: names no skin of this character"},
    };
    TempDir folder;
    const auto file = folder.Path() / "catalogue.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string broken = text;
        size_t at = broken.find(c.from);
        // Stops at a stale fragment; replace() at npos would throw instead.
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, c.from.size(), c.to);
        WriteFile(file, broken);
        std::string why;
        EXPECT_FALSE(standin::Catalogue::Load(file, &why));
        // rfind from position 0 can match only at the start, so text after the expected part is
        // free to differ.
        EXPECT_EQ(why.rfind(file.string() + ": " + c.expected, 0), 0u) << why;
    }
}

}  // namespace
