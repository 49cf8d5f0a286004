#pragma once
// Where the analytics bridge hands the events it lets through.
#include <string>

#include "game/analytics/event_data.h"

namespace game {

class IAnalyticsLogger {
public:
    virtual ~IAnalyticsLogger() = default;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEventWithData(const std::string& eventName, const EventData& data) = 0;
};

}  // namespace game
