/*
 * Flies a debris piece from where it appeared to a point further along z, and turns a hit on the
 * player craft into a lost mission. The first update in normal play only records the transform and
 * the end point; later ones step toward it until its z is reached and the piece is destroyed.
 * OnContact ends the piece early and hands the loss to GameController.
 */
#include "game/mission/wreckage.h"

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/mission/game_controller.h"
#include "game/mission/i_player.h"
#include "game/mission/level_menu.h"
#include "game/mission/mission_sound.h"
#include "game/mission/motion.h"

namespace game {
namespace {

constexpr float kRange = 100;  // how far behind its spawn point a piece vanishes

}  // namespace

void Wreckage::OnUpdate() {
    if (!LevelMenuIsNormal()) return;
    if (!myTransform) {
        myTransform = transform();
        const glm::vec3 p = myTransform->position();
        // x is 0, so a piece spawned to the side also closes in on the middle; one spawned at z =
        // -40 ends at z = 60.
        movePoint = {0, p.y, p.z + kRange};
        return;
    }
    const glm::vec3 p = myTransform->position();
    if (p.z < movePoint.z)
        myTransform->SetPosition(motion::StepToward(p, movePoint, speed * engine::Time::deltaTime()));
    else
        engine::Destroy(gameObject());
}

void Wreckage::OnContact(const engine::Collision& c) {
    // A mission already reported over takes no second hit.
    if (!LevelMenuIsNormal() || gameObject()->IsPendingDestroy()) return;
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->state != stage::kRescue || !c.other || !c.other->GetComponent<IPlayer>()) return;
    MissionSound::Play("hit");
    GameController::WriteCheckpoint(23);
    gc->NoteLossReason("loss_debris");
    if (!gc->explosion0.empty())
        if (engine::SceneObject* boom = engine::Resources::Instantiate(gc->explosion0, transform()->parent()))
            boom->transform()->SetPosition(transform()->position());
    if (auto* body = c.other->GetComponent<engine::Rigidbody>()) {
        // Freed first, since a frozen rotation would hold the spin back.
        body->SetConstraints(engine::RigidbodyConstraints::None);
        // The contact itself leaves a frozen body at rest; a spin makes the tumble show.
        body->SetAngularVelocity(engine::Random::OnUnitSphere() * 2.5f);
    }
    // The delay is the controller's, as this piece is destroyed next and could not time it itself.
    gc->StartLoseDelay(1);
    engine::Destroy(gameObject());
}

}  // namespace game
