#pragma once
// Volumes reach audio sources through here: a damaged store may hold anything, a source takes 0..1.
#include <algorithm>
#include <cmath>

namespace game {

inline float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace game
