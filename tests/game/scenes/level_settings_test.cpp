// Level settings: every number a level reads is range-checked, whatever file it comes from.
#include "game/scenes/level/level_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/harness.h"

using game::LevelSettings;

namespace {
// Collects the warnings logged while it lives and ignores other kinds of message. The callback
// holds this object's address, so the object must not be copied or moved, and the destructor has
// to unsubscribe before that address goes stale.
struct Warnings {
    std::vector<std::string> lines;
    engine::SubscriptionId id;
    Warnings() {
        id = engine::Log::MessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Warning) lines.push_back(text);
            });
    }
    ~Warnings() { engine::Log::MessageReceived().Unsubscribe(id); }
};
}  // namespace

TEST(LevelSettings, AValueOutsideItsRangeIsReportedByNameAndTheDefaultIsUsed) {
    testing_support::Harness h;
    struct Case {
        const char* text;
        const char* key;
        double def, want;
        bool warned;
    };
    // The first number is 2^64 - 5, which would turn into -5 if squeezed into a signed integer.
    // The pairs around a limit show where it lies: timeTap1 refuses 4.9 and accepts 5. 1e30 still
    // fits a float and 1e300 does not, yet both must be refused.
    const std::vector<Case> cases = {
        {R"({"scoreForWin": 18446744073709551611})", "scoreForWin", 5, 5, true},  // not -5
        {R"({"scoreForWin": -5})", "scoreForWin", 5, 5, true},
        {R"({"scoreForWin": 0})", "scoreForWin", 5, 5, true},
        {R"({"scoreForWin": 7})", "scoreForWin", 5, 7, false},
        {R"({"speedScene4": 9223372036854775807})", "speedScene4", 6, 6, true},
        {R"({"otherCount": 18446744073709551611})", "otherCount", 2, 2, true},  // no range, still 32 bits
        {R"({"timeTap1": 0})", "timeTap1", 6, 6, true},                         // the symbol task never ends
        {R"({"timeTap1": -1})", "timeTap1", 6, 6, true},
        {R"({"timeTap1": 4.9})", "timeTap1", 6, 6, true},
        {R"({"timeTap1": 5})", "timeTap1", 6, 5, false},
        {R"({"timeScene6": 1e30})", "timeScene6", 20, 20, true},
        {R"({"timeScene6": 1e300})", "timeScene6", 20, 20, true},
        {R"({"timeScene6": 600})", "timeScene6", 20, 600, false},
        {R"({"temperature": 1})", "temperature", 0.1, 0.1, true},
        {R"({"followHeight": -2.5})", "followHeight", 0, -2.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LevelSettings s = LevelSettings::FromText(c.text);
        // These keys are read as integers and the rest as floats, so each goes through the
        // matching range check.
        const bool whole = std::string(c.key) == "scoreForWin" || std::string(c.key) == "speedScene4" ||
                           std::string(c.key) == "otherCount";
        // Created after the text is parsed, so only warnings from the read below are counted.
        Warnings w;
        const double got =
            whole ? s.Int(c.key, static_cast<int>(c.def)) : s.Float(c.key, static_cast<float>(c.def));
        EXPECT_FLOAT_EQ(static_cast<float>(got), static_cast<float>(c.want));
        // Must hold before lines[0] is used. It also fails if one bad value is reported twice.
        ASSERT_EQ(w.lines.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(w.lines[0].find(std::string("'") + c.key + "'"), std::string::npos) << w.lines[0];
        }
    }
}

TEST(LevelSettings, EveryNumberOfEveryShippedLevelFileHasARangeAndLiesInIt) {
    testing_support::Harness h;
    const std::string dir = engine::Resources::assetsRoot() + "/settings";
    const std::regex levelFile(R"(level[0-9]*\.json)");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // The whole name must match: "level.json" and "level3.json" do, other settings files in
        // the folder are passed over.
        if (!std::regex_match(name, levelFile)) continue;
        SCOPED_TRACE(name);
        ++files;
        // The loader takes the name without its extension, so "level3.json" is asked for as
        // "level3".
        const auto json = engine::Resources::LoadSettings(e.path().stem().string());
        ASSERT_TRUE(json && json->is_object());
        for (const auto& [key, value] : json->items()) {
            // Only numbers at the top level are checked; text, flags and nested objects are
            // skipped.
            if (!value.is_number()) continue;
            const auto range = LevelSettings::RangeOf(key);
            // A number added to a level file without a range stops the test here, before the empty
            // range is read. Both ends of a range are allowed values.
            ASSERT_TRUE(range) << key << " has no range";
            EXPECT_GE(value.get<double>(), range->first) << key;
            EXPECT_LE(value.get<double>(), range->second) << key;
        }
    }
    // Without this, a folder with no matching file would pass with nothing checked.
    EXPECT_GE(files, 1);
}
