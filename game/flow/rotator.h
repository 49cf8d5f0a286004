#pragma once
// Turns its object about its own axes by `rotate` degrees every frame (frame-rate bound).
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class Rotator : public engine::Component {
public:
    glm::vec3 rotate{0};

protected:
    void OnUpdate() override;
};

}  // namespace game
