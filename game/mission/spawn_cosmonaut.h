#pragma once
// Places cosmonauts ahead of the rescue craft: the first 10 s after Init, then one every 3 s
// while the rescue runs, each at a random height.
//   spawner->playerTrans = craft;  spawner->cosmonaut = "Mission/Cosmonaut";
//   spawner->Init();
#include <string>

#include "game/mission/rescue_spawner.h"

namespace game {

class SpawnCosmonaut : public RescueSpawner {
public:
    std::string cosmonaut;  // object template path; the template carries Cosmonaut
    static constexpr float DELAY_TIME = 10;
    static constexpr float WAIT_TIME = 3;
    float minPosY = -15, maxPosY = 10;

    SpawnCosmonaut() : RescueSpawner(DELAY_TIME, WAIT_TIME) {}

private:
    const std::string& Draw(float& height) override;
};

}  // namespace game
