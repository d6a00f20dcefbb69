/*
 * Checks how marked-up text becomes styled runs and how those runs are laid out in lines. Parse
 * splits the text at the tags it knows, Escape and Strip let foreign text pass through without
 * being read as markup, and Layout breaks the runs to a given width. Describe flattens runs into
 * one string, so a table row can state a whole result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

using namespace platform;

namespace {

// Gives [text|r,g,b,a|size], with |b and |i added for bold and italic. Two decimals absorb the
// rounding of colours that come from bytes.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs) {
        char colour[32];
        std::snprintf(colour, sizeof colour, "%.2f,%.2f,%.2f,%.2f", run.color.r, run.color.g,
                      run.color.b, run.color.a);
        out += "[" + run.text + "|" + colour + "|" + std::to_string(static_cast<int>(run.size)) +
               (run.bold ? "|b" : "") + (run.italic ? "|i" : "") + "]";
    }
    return out;
}

TEST(RichTextTest, TagsStyleRunsAndUnknownOrUnmatchedTagsShowAsWritten) {
    struct Case {
        const char* text;
        const char* runs;
    };
    // In #FFD11B, D1 is 209 / 255 = 0.82 and 1B is 27 / 255 = 0.11. The short form #0F08 doubles
    // its digits, so the alpha 88 is 136 / 255 = 0.53.
    const Case cases[] = {
        {"Kill <color=#FFD11B>3</color>",
         "[Kill |1.00,1.00,1.00,1.00|10][3|1.00,0.82,0.11,1.00|10]"},
        {"<color=red>a<size=20>b</size></color>c",
         "[a|1.00,0.00,0.00,1.00|10][b|1.00,0.00,0.00,1.00|20][c|1.00,1.00,1.00,1.00|10]"},
        {"<color=#0F08>x</color>", "[x|0.00,1.00,0.00,0.53|10]"},
        {"<b>bold <i>both</i></b>",
         "[bold |1.00,1.00,1.00,1.00|10|b][both|1.00,1.00,1.00,1.00|10|b|i]"},
        {"<color=nocolour>x</color>", "[<color=nocolour>x</color>|1.00,1.00,1.00,1.00|10]"},
        {"a</color>b<u>c", "[a</color>b<u>c|1.00,1.00,1.00,1.00|10]"},
        {"<size=abc>x", "[<size=abc>x|1.00,1.00,1.00,1.00|10]"},
        {"1 < 2 > 0", "[1 < 2 > 0|1.00,1.00,1.00,1.00|10]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(RichText::Parse(c.text, Color::White(), 10)), c.runs) << c.text;
}

TEST(RichTextTest, EscapedTextFromOthersShowsExactlyAsWritten) {
    // Holds an entity as well as tags: if Escape left the & alone, Strip would turn &lt; into <
    // and the text would change.
    const std::string hostile = "<color=red>Admin</color> &lt; <size=90>big";
    std::string shown = RichText::Strip(RichText::Escape(hostile));
    EXPECT_EQ(shown, hostile);
    // One run, in the label's own style.
    auto runs = RichText::Parse("<color=yellow>" + RichText::Escape(hostile) + "</color>",
                                Color::White(), 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, hostile);
    EXPECT_EQ(RichText::Strip("a &amp; b"), "a & b");
}

TEST(RichTextTest, LayoutBreaksAtLineBreaksAndBetweenWordsWithADeterministicMeasure) {
    auto runs = RichText::Parse("one two three\nfour", Color::White(), 10);
    auto unwrapped = RichText::Layout(runs, 0, 10);
    ASSERT_EQ(unwrapped.size(), 2u);
    // A character measures half its size, so 13 characters at size 10 are 65 wide, and a line is
    // 1.2 times its size high. The width 0 in the call above means no wrapping.
    EXPECT_FLOAT_EQ(unwrapped[0].width, 13 * 5);
    EXPECT_FLOAT_EQ(unwrapped[0].height, 12);

    // 40 units hold eight characters: "one two " then "three" then "four".
    auto wrapped = RichText::Layout(runs, 40, 10);
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_EQ(wrapped[0].runs[0].text, "one two ");
    // Seven characters of 5: the trailing space stays in the run but does not count towards the
    // width.
    EXPECT_FLOAT_EQ(wrapped[0].width, 35);
    EXPECT_EQ(wrapped[1].runs[0].text, "three");

    // A word longer than the width breaks between characters; a larger size makes a taller line.
    auto longWord = RichText::Layout(
        RichText::Parse("abcdefghij<size=20>k</size>", Color::White(), 10), 25, 10);
    // 25 units hold five characters of size 10, giving "abcde" and "fghij". The k is 10 wide at
    // size 20, so it needs a third line, 1.2 * 20 = 24 high.
    ASSERT_EQ(longWord.size(), 3u);
    EXPECT_EQ(longWord[0].runs[0].text, "abcde");
    EXPECT_FLOAT_EQ(longWord[2].height, 24);
    EXPECT_TRUE(RichText::Layout({}, 100, 10).empty());
}

}  // namespace
