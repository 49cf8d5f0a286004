/*
 * Gives a tween one colour, alpha included: reading prefers the image, writing sets both image and
 * text, or nothing without either.
 */
#include "engine/ui/color_tween.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

glm::vec4 ColorTween::value() const {
    if (auto* i = GetComponent<Image>()) return i->color;
    if (auto* x = GetComponent<Text>()) return x->color;
    return glm::vec4(1);
}

void ColorTween::SetValue(glm::vec4 c) {
    if (auto* i = GetComponent<Image>()) i->color = c;
    if (auto* x = GetComponent<Text>()) x->color = c;
}

}  // namespace engine
