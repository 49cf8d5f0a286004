#pragma once
// Base of the rescue's spawners: after Init it waits `delay` seconds, then places one object
// every `wait` seconds while the rescue runs. Each appears DIV_Z ahead of the craft (toward -z)
// at the height the spawner draws, turned at random, below the spawner's parent.
//   spawner->playerTrans = craft;
//   spawner->Init();  // at the rescue set-up; a second Init while running does nothing
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class RescueSpawner : public engine::Component {
public:
    engine::RoutineHandle spawn;
    engine::Ref<engine::SceneObject> playerTrans;
    static constexpr float DIV_Z = 90;
    float minRot = 0, maxRot = 360;

    void Init();

protected:
    RescueSpawner(float delay, float wait) : delay_(delay), wait_(wait) {}
    // The template path to place (empty: nothing) and its height; draws come before the turn's.
    virtual const std::string& Draw(float& height) = 0;

private:
    engine::Routine Spawn();
    void SpawnOne();
    float delay_, wait_;
};

}  // namespace game
