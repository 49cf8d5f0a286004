#pragma once
// Turns its object's local rotation through Euler angles in degrees (0 to 360 is a full turn).
//   RotationTween::Begin(spinner, 1, {0, 0, 360})->style = TweenStyle::Loop;
#include <glm/vec3.hpp>

#include "engine/ui/value_tween.h"

namespace engine {

class RotationTween : public ValueTween<RotationTween, glm::vec3> {
public:
    RotationTween() : ValueTween(glm::vec3(0)) {}

    glm::vec3 value() const;  // local Euler angles, degrees
    void SetValue(glm::vec3 eulerDeg);
};

}  // namespace engine
