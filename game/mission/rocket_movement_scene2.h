#pragma once
// Flies the ascent rocket along a guide point that vertical swipes raise and lower, against a
// random vertical drift; after the ascent it flies on level, after a loss it falls back.
//   auto* mover = rocket->AddComponent<RocketMovementScene2>();
//   mover->movePoinScene4 = guide;          // the point it flies toward and faces
//   mover->tempVector3 = {0, 0, 6};         // where the guide starts (a lead ahead of the rocket)
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/mission/i_player.h"

namespace game {

class RocketMovementScene2 : public engine::Component, public IPlayer {
public:
    engine::Ref<engine::SceneObject> movePoinScene4;
    glm::vec3 tempVector3{0};
    glm::vec2 swipeStartPos{0}, swipeVect{0};
    float randomMove = 0;  // vertical drift factor, redrawn every 1 to 2 s
    bool isStart = false;  // a new drift may be drawn
    int speed = 10;

protected:
    void OnUpdate() override;

private:
    // The steering step of the ascent (state 13).
    void ActionState12_13();
    // Places the guide point at tempVector3 and steps the rocket toward it.
    void FollowGuide(bool face);
    engine::Routine DrawDrift();
};

}  // namespace game
