/*
 * Keeps the craft's position in tempVector3 and copies it to the transform in the rescue stages,
 * without reading the transform back. The starting position must therefore be in tempVector3
 * before the rescue begins.
 */
#include "game/mission/rocket_movement_scene5.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "game/mission/game_controller.h"
#include "game/mission/level_menu.h"

namespace game {
namespace {
constexpr float kSwipeDeadZone = 10;  // pixels
constexpr float kTop = 11, kBottom = -16;
}  // namespace

void RocketMovementScene5::OnUpdate() {
    if (!LevelMenuIsNormal()) return;
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const float dt = engine::Time::deltaTime();
    switch (gc->state) {
        case stage::kRescue:
            tempVector3.z -= 4 * dt;
            ActionState25();
            break;
        case stage::kRescueLabelOut:
        case stage::kRescueFadeOut: tempVector3.z -= 10 * dt; break;
        // Returning here skips SetPosition, so outside these stages the transform is left alone.
        default: return;
    }
    transform()->SetPosition(tempVector3);
}

void RocketMovementScene5::ActionState25() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) swipeStartPos = touch.position;
    if (touch.phase != engine::TouchPhase::Moved) return;
    swipeVect = touch.position - swipeStartPos;
    const float step = static_cast<float>(speed) * engine::Time::deltaTime();
    // The bounds are tested before the step, so the craft can pass them by less than one step: at
    // speed 20 and a 0.02 s frame, 10.9 becomes 11.3.
    if (swipeVect.y > kSwipeDeadZone && tempVector3.y < kTop)
        tempVector3.y += step;
    else if (swipeVect.y < -kSwipeDeadZone && tempVector3.y > kBottom)
        tempVector3.y -= step;
}

}  // namespace game
