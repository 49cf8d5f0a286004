#pragma once
// How much the framework's debug log lets through; the values are the ones written in "CDebug_config".
#include <cstdint>

namespace game {

enum class LogLevel : int32_t { None = 0, Error = 1, Warning = 2, All = 3 };

}  // namespace game
