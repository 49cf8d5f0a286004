#pragma once
// Puts a 3D object at one local position on a wide screen and another on a tall one, and (when
// look targets are set) turns it to look at a point given in its parent's space: a camera that
// frames its subject from the side on a wide screen keeps it in view on a narrow one.
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/component.h"

namespace game::scenes {

class ResponsivePose : public engine::Component {
public:
    glm::vec3 landscapePosition{0};
    glm::vec3 portraitPosition{0};
    std::optional<glm::vec3> landscapeLookAt, portraitLookAt;

protected:
    void OnEnable() override {
        applied_ = -1;
        OnUpdate();
    }
    void OnUpdate() override;

private:
    int applied_ = -1;
};

}  // namespace game::scenes
