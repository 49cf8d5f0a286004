#pragma once
// Blends the colour of the text on its object, or else of its image.
//   TweenColorCanvas::Begin(label, 0.25f, {1, 0.8f, 0.2f, 1});
#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/ui/tween_base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class TweenColorCanvas : public engine::TweenBase {
public:
    glm::vec4 from{1, 1, 1, 1}, to{1, 1, 1, 1};
    bool mCached = false;
    engine::Ref<engine::Text> mText;
    engine::Ref<engine::Image> mSr;

    static TweenColorCanvas* Begin(engine::SceneObject* obj, float duration, glm::vec4 color);

    // The text's colour, else the image's, else opaque black.
    glm::vec4 Color();
    void SetColor(glm::vec4 value);
    glm::vec4 value() { return Color(); }

    void SetStartToCurrentValue() override { from = Color(); }
    void SetEndToCurrentValue() override { to = Color(); }
    void SetCurrentValueToStart() override { SetColor(from); }
    void SetCurrentValueToEnd() override { SetColor(to); }

protected:
    void OnEnable() override { mCached = false; }
    void OnTweenUpdate(float factor, bool isFinished) override;

private:
    void Cache();
};

}  // namespace game
