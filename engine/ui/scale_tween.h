#pragma once
// Scales its object's local scale (a UI object scales about its pivot). Unclamped.
//   ScaleTween::Begin(button, 0.2f, {1.1f, 1.1f, 1});
#include <glm/vec3.hpp>

#include "engine/ui/tween_base.h"

namespace engine {

class ScaleTween : public TweenBase {
public:
    glm::vec3 from{1}, to{1};

    static ScaleTween* Begin(SceneObject* obj, float duration, glm::vec3 scale);

    glm::vec3 value() const;
    void SetValue(glm::vec3 s);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
