/*
 * Feeds markup strings to the rich text parser and compares the resulting runs of text, colour and
 * boldness with tables written by hand. Recognised tags change the style of the text after them,
 * and anything else must come through as written. Each input is parsed both into a new vector and
 * into a reused one, and the two results must agree.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"

using namespace engine;

namespace engine {
// Lets gtest print a run readably when a comparison fails. It has to be in the namespace of
// TextRun, since gtest finds it by argument-dependent lookup.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" rgba(" << r.color.r << "," << r.color.g << "," << r.color.b << ","
        << r.color.a << ")" << (r.bold ? " bold" : "") << (r.hasColor ? " tagged" : "") << "}";
}
}  // namespace engine

namespace {

const glm::vec4 kBase{0.5f, 0.5f, 0.5f, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kTeal{0, 128 / 255.0f, 128 / 255.0f, 1};

TEST(RichText, ParsesTheSubsetAndShowsEverythingElseAsWritten) {
    struct Case {
        const char* input;
        std::vector<TextRun> runs;
    };
    // The last field tells whether a colour tag set the colour, so a run in the base colour has it
    // false. Two extra hex digits are alpha: 80 is 128 / 255.
    const Case cases[] = {
        {"plain", {{"plain", kBase, false, false}}},
        {"", {}},
        {"<color=#FF0000>hot</color> cold", {{"hot", kRed, false, true}, {" cold", kBase, false, false}}},
        {"<color=#FF000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}, false, true}}},
        {"<color=teal><b>Log</b></color> : x", {{"Log", kTeal, true, true}, {" : x", kBase, false, false}}},
        {"<COLOR=Red>a</color>", {{"a", kRed, false, true}}},
        {"<color=\"#ff0000\">q</color>", {{"q", kRed, false, true}}},
        {"<b>a<color=red>b</color>c</b>",
         {{"a", kBase, true, false}, {"b", kRed, true, true}, {"c", kBase, true, false}}},
        {"<color=red>a<color=#00FF00>b</color>c</color>",
         {{"a", kRed, false, true}, {"b", {0, 1, 0, 1}, false, true}, {"c", kRed, false, true}}},
        {"<b>open to the end", {{"open to the end", kBase, true, false}}},
        {"a</b> b</color>", {{"a</b> b</color>", kBase, false, false}}},                    // nothing open
        {"<color=nocolor>x</color>", {{"<color=nocolor>x</color>", kBase, false, false}}},  // bad value
        {"<color=#12345>x", {{"<color=#12345>x", kBase, false, false}}},
        {"<color=#GG0000>x", {{"<color=#GG0000>x", kBase, false, false}}},
        {"<i>x</i> 1 < 2", {{"<i>x</i> 1 < 2", kBase, false, false}}},
        {"<b></b><b>x", {{"x", kBase, true, false}}},
        {"<color=red", {{"<color=red", kBase, false, false}}},
        {"Привет <b>мир</b>", {{"Привет ", kBase, false, false}, {"мир", kBase, true, false}}},
    };
    // Parsed into the runs of the case before, as a label parsed again each frame is.
    std::vector<TextRun> reused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ParseRichText(c.input, kBase), c.runs);
        // The vector still holds the previous case's runs, so the parser must replace them; the
        // empty input has to leave it empty.
        ParseRichText(c.input, kBase, false, reused);
        EXPECT_EQ(reused, c.runs);
    }
}

TEST(RichText, BaseBoldAppliesEverywhereAndStripKeepsTheShownText) {
    const auto runs = ParseRichText("a<b>b</b>", kBase, true);
    ASSERT_EQ(runs.size(), 1u);  // same style everywhere: merged
    EXPECT_TRUE(runs[0].bold);
    // Only tags that took effect are removed: the lone less-than sign and the closing tag with
    // nothing open stay.
    EXPECT_EQ(StripRichText("<color=green><b>Ok</b></color> 1<2 </b>"), "Ok 1<2 </b>");
    EXPECT_EQ(PlainTextRuns("<b>x</b>", kBase)[0].text, "<b>x</b>");
}

}  // namespace
