#pragma once
#include <cstdint>

namespace game {

// Motion phase of a tap indicator: it rises first, then slides away.
enum class StateMove : int32_t { moveUp = 0, moveLeft = 1 };

}  // namespace game
