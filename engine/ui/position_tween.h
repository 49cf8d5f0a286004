#pragma once
// Moves a UI object's anchoredPosition (x, y; z unused), or another object's local position
// (world position when worldSpace). Unclamped, so an overshooting curve overshoots.
//   PositionTween::Begin(card, 0.4f, {0, -200, 0});
#include <glm/vec3.hpp>

#include "engine/ui/value_tween.h"

namespace engine {

class PositionTween : public ValueTween<PositionTween, glm::vec3> {
public:
    PositionTween() : ValueTween(glm::vec3(0)) {}

    bool worldSpace = false;
    glm::vec3 value() const;
    void SetValue(glm::vec3 p);
};

}  // namespace engine
