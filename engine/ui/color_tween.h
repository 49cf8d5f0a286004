#pragma once
// Blends the colour of the Image and Text on its object.
//   ColorTween::Begin(label, 0.5f, {1, 0, 0, 1});
#include <glm/vec4.hpp>

#include "engine/ui/value_tween.h"

namespace engine {

class ColorTween : public ValueTween<ColorTween, glm::vec4, true> {
public:
    ColorTween() : ValueTween(glm::vec4(1)) {}

    // The image's colour, else the text's, else white.
    glm::vec4 value() const;
    void SetValue(glm::vec4 c);
};

}  // namespace engine
