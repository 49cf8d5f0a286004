/*
 * Appends events to an optional trace file. Opening sets file_, Write adds one line per event, and
 * Close sets it back to null, which turns Write into a no-op.
 */
#include "game/analytics/analytics_event_log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/config/game_config.h"

namespace game {

bool AnalyticsEventLog::OpenConfigured() {
    const std::string path = GameConfig::GetString(kConfigKey, "");
    // Having no path configured counts as success.
    return path.empty() || Open(path);
}

bool AnalyticsEventLog::Open(const std::string& path) {
    // Releases an earlier file first; if the new one then fails to open, tracing stays off.
    Close();
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        engine::Log::Error("Analytics log: cannot open '" + path + "' for appending (" +
                           std::strerror(errno) + "); events are not traced");
        return false;
    }
    return true;
}

void AnalyticsEventLog::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void AnalyticsEventLog::Write(const std::string& eventName, const EventData& data) {
    if (!file_) return;
    nlohmann::ordered_json line;
    // Rounds to milliseconds: 12.51678 becomes 12516.78, then 12517, then 12.517.
    line["t"] = std::round(engine::Time::realtimeSinceStartup() * 1000.0) / 1000.0;
    line["event"] = eventName;
    // Created up front, so an event without data still gets an empty object.
    line["data"] = nlohmann::json::object();
    for (const auto& [key, value] : data) line["data"][key] = value;
    // Invalid UTF-8 in a name or a word is replaced, never a thrown error in the game.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), file_);
    // Hands each line to the system at once, so it is not lost in the buffer if the game crashes.
    std::fflush(file_);
}

}  // namespace game
