/*
 * Applies the whole rotate step on each update with no delta time, so doubling the frame rate
 * doubles the speed.
 */
#include "game/flow/rotator.h"

#include "engine/core/transform.h"

namespace game {

void Rotator::OnUpdate() { transform()->Rotate(rotate); }

}  // namespace game
