#pragma once
// Throws debris at the rescue craft: the first 15 s after Init, then one piece every 2 s while
// the rescue runs. Each piece is a random template of `wreckage` at one of the six heights of
// `massSpawn`.
//   spawner->playerTrans = craft;  spawner->wreckage = {"Mission/Wreckage0", ...};
//   spawner->Init();
#include <array>
#include <string>
#include <vector>

#include "game/mission/rescue_spawner.h"

namespace game {

class SpawnWreckage : public RescueSpawner {
public:
    std::vector<std::string> wreckage;  // object template paths; each carries Wreckage
    std::array<float, 6> massSpawn{-10, -5, 0, 5, 10, -15};
    static constexpr float DELAY_TIME = 15;
    static constexpr float WAIT_TIME = 2;

    SpawnWreckage() : RescueSpawner(DELAY_TIME, WAIT_TIME) {}

private:
    const std::string& Draw(float& height) override;
};

}  // namespace game
