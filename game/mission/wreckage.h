#pragma once
// A piece of debris of the rescue section: drifts toward +z at `speed` against the craft's own
// motion and vanishes 100 units behind where it appeared. Hitting the craft during the rescue
// loses the mission (checkpoint 23): explosion, the craft tumbles, the loss 1 s later.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class Wreckage : public engine::Component {
public:
    engine::Transform* myTransform = nullptr;  // its own transform, taken on the first frame
    glm::vec3 movePoint{0};
    float speed = 10;

protected:
    void OnUpdate() override;
    void OnContact(const engine::Collision& c) override;
};

}  // namespace game
