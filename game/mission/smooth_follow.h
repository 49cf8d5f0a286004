#pragma once
// A follow camera: stays Distance behind its target's heading and Height above it, easing its
// heading and height toward the target's, and looks at the target. Runs in the late update,
// after everything else has moved.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class SmoothFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Target;
    float Distance = 10;
    float Height = 5;
    float HeightDamping = 2;
    float RotationDamping = 3;

protected:
    void OnLateUpdate() override;
};

}  // namespace game
