#include "engine/ui/scale_tween.h"

#include "engine/core/transform.h"

namespace engine {

ScaleTween* ScaleTween::Begin(SceneObject* obj, float duration, glm::vec3 scale) {
    return BeginToward<ScaleTween>(obj, duration, scale);
}

glm::vec3 ScaleTween::value() const { return transform()->localScale(); }

void ScaleTween::SetValue(glm::vec3 s) { transform()->SetLocalScale(s); }

void ScaleTween::OnTweenUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

}  // namespace engine
