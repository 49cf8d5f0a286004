#pragma once
// The player builds' analytics logger: events go to the analytics service wrapper.
#include "game/analytics/amplitude_wrapper/event_manager.h"
#include "game/analytics/i_analytics_logger.h"

namespace game {

class AmplitudeWrapperAnalytics : public IAnalyticsLogger {
public:
    void LogEvent(const std::string& eventName) override {
        AmplitudeWrapper::EventManager::LogEvent(eventName);
    }
    void LogEventWithData(const std::string& eventName, const EventData& data) override {
        AmplitudeWrapper::EventManager::LogEventWithData(eventName, data);
    }
};

}  // namespace game
