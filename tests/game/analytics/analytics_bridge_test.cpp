// The analytics bridge: the repeat filter on real time, start-up and quit events, the editor
// logger's text, the word store, and the JSON-lines trace of what the active logger receives.
#include "game/analytics/analitics_bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/analytics/analytics_dictionary_extensions.h"
#include "game/analytics/analytics_event_log.h"
#include "game/analytics/editor_console_analytics.h"
#include "tests/game/analytics/analytics_test_support.h"

using namespace engine;
using namespace game;
using analytics_test::AnalyticsFixture;

namespace {

class Bridge : public AnalyticsFixture {
protected:
    // The trace is closed here and not at the end of a test body, so it is also closed when an
    // assertion leaves the test early.
    ~Bridge() override { AnalyticsEventLog::Close(); }

    // Sends each name at its real time (seconds from the start); returns the times delivered.
    std::vector<std::pair<std::string, double>> SendAt(
        const std::vector<std::pair<std::string, double>>& plan) {
        // The clock only moves forward, so a plan must list its times in rising order. The small
        // tolerance stops a rounding error from adding one more step when the clock already stands
        // at the wanted time.
        for (const auto& [name, at] : plan) {
            while (Time::realtimeSinceStartup() + 1e-9 < at) h.Step();
            AnaliticsBridge::LogEvent(name);
        }
        std::vector<std::pair<std::string, double>> out;
        // Times are rounded to hundredths with halves going up: 0.125 becomes 0.13 and 1.375
        // becomes 1.38, which is why the expected lists hold those numbers. All of the recorder is
        // read, so callers clear it before a new plan.
        for (const auto& s : sent) out.emplace_back(s.name, std::round(s.t * 100) / 100);
        return out;
    }

