#pragma once
// Turns its object slowly about its own axes in game time (floating cosmonauts, tumbling debris);
// it stands still while the game is paused.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class TumbleSpin : public engine::Component {
public:
    glm::vec3 degreesPerSecond{0, 20, 0};

protected:
    void OnUpdate() override;
};

}  // namespace game
