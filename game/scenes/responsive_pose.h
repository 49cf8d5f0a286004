#pragma once
// Puts a 3D object at one local position on a wide screen and another on a tall one.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game::scenes {

class ResponsivePose : public engine::Component {
  public:
    glm::vec3 landscapePosition{0};
    glm::vec3 portraitPosition{0};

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
