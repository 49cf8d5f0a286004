/*
 * Moves a falling asteroid frame by frame and turns a hit on the player into a lost mission. The
 * first update only records the transform, target and speed; later ones step down until the floor
 * removes the object. Both the fall and contacts wait while the level menu is not in its normal
 * state.
 */
#include "game/mission/asteroid.h"

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/mission/game_controller.h"
#include "game/mission/level_menu.h"
#include "game/mission/mission_sound.h"
#include "game/mission/motion.h"

namespace game {
namespace {

constexpr float kFloor = -1;

// The docking stage clears whatever is left of the field.
bool FieldIsGone(const GameController* gc) {
    return gc && (gc->state == stage::kDockingSetUp || gc->state == stage::kDockingApproach);
}

}  // namespace

void Asteroid::OnUpdate() {
    if (!LevelMenuIsNormal()) return;
    GameController* gc = GameController::instance.Get();
    if (!myTransform) {
        myTransform = transform();
        const glm::vec3 p = myTransform->position();
        // Keeps x and z, so the path is vertical.
        movePoint = {p.x, kFloor, p.z};
        speed = gc ? gc->asteroidSpeedScene5 : 0;
    } else if (myTransform->position().y > kFloor) {
        myTransform->SetPosition(
            motion::StepToward(myTransform->position(), movePoint, speed * engine::Time::deltaTime()));
    } else {
        engine::Destroy(gameObject());
    }
    if (FieldIsGone(gc)) engine::Destroy(gameObject());
}

void Asteroid::OnContact(const engine::Collision& c) {
    // An asteroid already due for removal is ignored, so one rock cannot report the loss twice.
    if (!LevelMenuIsNormal() || IsPendingDestroy() || gameObject()->IsPendingDestroy()) return;
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->state != stage::kAsteroidField || !c.other || !c.other->CompareTag("Player")) return;
    MissionSound::Play("hit");
    // The explosion is optional; the loss below goes ahead without it.
    if (!gc->explosion0.empty()) {
        engine::BuildScope build;
        if (engine::SceneObject* boom = engine::Resources::Instantiate(gc->explosion0))
            boom->transform()->SetPosition(transform()->position());
    }
    GameController::WriteCheckpoint(15);
    gc->NoteLossReason("loss_asteroid");
    gc->StartLoseDelay(1);
    engine::Destroy(gameObject());
}

}  // namespace game
