#pragma once
// Turns its object slowly about its own axes in game time (floating cosmonauts, tumbling debris);
// it stands still while the game is paused.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class TumbleSpin : public engine::Component {
public:
    glm::vec3 degreesPerSecond{0, 20, 0};

protected:
    void OnUpdate() override;

private:
    // The last frame's step and its turn: the step repeats while speed and frame time do.
    bool stepped_ = false;
    glm::vec3 step_{0};
    glm::quat turn_{1, 0, 0, 0};
};

}  // namespace game
