/*
 * Applies one small turn per frame, rebuilding its quaternion only when the frame's step in
 * degrees differs bytewise from the last one.
 */
#include "game/scenes/level/tumble_spin.h"

#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace game {

void TumbleSpin::OnUpdate() {
    const glm::vec3 step = degreesPerSecond * engine::Time::deltaTime();
    if (!stepped_ || std::memcmp(&step, &step_, sizeof step) != 0) {
        stepped_ = true;
        step_ = step;
        turn_ = engine::Transform::EulerToQuat(step);
    }
    transform()->Rotate(turn_);
}

}  // namespace game
