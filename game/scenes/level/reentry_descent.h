#pragma once
// What the re-entry shows over its minute: the Earth comes up from a curved limb far below to a
// near, flatter horizon, its land and clouds slide past under the shuttle faster and faster, the
// sky turns from black to blue, and the camera drifts slowly around the shuttle.
//   auto* d = section->AddComponent<ReentryDescent>();
//   d->earth = ReentryDescent::BuildEarth(section->transform());  d->shuttle = ...; d->camera = ...;
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class ReentryDescent : public engine::Component {
public:
    static constexpr float kEarthRadius = 2500;

    engine::Ref<engine::SceneObject> earth;    // kept under the shuttle, turned as it flies on
    engine::Ref<engine::SceneObject> shuttle;  // the re-entry shuttle (moved by the stage machine)
    engine::Ref<engine::SceneObject> camera;   // the camera inside its rig behind the shuttle
    glm::vec3 cameraAim{0};                    // shuttle-local point the camera looks at

    // The shuttle's height above the ground at a point of the re-entry (0 at "Go", 1 at its end).
    static float Altitude(float progress);
    // The globe with its land, ice and a deck of clouds along the way the shuttle flies.
    static engine::SceneObject* BuildEarth(engine::Transform* parent);

    float progress() const { return progress_; }

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    float progress_ = 0;
    float swaySeconds_ = 0;
    float startZ_ = 0;
};

}  // namespace game
