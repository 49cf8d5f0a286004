#pragma once
// An asteroid of the asteroid field: falls straight down to height -1 at the fall speed the
// controller had when it appeared, and ends the mission when it hits the craft (tag "Player")
// during the field.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class Asteroid : public engine::Component {
public:
    engine::Transform* myTransform = nullptr;  // its own transform, taken on the first frame
    glm::vec3 movePoint{0};
    float speed = 0;

protected:
    void OnUpdate() override;
    void OnContact(const engine::Collision& c) override;
};

}  // namespace game
