#pragma once
// Fades the alpha of the FadeGroup on its object, or else of its Image and Text.
//   AlphaTween::Begin(panel, 0.3f, 0);   // fade out over 0.3 s
#include "engine/ui/value_tween.h"

namespace engine {

class AlphaTween : public ValueTween<AlphaTween, float, true> {
public:
    AlphaTween() : ValueTween(1) {}

    // Group alpha if there is a group, else the image's, else the text's, else 1.
    float value() const;
    void SetValue(float a);
};

}  // namespace engine
