/*
 * Eases the camera from the pose it had when the lift-off began to a stand fixed by the rocket's
 * starting position, while the aim follows the rocket as it moves.
 */
#include "game/scenes/level/lift_off_camera.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/mission/game_controller.h"
#include "game/mission/stage.h"

namespace game {

void LiftOffCamera::OnLateUpdate() {
    const GameController* gc = GameController::instance.Get();
    engine::SceneObject* r = rocket.Get();
    if (!gc || !r || gc->state != stage::kLiftOff) {
        t_ = -1;
        return;
    }
    engine::Transform* tr = transform();
    const glm::vec3 at = r->transform()->position();
    if (t_ < 0) {
        from_ = tr->position();
        fromTurn_ = tr->rotation();
        base_ = at;
        t_ = 0;
    }
    t_ = std::min(1.0f, t_ + engine::Time::deltaTime() / kMoveSeconds);
    const float k = t_ * t_ * (3 - 2 * t_);
    tr->SetPosition(glm::mix(from_, base_ + kStandOff, k));
    // LookAt turns the transform fully; the next line reads that turn back as the slerp's target.
    tr->LookAt(at + kLookAbove);
    tr->SetRotation(glm::slerp(fromTurn_, tr->rotation(), k));
}

}  // namespace game
