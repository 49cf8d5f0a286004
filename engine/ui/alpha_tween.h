#pragma once
// Fades the alpha of the FadeGroup on its object, or else of its Image and Text.
//   AlphaTween::Begin(panel, 0.3f, 0);   // fade out over 0.3 s
#include "engine/ui/tween_base.h"

namespace engine {

class AlphaTween : public TweenBase {
public:
    float from = 1, to = 1;

    // Starts from the current alpha toward `alpha`; duration <= 0 applies it at once.
    static AlphaTween* Begin(SceneObject* obj, float duration, float alpha);

    // Group alpha if there is a group, else the image's, else the text's, else 1.
    float value() const;
    void SetValue(float a);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
