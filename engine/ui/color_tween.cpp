#include "engine/ui/color_tween.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

ColorTween* ColorTween::Begin(SceneObject* obj, float duration, glm::vec4 color) {
    return BeginToward<ColorTween>(obj, duration, color);
}

glm::vec4 ColorTween::value() const {
    if (auto* i = GetComponent<Image>()) return i->color;
    if (auto* x = GetComponent<Text>()) return x->color;
    return glm::vec4(1);
}

void ColorTween::SetValue(glm::vec4 c) {
    if (auto* i = GetComponent<Image>()) i->color = c;
    if (auto* x = GetComponent<Text>()) x->color = c;
}

void ColorTween::OnTweenUpdate(float factor, bool) {
    SetValue(from + (to - from) * std::clamp(factor, 0.0f, 1.0f));
}

}  // namespace engine
