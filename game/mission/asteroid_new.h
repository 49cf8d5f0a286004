#pragma once
// A background asteroid thrown by SpawnAsteroids: falls to height -1 at the field's fall speed
// times its template's koef. It takes its speed when enabled, during instantiation, so a koef
// written afterwards is kept but does not change the speed.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class AsteroidNew : public engine::Component {
public:
    glm::vec3 movePoint{0};
    float speed = 0;
    float koef = 1;

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

}  // namespace game
