#pragma once
// The debug log's configuration record: {"LogLevel": <integer>}.
//   std::string why;
//   if (auto d = DebugData::Parse(text, why)) level = d->LogLevel;
#include <optional>
#include <string>
#include <string_view>

#include "game/diagnostics/log_level.h"

namespace game {

struct DebugData {
    game::LogLevel LogLevel = game::LogLevel::None;

    // A JSON object; a missing "LogLevel" keeps None. Anything else that does not read as the
    // record (not JSON, not an object, a value that is no level) gives nullopt and the reason.
    static std::optional<DebugData> Parse(std::string_view text, std::string& error);
};

}  // namespace game
