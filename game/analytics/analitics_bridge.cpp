/*
 * Filters game events and passes them to one active logger. Both log calls first ask
 * PossibleSendEvent, which records the name and time it lets through, then write the trace line
 * and then call the logger. OnCreate does its start-up work once per run, guarded by isInited_.
 */
#include "game/analytics/analitics_bridge.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/analytics/amplitude_wrapper_analytics.h"
#include "game/analytics/analytics_event_log.h"
#include "game/analytics/analytics_statics.h"
#include "game/analytics/editor_console_analytics.h"

namespace game {

// Starts non-null, and SetAnalyticsLogger ignores null, so the log calls can dereference it
// without a check.
std::unique_ptr<IAnalyticsLogger> AnaliticsBridge::analyticsLogger_ =
    std::make_unique<EditorConsoleAnalytics>();

void AnaliticsBridge::SetAnalyticsLogger(std::unique_ptr<IAnalyticsLogger> logger) {
    if (logger) analyticsLogger_ = std::move(logger);
}

void AnaliticsBridge::ResetStatics() {
    isInited_ = false;
    lastEventName.clear();
    timeLastEvent = 0;
    analyticsLogger_ = std::make_unique<EditorConsoleAnalytics>();
}

bool AnaliticsBridge::IsPossibleSendEvent(const std::string& eventName) {
    // Only the last name is compared, so A, B, A in quick succession all pass. The test is strict:
    // after A at 10.0 s, another A is dropped at 11.0 s and passes at 11.1 s.
    return eventName != lastEventName || timeLastEvent + kRepeatWindow < engine::Time::realtimeSinceStartup();
}

bool AnaliticsBridge::PossibleSendEvent(const std::string& eventName) {
    AnalyticsStatics::EnsureResetHook();
    if (!IsPossibleSendEvent(eventName)) return false;
    // A dropped repeat never gets here, so it does not extend the window.
    lastEventName = eventName;
    timeLastEvent = engine::Time::realtimeSinceStartup();
    return true;
}

void AnaliticsBridge::LogEvent(const std::string& eventName) {
    if (!PossibleSendEvent(eventName)) return;
    AnalyticsEventLog::Write(eventName, {});
    analyticsLogger_->LogEvent(eventName);
}

void AnaliticsBridge::LogEventWithData(const std::string& eventName, const EventData& data) {
    if (!PossibleSendEvent(eventName)) return;
    AnalyticsEventLog::Write(eventName, data);
    analyticsLogger_->LogEventWithData(eventName, data);
}

void AnaliticsBridge::OnCreate() {
    AnalyticsStatics::EnsureResetHook();
    if (isInited_) return;
    isInited_ = true;
    engine::DontDestroyOnLoad(gameObject());
    // Must come before the two events below, so that a player build sends them through the
    // wrapper.
    if (!engine::Application::isEditor()) analyticsLogger_ = std::make_unique<AmplitudeWrapperAnalytics>();
    LogEvent("InitBalance");
    LogEvent("StartSession");
}

void AnaliticsBridge::OnAppQuit() { LogEvent("EndSession"); }

}  // namespace game
