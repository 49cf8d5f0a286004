/*
 * Checks how the configured log level filters CDebug's messages, its debug lines and what the
 * engine log prints to stderr. The level comes from the "CDebug_config" text and is read once per
 * run, so tests with several cases reset the engine before setting each config. A listener on the
 * engine log stores what gets through, and the tests compare its types and text. Editor mode
 * overrides the level for messages, while debug lines also need a windowed run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/debug_lines.h"
#include "game/diagnostics/c_debug.h"
#include "game/diagnostics/debug_data.h"
#include "tests/support/harness.h"

using namespace engine;
using game::CDebug;
using game::LogLevel;
using testing_support::Harness;

namespace {
struct Line {
    std::string text;
    LogType type;
};

// A blank engine with the log captured and "CDebug_config" set (or left out).
class DebugLog : public ::testing::Test {
protected:
    void SetUp() override {
        // Subscribed once per test. The tests go on capturing after Engine::ResetForTests, so they
        // rely on the subscription outliving that reset.
        Log::MessageReceived().Subscribe([this](const std::string& text, const std::string&, LogType type) {
            lines.push_back({text, type});
        });
    }
    // NoConfig points the assets root at an empty folder; left there, later tests could not load
    // shipped assets.
    void TearDown() override { Resources::SetAssetsRoot(savedRoot); }

    static void Config(const std::string& text) { Resources::RegisterText("CDebug_config", text); }
    // No resource anywhere: an empty assets folder.
    void NoConfig() { Resources::SetAssetsRoot(testing_support::MakeTempDir("no-assets")); }
    // One line per severity, from lowest to highest, so the list from Types shows directly which
    // ones passed and in what order.
    void WriteAll() {
        CDebug::Log("P", "info");
        CDebug::LogWarning("P", "warn");
        CDebug::LogError("P", "err");
    }
    std::vector<LogType> Types() const {
        std::vector<LogType> out;
        for (auto& l : lines) out.push_back(l.type);
        return out;
    }

    // Members are built in this order, so the harness is set up before savedRoot records the
    // assets folder.
    Harness h;
    std::string savedRoot = Resources::assetsRoot();
    std::vector<Line> lines;
};
}  // namespace

TEST_F(DebugLog, LevelDecidesWhichSeveritiesPassAndTheEditorPassesAll) {
    struct Case {
        const char* config;
        bool editor;
        std::vector<LogType> expected;
    };
    // Level 3 passes everything, and each step down drops the lowest severity left, until 0 passes
    // nothing. The two editor cases show that the level is then ignored.
    const std::vector<Case> cases = {
        {R"({"LogLevel": 3})", false, {LogType::Log, LogType::Warning, LogType::Error}},
        {R"({"LogLevel": 2})", false, {LogType::Warning, LogType::Error}},
        {R"({"LogLevel": 1})", false, {LogType::Error}},
        {R"({"LogLevel": 0})", false, {}},
        {R"({"LogLevel": 0})", true, {LogType::Log, LogType::Warning, LogType::Error}},
        {R"({"LogLevel": 1})", true, {LogType::Log, LogType::Warning, LogType::Error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.editor ? " editor" : " player"));
        Engine::ResetForTests();  // the level is read once per run
        lines.clear();
        Config(c.config);
        Application::SetEditor(c.editor);
        WriteAll();
        // Compares the whole list, so an extra, missing or reordered line fails as well.
        EXPECT_EQ(Types(), c.expected);
    }
}

TEST_F(DebugLog, LineIsTheFormatFilledWithTheBracketedPrefix) {
    Config(R"({"LogLevel": 3})");
    CDebug::Log("PlayerPrefsHelper", "x");
    CDebug::LogWarning("", 42);
    // Placeholders inside the prefix or the message must stay as they are. Filling the format one
    // placeholder at a time would replace the {1} brought in by the prefix with the message.
    CDebug::LogError("A{1}", "left {0} as is");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "<color=teal><b>[PlayerPrefsHelper]</b></color> : x");
    EXPECT_EQ(lines[1].text, "<color=teal><b>[]</b></color> : 42");
    EXPECT_EQ(lines[2].text, "<color=teal><b>[A{1}]</b></color> : left {0} as is");
    EXPECT_EQ(CDebug::prefixFormatting()("Saver"), "[Saver]");
}

TEST_F(DebugLog, AnyValueIsWrittenThroughItsText) {
    Config(R"({"LogLevel": 3})");
    // A null C string has to be written as empty text; handing it to std::string directly would be
    // undefined.
    const char* none = nullptr;
    CDebug::Log("v", 1.5f);
    CDebug::Log("v", true);
    CDebug::Log("v", none);
    CDebug::Log("v", std::string("s"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "<color=teal><b>[v]</b></color> : 1.5");
    EXPECT_EQ(lines[1].text, "<color=teal><b>[v]</b></color> : true");
    EXPECT_EQ(lines[2].text, "<color=teal><b>[v]</b></color> : ");
    EXPECT_EQ(lines[3].text, "<color=teal><b>[v]</b></color> : s");
}

TEST_F(DebugLog, MissingConfigReportsOnceThenSilencesThePlayerBuild) {
    NoConfig();
    WriteAll();
    WriteAll();
    // Six calls leave a single line: the error about the missing config. After it the level is
    // None, which drops the rest, and the failed load is not tried or reported again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Error);
    EXPECT_NE(lines[0].text.find("CDebug_config"), std::string::npos);
    EXPECT_EQ(CDebug::logLevel(), LogLevel::None);
}

TEST_F(DebugLog, MissingConfigInTheEditorStillPassesEveryLine) {
    NoConfig();
    Application::SetEditor(true);
    WriteAll();
    // The load error comes first because the config is read when the first message asks for the
    // level; the three messages then follow.
    EXPECT_EQ(Types(),
              (std::vector<LogType>{LogType::Error, LogType::Log, LogType::Warning, LogType::Error}));
}

TEST_F(DebugLog, BrokenConfigGivesNoneWithOneErrorAndAMissingMemberGivesNoneQuietly) {
    struct Case {
        const char* config;
        bool reported;
    };
    // Text that is not a JSON object, or a level that is not a whole number from 0 to 3, is
    // reported. A valid object without the member is not an error and quietly gives None.
    const std::vector<Case> cases = {
        {"LogLevel=3", true},
        {"[3]", true},
        {R"({"LogLevel": "All"})", true},
        {R"({"LogLevel": 7})", true},
        {R"({"LogLevel": -1})", true},
        {R"({"LogLevel": 2.5})", true},
        {"{}", false},
        {R"({"Other": 3})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        Engine::ResetForTests();
        lines.clear();
        Config(c.config);
        WriteAll();
        EXPECT_EQ(CDebug::logLevel(), LogLevel::None);
        // WriteAll makes three calls, so a single error also shows that the bad config is not
        // parsed again for each message.
        EXPECT_EQ(Types(), c.reported ? std::vector<LogType>{LogType::Error} : std::vector<LogType>{});
    }
}

TEST_F(DebugLog, ConfigIsReadOncePerRun) {
    Config(R"({"LogLevel": 1})");
    EXPECT_EQ(CDebug::logLevel(), LogLevel::Error);
    // Registered after the level was read, so it has no effect until the engine is reset.
    Config(R"({"LogLevel": 3})");
    CDebug::Log("P", "still filtered");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(CDebug::logLevel(), LogLevel::Error);
}

TEST_F(DebugLog, ShippedConfigIsReadableAndUsesTheWarningLevel) {
    // No Config call here, so the text comes from the real assets folder.
    const auto text = Resources::LoadText("CDebug_config");
    ASSERT_TRUE(text.has_value());
    std::string why;
    const auto data = game::DebugData::Parse(*text, why);
    ASSERT_TRUE(data.has_value()) << why;
    EXPECT_EQ(data->LogLevel, LogLevel::Warning);
}

TEST_F(DebugLog, DebugLinesAreDrawnOnlyWindowedAndWhenTheLevelLetsThemThrough) {
    struct Case {
        const char* config;
        bool headless, editor;
        size_t lines;
    };
    // Lines need a window and either level 3 or the editor. Headless wins over both, as the last
    // case shows.
    const std::vector<Case> cases = {
        {R"({"LogLevel": 3})", false, false, 2}, {R"({"LogLevel": 3})", true, false, 0},
        {R"({"LogLevel": 2})", false, false, 0}, {R"({"LogLevel": 0})", false, true, 2},
        {R"({"LogLevel": 0})", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.headless ? " headless" : " windowed") +
                     (c.editor ? " editor" : ""));
        Engine::ResetForTests();
        // Empties the shared list so that the count below belongs to this case alone.
        DebugLines::Clear();
        Config(c.config);
        Application::SetHeadless(c.headless);
        Application::SetEditor(c.editor);
        CDebug::DrawLine({0, 0, 0}, {1, 2, 3}, {1, 0, 0, 1}, 2.0f);
        CDebug::DrawRay({1, 1, 1}, {0, 0, 5}, {0, 1, 0, 1});
        ASSERT_EQ(DebugLines::Lines().size(), c.lines);
        // Nothing was drawn, so the indexed checks below would read past the end.
        if (c.lines == 0) continue;
        EXPECT_EQ(DebugLines::Lines()[0].to, glm::vec3(1, 2, 3));
        EXPECT_EQ(DebugLines::Lines()[0].color, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(DebugLines::Lines()[1].from, glm::vec3(1, 1, 1));
        // A ray is stored as a line from its origin to origin plus direction: (1, 1, 1) + (0, 0,
        // 5) = (1, 1, 6).
        EXPECT_EQ(DebugLines::Lines()[1].to, glm::vec3(1, 1, 6));
    }
    DebugLines::Clear();
}

// Lines written straight to the engine log (the localizer's start-up lines among them) follow the
// level on stderr; the message stream keeps every line.
TEST_F(DebugLog, LevelAlsoHoldsForEngineLinesOnStderr) {
    struct Case {
        const char* config;
        bool editor;
        bool info, warning, error;
    };
    // Unlike CDebug's own messages, engine errors still reach stderr at level 0; only information
    // and warnings are held back.
    const std::vector<Case> cases = {
        {R"({"LogLevel": 3})", false, true, true, true},   {R"({"LogLevel": 2})", false, false, true, true},
        {R"({"LogLevel": 1})", false, false, false, true}, {R"({"LogLevel": 0})", false, false, false, true},
        {R"({"LogLevel": 2})", true, true, true, true},
    };
    const bool wasOn = Log::StderrEnabled();
    Log::SetStderrEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.editor ? " editor" : " player"));
        Engine::ResetForTests();
        Config(c.config);
        Application::SetEditor(c.editor);
        // Called for its effect: it makes CDebug read the config, so the direct engine log calls
        // below are filtered by this case's level. Clearing the list afterwards drops anything
        // that reading logged.
        CDebug::logLevel();
        lines.clear();
        // Captures only the three calls below, so earlier output cannot satisfy the searches.
        testing::internal::CaptureStderr();
        Log::Info("Localizator: info-line");
        Log::Warning("warning-line");
        Log::Error("error-line");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("info-line") != std::string::npos, c.info);
        EXPECT_EQ(err.find("warning-line") != std::string::npos, c.warning);
        EXPECT_EQ(err.find("error-line") != std::string::npos, c.error);
        // The listener must get all three lines whatever stderr shows, since the level filters the
        // printing and not the message stream.
        EXPECT_EQ(lines.size(), 3u);
    }
    // Both settings are shared by the whole process and would change what later tests see.
    Application::SetEditor(false);
    Log::SetStderrEnabled(wasOn);
}
