#include "game/mission/spawn_cosmonaut.h"

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/mission/game_controller.h"

namespace game {

void SpawnCosmonaut::Init() {
    if (!spawn) spawn = StartRoutine(Spawn());
}

engine::Routine SpawnCosmonaut::Spawn() {
    co_await engine::Seconds{DELAY_TIME};
    for (;;) {
        SpawnOne();
        co_await engine::Seconds{WAIT_TIME};
        GameController* gc = GameController::instance.Get();
        if (!gc || gc->state != 25) break;
    }
    spawn.Clear();
}

void SpawnCosmonaut::SpawnOne() {
    const float height = engine::Random::Range(minPosY, maxPosY);
    glm::vec3 angles;
    for (int i = 0; i < 3; ++i) angles[i] = engine::Random::Range(minRot, maxRot);
    if (!playerTrans || cosmonaut.empty()) return;
    const float z = playerTrans->transform()->position().z;
    engine::SceneObject* obj = engine::Resources::Instantiate(cosmonaut, transform()->parent());
    if (!obj) return;
    obj->transform()->SetPosition({0, height, z - DIV_Z});
    obj->transform()->SetRotation(engine::Transform::EulerToQuat(angles));
}

}  // namespace game
