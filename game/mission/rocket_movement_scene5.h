#pragma once
// Flies the rescue craft along -z and lets vertical swipes raise and lower it within about
// -16..11; it speeds up once the rescue is over.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/mission/i_player.h"

namespace game {

class RocketMovementScene5 : public engine::Component, public IPlayer {
public:
    int speed = 20;
    glm::vec3 tempVector3{0};
    glm::vec2 swipeStartPos{0}, swipeVect{0};

protected:
    void OnUpdate() override;

private:
    // The vertical swipe of the rescue (state 25).
    void ActionState25();
};

}  // namespace game
