#include "engine/ui/rotation_tween.h"

#include "engine/core/transform.h"

namespace engine {

RotationTween* RotationTween::Begin(SceneObject* obj, float duration, glm::vec3 eulerDeg) {
    auto* t = TweenBase::Begin<RotationTween>(obj, duration);
    t->from = t->value();
    t->to = eulerDeg;
    if (duration <= 0) {
        t->Sample(1, true);
        t->SetEnabled(false);
    }
    return t;
}

glm::vec3 RotationTween::value() const { return transform()->localEulerAngles(); }

void RotationTween::SetValue(glm::vec3 eulerDeg) { transform()->SetLocalEulerAngles(eulerDeg); }

void RotationTween::OnTweenUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

}  // namespace engine
