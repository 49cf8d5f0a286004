#pragma once
// Throws debris at the rescue craft: the first 15 s after Init, then one piece every 2 s while
// the rescue runs. Each piece is a random template of `wreckage`, placed DIV_Z ahead of the
// craft at one of the six heights of `massSpawn`, turned at random, below the spawner's parent.
//   spawner->playerTrans = craft;  spawner->wreckage = {"Mission/Wreckage0", ...};
//   spawner->Init();
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class SpawnWreckage : public engine::Component {
public:
    engine::RoutineHandle spawn;
    std::vector<std::string> wreckage;  // object template paths; each carries Wreckage
    std::array<float, 6> massSpawn{-10, -5, 0, 5, 10, -15};
    engine::Ref<engine::SceneObject> playerTrans;
    static constexpr float DELAY_TIME = 15;
    static constexpr float WAIT_TIME = 2;
    static constexpr float DIV_Z = 90;
    float minRot = 0, maxRot = 360;

    void Init();

private:
    engine::Routine Spawn();
    void SpawnOne();
};

}  // namespace game
