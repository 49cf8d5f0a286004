#pragma once
// Blends the colour of the Image and Text on its object.
//   ColorTween::Begin(label, 0.5f, {1, 0, 0, 1});
#include <glm/vec4.hpp>

#include "engine/ui/tween_base.h"

namespace engine {

class ColorTween : public TweenBase {
public:
    glm::vec4 from{1, 1, 1, 1}, to{1, 1, 1, 1};

    static ColorTween* Begin(SceneObject* obj, float duration, glm::vec4 color);

    // The image's colour, else the text's, else white.
    glm::vec4 value() const;
    void SetValue(glm::vec4 c);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
