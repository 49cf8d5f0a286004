#pragma once
// Scales its object's local scale (a UI object scales about its pivot). Unclamped.
//   ScaleTween::Begin(button, 0.2f, {1.1f, 1.1f, 1});
#include <glm/vec3.hpp>

#include "engine/ui/value_tween.h"

namespace engine {

class ScaleTween : public ValueTween<ScaleTween, glm::vec3> {
public:
    ScaleTween() : ValueTween(glm::vec3(1)) {}

    glm::vec3 value() const;
    void SetValue(glm::vec3 s);
};

}  // namespace engine
