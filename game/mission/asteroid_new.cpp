/*
 * Drops an asteroid straight down at the controller's field speed scaled by `koef`, removing it at
 * the floor or once docking begins.
 */
#include "game/mission/asteroid_new.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/mission/game_controller.h"
#include "game/mission/motion.h"

namespace game {
namespace {
constexpr float kFloor = -1;
}  // namespace

// Target and speed are fixed here, so the object must be in place, with `koef` set, before it is
// enabled. Without a controller the speed is 0.
void AsteroidNew::OnEnable() {
    const glm::vec3 p = transform()->position();
    movePoint = {p.x, kFloor, p.z};
    const GameController* gc = GameController::instance.Get();
    speed = (gc ? gc->asteroidSpeedScene5 : 0) * koef;
}

void AsteroidNew::OnUpdate() {
    engine::Transform* t = transform();
    if (t->position().y > kFloor)
        t->SetPosition(motion::StepToward(t->position(), movePoint, speed * engine::Time::deltaTime()));
    else
        engine::Destroy(gameObject());
    const GameController* gc = GameController::instance.Get();
    if (gc && (gc->state == stage::kDockingSetUp || gc->state == stage::kDockingApproach))
        engine::Destroy(gameObject());
}

}  // namespace game
