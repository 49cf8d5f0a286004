/*
 * Reads and writes the transform's local Euler angles as the value being tweened.
 */
#include "engine/ui/rotation_tween.h"

#include "engine/core/transform.h"

namespace engine {

glm::vec3 RotationTween::value() const { return transform()->localEulerAngles(); }

void RotationTween::SetValue(glm::vec3 eulerDeg) { transform()->SetLocalEulerAngles(eulerDeg); }

}  // namespace engine
