/*
 * Captures what analytics tests observe: events go through a replaceable logger into a list, and
 * log messages are copied from the engine's stream. The fixture clears the static analytics state,
 * then installs the recorder, in that order. Tests that reset the statics again must install a new
 * recorder themselves.
 */
#pragma once
// A recording analytics logger and a fixture that starts every analytics test from a blank run.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "game/analytics/analitics_bridge.h"
#include "game/analytics/analytics_statics.h"
#include "tests/support/harness.h"

namespace analytics_test {

struct Sent {
    std::string name;
    game::EventData data;
    double t;
    // The time is left out, so tests can compare against a record with any time in it.
    bool operator==(const Sent& o) const { return name == o.name && data == o.data; }
};

class RecordingLogger : public game::IAnalyticsLogger {
public:
    explicit RecordingLogger(std::vector<Sent>* out) : out_(out) {}
    void LogEvent(const std::string& n) override {
        out_->push_back({n, {}, engine::Time::realtimeSinceStartup()});
    }
    void LogEventWithData(const std::string& n, const game::EventData& d) override {
        out_->push_back({n, d, engine::Time::realtimeSinceStartup()});
    }

private:
    // Not owned: the list must outlive the logger.
    std::vector<Sent>* out_;
};

// Log lines as they reach the engine's stream.
struct LogLines {
    LogLines() {
        // The handler keeps a pointer to this object, so it must not be copied or moved.
        engine::Log::MessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
    }
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
    std::vector<std::string> lines;
};

class AnalyticsFixture : public ::testing::Test {
protected:
    AnalyticsFixture() {
        game::AnalyticsStatics::ResetAll();
        game::AnaliticsBridge::SetAnalyticsLogger(std::make_unique<RecordingLogger>(&sent));
    }
    ~AnalyticsFixture() override { game::AnalyticsStatics::ResetAll(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Sent& s : sent) out.push_back(s.name);
        return out;
    }

    // Declared first, so the engine is set up before the log subscribes to it.
    testing_support::Harness h{0.01};
    std::vector<Sent> sent;
    LogLines log;
};

}  // namespace analytics_test
