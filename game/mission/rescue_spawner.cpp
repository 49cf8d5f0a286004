/*
 * Init starts a single routine, which places an object first and only then waits and looks at the
 * stage, so the first one appears whatever the state. Once the rescue is over the routine clears
 * its own handle, and a later Init can start it again.
 */
#include "game/mission/rescue_spawner.h"

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/mission/game_controller.h"

namespace game {

void RescueSpawner::Init() {
    if (!spawn) spawn = StartRoutine(Spawn());
}

engine::Routine RescueSpawner::Spawn() {
    co_await engine::Seconds{delay_};
    for (;;) {
        SpawnOne();
        co_await engine::Seconds{wait_};
        GameController* gc = GameController::instance.Get();
        if (!gc || gc->state != stage::kRescue) break;
    }
    spawn.Clear();
}

void RescueSpawner::SpawnOne() {
    float height = 0;
    // Height and turn are drawn before the checks, so the random sequence advances equally when
    // nothing is placed.
    const std::string& path = Draw(height);
    glm::vec3 angles;
    for (int i = 0; i < 3; ++i) angles[i] = engine::Random::Range(minRot, maxRot);
    if (!playerTrans || path.empty()) return;
    const float z = playerTrans->transform()->position().z;
    engine::SceneObject* obj = engine::Resources::Instantiate(path, transform()->parent());
    if (!obj) return;
    obj->transform()->SetPosition({0, height, z - DIV_Z});
    obj->transform()->SetRotation(engine::Transform::EulerToQuat(angles));
}

}  // namespace game
