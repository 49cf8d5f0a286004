/*
 * Turns events into debug log text, with both log methods passing through Format.
 */
#include "game/analytics/editor_console_analytics.h"

#include "engine/core/log.h"

namespace game {

// LOG_FORMAT must contain "{0}": without it `find` returns npos and `replace` throws.
std::string EditorConsoleAnalytics::Format(const std::string& message) {
    std::string out = LOG_FORMAT;
    out.replace(out.find("{0}"), 3, message);
    return out;
}

// Null or empty data leaves the part after "data : " blank; otherwise each entry adds its own
// line, in key order.
std::string EditorConsoleAnalytics::CreateMessage(const std::string& eventName, const EventData* data) {
    std::string dataText;
    if (data)
        for (const auto& [key, value] : *data) dataText += key + " - " + value + "\n";
    return "eventName : " + eventName + ";\ndata : " + dataText + ";";
}

void EditorConsoleAnalytics::LogEvent(const std::string& eventName) { engine::Log::Info(Format(eventName)); }

void EditorConsoleAnalytics::LogEventWithData(const std::string& eventName, const EventData& data) {
    engine::Log::Info(Format(CreateMessage(eventName, &data)));
}

}  // namespace game
