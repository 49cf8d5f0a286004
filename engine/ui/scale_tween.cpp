#include "engine/ui/scale_tween.h"

#include "engine/core/transform.h"

namespace engine {

ScaleTween* ScaleTween::Begin(SceneObject* obj, float duration, glm::vec3 scale) {
    auto* t = TweenBase::Begin<ScaleTween>(obj, duration);
    t->from = t->value();
    t->to = scale;
    if (duration <= 0) {
        t->Sample(1, true);
        t->SetEnabled(false);
    }
    return t;
}

glm::vec3 ScaleTween::value() const { return transform()->localScale(); }

void ScaleTween::SetValue(glm::vec3 s) { transform()->SetLocalScale(s); }

void ScaleTween::OnTweenUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

}  // namespace engine
