#pragma once
// The editor's analytics logger: prints each event to the debug log instead of sending it.
//   "[<color=green>Editor Analytics</color>]:eventName : Show_Screen;\ndata : Screen_Name - Menu\n;"
#include <string>

#include "game/analytics/i_analytics_logger.h"

namespace game {

class EditorConsoleAnalytics : public IAnalyticsLogger {
public:
    static constexpr const char* LOG_FORMAT = "[<color=green>Editor Analytics</color>]:{0}";

    void LogEvent(const std::string& eventName) override;
    void LogEventWithData(const std::string& eventName, const EventData& data) override;

    static std::string Format(const std::string& message);
    static std::string CreateMessage(const std::string& eventName, const EventData* data);
};

}  // namespace game
