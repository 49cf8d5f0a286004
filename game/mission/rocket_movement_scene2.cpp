/*
 * Moves the rocket indirectly: the active stage shifts tempVector3, then FollowGuide puts the
 * guide there and steps the rocket toward it. During the ascent OnUpdate also runs the drift:
 * isStart, armed in the fade-in, lets it start DrawDrift, which changes randomMove and arms
 * isStart again.
 */
#include "game/mission/rocket_movement_scene2.h"

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/mission/game_controller.h"
#include "game/mission/level_menu.h"
#include "game/mission/motion.h"

namespace game {
namespace {
constexpr float kSwipeDeadZone = 10;  // pixels
constexpr float kFallHeight = 25;     // how far the guide climbs or sinks when the ascent is lost
}  // namespace

void RocketMovementScene2::OnUpdate() {
    if (!LevelMenuIsNormal()) return;
    GameController* gc = GameController::instance.Get();
    if (!gc) return;
    const float dt = engine::Time::deltaTime();
    const float v = static_cast<float>(speed);
    switch (gc->state) {
        case stage::kAscentFadeIn:
            if (!isStart) isStart = true;
            break;
        case stage::kAscent:
            ActionState12_13();
            if (isStart) {
                // Cleared before the routine starts, so one draw is pending at a time; left set,
                // every ascent frame would start another.
                isStart = false;
                StartRoutine(DrawDrift());
            }
            break;
        case stage::kAscentEnd:
            tempVector3.y = 0;
            tempVector3.z += v * dt;
            FollowGuide(true);
            break;
        case stage::kAscentLost: {
            const float height = transform()->position().y;
            // The rocket's own side of zero picks the direction, and at exactly 0 the guide keeps
            // its height. The limit is tested before the step, so the guide may end slightly past
            // 25.
            if (height > 0 && tempVector3.y < kFallHeight)
                tempVector3.y += v * dt;
            else if (height < 0 && tempVector3.y > -kFallHeight)
                tempVector3.y -= v * dt;
            tempVector3.z -= 2.5f * v * dt;
            // It faces the guide only while the guide is still well ahead; once the guide passes
            // behind, the rocket keeps its heading and falls back tail first.
            FollowGuide(tempVector3.z - transform()->position().z > 5);
            break;
        }
        default: break;
    }
}

void RocketMovementScene2::ActionState12_13() {
    const float dt = engine::Time::deltaTime();
    const float v = static_cast<float>(speed);
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) swipeStartPos = touch.position;
        if (touch.phase == engine::TouchPhase::Moved) {
            // Measured from where the touch began, not from the last frame: after a 50 pixel swipe
            // up, the finger must come back to more than 10 pixels below its start to steer down.
            swipeVect = touch.position - swipeStartPos;
            if (swipeVect.y > kSwipeDeadZone)
                tempVector3.y += v * 0.25f * dt;
            else if (swipeVect.y < -kSwipeDeadZone)
                tempVector3.y -= v * 0.25f * dt;
        }
    }
    // The drift is at most 0.1 of speed against 0.25 for a swipe, so steering can outrun it.
    tempVector3.y += randomMove * v * dt;
    tempVector3.z += v * dt;
    FollowGuide(true);
}

void RocketMovementScene2::FollowGuide(bool face) {
    if (movePoinScene4) movePoinScene4->transform()->SetPosition(tempVector3);
    engine::Transform* t = transform();
    t->SetPosition(motion::StepToward(t->position(), tempVector3,
                                      static_cast<float>(speed) * engine::Time::deltaTime()));
    if (face) t->LookAt(tempVector3);
}

engine::Routine RocketMovementScene2::DrawDrift() {
    // The previous drift stays in force during this wait.
    co_await engine::Seconds{engine::Random::Range(1.0f, 2.0f)};
    randomMove = engine::Random::Range(-0.1f, 0.1f);
    isStart = true;
}

}  // namespace game