    std::vector<nlohmann::json> TraceLines(const std::string& path) const {
        std::ifstream in(path);
        std::vector<nlohmann::json> out;
        // Each line must be a complete JSON value: parse throws on anything else and so fails the
        // test. A file that cannot be read gives an empty list.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

using Plan = std::vector<std::pair<std::string, double>>;

TEST_F(Bridge, ARepeatedNameWithinOneSecondOfRealTimeIsDroppedWithoutMovingTheWindow) {
    struct Case {
        const char* what;
        Plan plan, delivered;
    };
    // Steps of 1/8 s keep the clock exact, so the boundary case is not decided by rounding.
    const std::vector<Case> cases = {
        {"twice at once", {{"A", 0}, {"A", 0.5}}, {{"A", 0}}},
        {"a dropped repeat does not move the window",
         {{"A", 0}, {"A", 0.625}, {"A", 1.25}},
         {{"A", 0}, {"A", 1.25}}},
        {"one second exactly is still a repeat",
         {{"A", 0.25}, {"A", 1.25}, {"A", 1.375}},
         {{"A", 0.25}, {"A", 1.38}}},
        {"a different name in between lets it through",
         {{"A", 0}, {"B", 0.125}, {"A", 0.25}},
         {{"A", 0}, {"B", 0.13}, {"A", 0.25}}},
    };
    for (const Case& c : cases) {
        // Clock, filter and recorder all carry over from the case before. The recording logger is
        // installed again after the statics are reset, and the step length is set after the engine
        // reset.
        Engine::ResetForTests();
        AnalyticsStatics::ResetAll();
        sent.clear();
        AnaliticsBridge::SetAnalyticsLogger(std::make_unique<analytics_test::RecordingLogger>(&sent));
        h.SetDt(0.125);
        EXPECT_EQ(SendAt(c.plan), c.delivered) << c.what;
    }
}

TEST_F(Bridge, TheFilterJudgesByNameAloneAcrossBothOperationsAndTheTimeScaleDoesNotSlowIt) {
    Time::SetTimeScale(0);
    AnaliticsBridge::LogEventWithData("Show_Screen", {{"Screen_Name", "Menu"}});
    // Asking does not send or start a window: the same question is answered with true further
    // down, and the event sent right after it still goes through.
    EXPECT_FALSE(AnaliticsBridge::IsPossibleSendEvent("Show_Screen"));
    AnaliticsBridge::LogEvent("Show_Screen");
    // Dropped although its data differs from the first event's, since the data plays no part in
    // the comparison.
    AnaliticsBridge::LogEventWithData("Show_Screen", {{"Screen_Name", "Level"}});
    // 1.05 s is just past the one-second window. With a time scale of 0 game time stands still, so
    // only real time can have opened it.
    h.StepSeconds(1.05);
    EXPECT_TRUE(AnaliticsBridge::IsPossibleSendEvent("Show_Screen"));
    AnaliticsBridge::LogEventWithData("Show_Screen", {{"Screen_Name", "Level"}});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].data.at("Screen_Name"), "Level");
}

TEST_F(Bridge, FirstBridgeSendsTheSessionStartAndEveryLiveBridgeTheEndWhichTheFilterDeliversOnce) {
    const std::string path = testing_support::MakeTempDir("trace") + "/a.jsonl";
    // Opened before the first bridge exists, otherwise its two start-up events would be missing
    // from the trace.
    ASSERT_TRUE(AnalyticsEventLog::Open(path));
    SceneObject::Create("Bridge1")->AddComponent<AnaliticsBridge>();
    h.StepSeconds(0.5);
    // A start-up event from this bridge would pass the filter, because "InitBalance" differs from
    // the last name sent, "StartSession". Its absence from the trace therefore shows that the
    // bridge is inert and not that the filter caught it.
    SceneObject::Create("Bridge2")->AddComponent<AnaliticsBridge>();  // inert: sends nothing now
    h.StepSeconds(2);
    AnaliticsBridge::LogEventWithData("Show_Screen", {{"Screen_Name", "Menu"}, {"place", "Menu"}});
    // Both bridges send the end event at the same moment, and the second one is dropped as a
    // repeat, which leaves one in the trace.
    Application::NotifyQuit();

    const auto lines = TraceLines(path);
    std::vector<std::string> names;
    for (const auto& l : lines) names.push_back(l["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"InitBalance", "StartSession", "Show_Screen", "EndSession"}));
    EXPECT_EQ(lines[2]["data"], (nlohmann::json{{"Screen_Name", "Menu"}, {"place", "Menu"}}));
    // An event sent without data is traced with an empty object, so a reader can count on the
    // field being there.
    EXPECT_EQ(lines[0]["data"], nlohmann::json::object());
    // 0.5 s and 2 s were stepped before the send, and the tolerance equals two steps of 0.01 s.
    EXPECT_NEAR(lines[2]["t"].get<double>(), 2.5, 0.02);
    // A player build hands events to the service wrapper, not to the logger set before.
    EXPECT_TRUE(sent.empty());
}

TEST_F(Bridge, ATraceFileThatCannotBeOpenedIsOneErrorAndEventsStillFlow) {
    EXPECT_FALSE(AnalyticsEventLog::Open("/nonexistent-folder/sub/a.jsonl"));
    EXPECT_FALSE(AnalyticsEventLog::isOpen());
    int errors = 0;
    // Counts the log lines that name the path, so that neither a silent failure nor a doubled
    // report passes.
    for (const auto& l : log.lines) errors += l.find("/nonexistent-folder/sub/a.jsonl") != std::string::npos;
    EXPECT_EQ(errors, 1);
    AnaliticsBridge::LogEvent("Button_Play");
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_Play"});
}

TEST_F(Bridge, TheEditorKeepsTheConsoleLoggerAndPrintsEventsWithTheirData) {
    // Set before the bridge is created, since a bridge in a player build would hand events to the
    // service wrapper.
    Application::SetEditor(true);
    SceneObject::Create("Bridge")->AddComponent<AnaliticsBridge>();
    AnaliticsBridge::SetAnalyticsLogger(std::make_unique<EditorConsoleAnalytics>());
    h.Step();
    AnaliticsBridge::LogEventWithData("Show_Screen", {{"Screen_Name", "Menu"}});
    AnaliticsBridge::LogEvent("Button_Play");
    EXPECT_TRUE(log.Has(
        "[<color=green>Editor Analytics</color>]:eventName : Show_Screen;\ndata : Screen_Name - Menu\n;"));
    EXPECT_TRUE(log.Has("[<color=green>Editor Analytics</color>]:Button_Play"));
    // Null data is accepted and gives an empty data part, the same layout with no pairs in it.
    EXPECT_EQ(EditorConsoleAnalytics::CreateMessage("X", nullptr), "eventName : X;\ndata : ;");
}

TEST_F(Bridge, WordStoreStartsWithPlaceAndAttachesOnlySetNonBlankWords) {
    EventData start;
    // The call fills the passed event data and also returns it, so a fresh store can be checked in
    // one expression.
    EXPECT_EQ(AnalyticsDictionaryExtensions::TryAddWords(start, {"place"}), (EventData{{"place", "Start"}}));

    AnalyticsDictionaryExtensions::SetAnalyticsWord("place", "Menu");
    AnalyticsDictionaryExtensions::SetAnalyticsWord("empty", "");
    AnalyticsDictionaryExtensions::SetAnalyticsWord("blank", " \t ");
    EventData d;
    // Four words are asked for and one is attached: one was not set, one is empty and one holds
    // nothing but white space.
    AnalyticsDictionaryExtensions::TryAddWords(d, {"place", "missing", "empty", "blank"});
    EXPECT_EQ(d, (EventData{{"place", "Menu"}}));

    // The order matters here: reading an absent word adds it to the store with an empty value, so
    // the check for absence has to come before the read.
    EXPECT_FALSE(AnalyticsDictionaryExtensions::analyticsKeys().count("absent"));
    EXPECT_EQ(AnalyticsDictionaryExtensions::GetAnalyticsWord("absent"), "");
    EXPECT_EQ(AnalyticsDictionaryExtensions::analyticsKeys().at("absent"), "");
}

}  // namespace
