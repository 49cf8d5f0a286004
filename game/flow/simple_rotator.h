#pragma once
// A loading spinner: turns about its own axes by vector3 degrees per real second.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class SimpleRotator : public engine::Component {
public:
    glm::vec3 vector3{0, 0, -180};

protected:
    void OnUpdate() override;
};

}  // namespace game
