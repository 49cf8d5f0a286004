#pragma once
// Moves a UI object's anchoredPosition (x, y; z unused), or another object's local position
// (world position when worldSpace). Unclamped, so an overshooting curve overshoots.
//   PositionTween::Begin(card, 0.4f, {0, -200, 0});
#include <glm/vec3.hpp>

#include "engine/ui/tween_base.h"

namespace engine {

class PositionTween : public TweenBase {
public:
    glm::vec3 from{0}, to{0};
    bool worldSpace = false;

    static PositionTween* Begin(SceneObject* obj, float duration, glm::vec3 pos);

    glm::vec3 value() const;
    void SetValue(glm::vec3 p);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
