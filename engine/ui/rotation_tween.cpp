#include "engine/ui/rotation_tween.h"

#include "engine/core/transform.h"

namespace engine {

RotationTween* RotationTween::Begin(SceneObject* obj, float duration, glm::vec3 eulerDeg) {
    return BeginToward<RotationTween>(obj, duration, eulerDeg);
}

glm::vec3 RotationTween::value() const { return transform()->localEulerAngles(); }

void RotationTween::SetValue(glm::vec3 eulerDeg) { transform()->SetLocalEulerAngles(eulerDeg); }

void RotationTween::OnTweenUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

}  // namespace engine
