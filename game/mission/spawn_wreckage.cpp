#include "game/mission/spawn_wreckage.h"

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/mission/game_controller.h"

namespace game {

void SpawnWreckage::Init() {
    if (!spawn) spawn = StartRoutine(Spawn());
}

engine::Routine SpawnWreckage::Spawn() {
    co_await engine::Seconds{DELAY_TIME};
    for (;;) {
        SpawnOne();
        co_await engine::Seconds{WAIT_TIME};
        GameController* gc = GameController::instance.Get();
        if (!gc || gc->state != 25) break;
    }
    spawn.Clear();
}

void SpawnWreckage::SpawnOne() {
    const int which = engine::Random::Range(0, static_cast<int>(wreckage.size()));
    const float height = massSpawn[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(massSpawn.size())))];
    glm::vec3 angles;
    for (int i = 0; i < 3; ++i) angles[i] = engine::Random::Range(minRot, maxRot);
    if (!playerTrans || wreckage.empty()) return;
    const float z = playerTrans->transform()->position().z;
    engine::SceneObject* obj =
        engine::Resources::Instantiate(wreckage[static_cast<size_t>(which)], transform()->parent());
    if (!obj) return;
    obj->transform()->SetPosition({0, height, z - DIV_Z});
    obj->transform()->SetRotation(engine::Transform::EulerToQuat(angles));
}

}  // namespace game
