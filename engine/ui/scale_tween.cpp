/*
 * Reads and writes the transform's local scale as the value being tweened.
 */
#include "engine/ui/scale_tween.h"

#include "engine/core/transform.h"

namespace engine {

glm::vec3 ScaleTween::value() const { return transform()->localScale(); }

void ScaleTween::SetValue(glm::vec3 s) { transform()->SetLocalScale(s); }

}  // namespace engine
