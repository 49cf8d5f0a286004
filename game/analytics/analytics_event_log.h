#pragma once
// An outside view of the analytics session: every event the active analytics logger receives is
// appended to a file as one JSON line, flushed per line:
//   {"t": 12.517, "event": "Show_Screen", "data": {"Screen_Name": "Menu"}}
// ("t" is real seconds since start). The file comes from the game configuration key
// "analytics_log" (the --analytics-log flag sets it). A file that cannot be opened is one error
// line and the game goes on without the trace.
#include <cstdio>
#include <string>

#include "game/analytics/event_data.h"

namespace game {

class AnalyticsEventLog {
public:
    static constexpr const char* kConfigKey = "analytics_log";

    // Opens the configured file, if any; false when one is configured and cannot be opened.
    static bool OpenConfigured();
    static bool Open(const std::string& path);
    static void Close();
    static bool isOpen() { return file_ != nullptr; }
    static void Write(const std::string& eventName, const EventData& data);

private:
    static inline std::FILE* file_ = nullptr;
};

}  // namespace game
