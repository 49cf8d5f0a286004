/*
 * Scales the turn by the unscaled frame time; at the default -180, a 0.1 s frame turns it by -18
 * degrees.
 */
#include "game/flow/simple_rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void SimpleRotator::OnUpdate() { transform()->Rotate(vector3 * engine::Time::unscaledDeltaTime()); }

}  // namespace game
