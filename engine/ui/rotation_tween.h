#pragma once
// Turns its object's local rotation through Euler angles in degrees (0 to 360 is a full turn).
//   RotationTween::Begin(spinner, 1, {0, 0, 360})->style = TweenStyle::Loop;
#include <glm/vec3.hpp>

#include "engine/ui/tween_base.h"

namespace engine {

class RotationTween : public TweenBase {
public:
    glm::vec3 from{0}, to{0};

    static RotationTween* Begin(SceneObject* obj, float duration, glm::vec3 eulerDeg);

    glm::vec3 value() const;  // local Euler angles, degrees
    void SetValue(glm::vec3 eulerDeg);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
