/*
 * Turns configuration text into a DebugData record through successive checks, each of which sets
 * the error text and returns nullopt on failure.
 */
#include "game/diagnostics/debug_data.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<DebugData> DebugData::Parse(std::string_view text, std::string& error) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    DebugData data;
    const auto it = j.find("LogLevel");
    if (it == j.end()) return data;
    if (!it->is_number_integer()) {
        error = "\"LogLevel\" is not an integer";
        return std::nullopt;
    }
    const auto v = it->get<int64_t>();
    // Checked as 64 bits before the cast, since 4294967297 narrowed to the enum's 32 bits would
    // turn into 1 and pass as Error.
    if (v < static_cast<int64_t>(LogLevel::None) || v > static_cast<int64_t>(LogLevel::All)) {
        error = "\"LogLevel\" " + std::to_string(v) + " is not a level (0 to 3)";
        return std::nullopt;
    }
    data.LogLevel = static_cast<game::LogLevel>(v);
    return data;
}

}  // namespace game
