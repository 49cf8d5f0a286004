#pragma once
// Frames the lift-off: while the rocket rises (state 10) the pad camera leaves the desk for a view
// from beside the pad, low enough to show the whole rocket, its flame and the tower, and keeps the
// rocket in the middle of the picture as it climbs.
//   cam->AddComponent<LiftOffCamera>()->rocket = gc.rocketScene3;
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

class LiftOffCamera : public engine::Component {
public:
    static constexpr glm::vec3 kStandOff{5.5f, 2.4f, 11.5f};  // from the rocket's base at the start
    static constexpr glm::vec3 kLookAbove{0, 2.6f, 0};        // the middle of the rocket
    static constexpr float kMoveSeconds = 1.6f;

    engine::Ref<engine::SceneObject> rocket;

protected:
    void OnLateUpdate() override;

private:
    float t_ = -1;  // < 0: not moving (not the lift-off)
    glm::vec3 from_{0}, base_{0};
    glm::quat fromTurn_{1, 0, 0, 0};
};

}  // namespace game
