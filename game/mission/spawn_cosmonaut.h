#pragma once
// Places cosmonauts ahead of the rescue craft: the first 10 s after Init, then one every 3 s
// while the rescue runs. Each appears DIV_Z ahead of the craft (toward -z) at a random height,
// turned at random, below the spawner's parent.
//   spawner->playerTrans = craft;  spawner->cosmonaut = "Mission/Cosmonaut";
//   spawner->Init();               // at the rescue set-up; a second Init while running does nothing
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class SpawnCosmonaut : public engine::Component {
public:
    engine::RoutineHandle spawn;
    engine::Ref<engine::SceneObject> playerTrans;
    std::string cosmonaut;  // object template path; the template carries Cosmonaut
    static constexpr float DELAY_TIME = 10;
    static constexpr float WAIT_TIME = 3;
    static constexpr float DIV_Z = 90;
    float minPosY = -15, maxPosY = 10;
    float minRot = 0, maxRot = 360;

    void Init();

private:
    engine::Routine Spawn();
    void SpawnOne();
};

}  // namespace game
