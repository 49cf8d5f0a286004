#pragma once
// Gives a separated part its push and spin at the moment the stage machine lets it fall (its
// body's gravity is switched on), so spent stages and fairing halves tumble away instead of
// sliding straight down.
//   auto* d = stage->AddComponent<DropAway>();
//   d->push = {0.3f, -0.5f, 0};  d->spin = {0.4f, 0, 0.6f};
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class DropAway : public engine::Component {
public:
    glm::vec3 push{0};  // velocity given at release, world units per second
    glm::vec3 spin{0};  // angular velocity given at release, radians per second

protected:
    void OnUpdate() override;

private:
    bool released_ = false;
};

}  // namespace game
