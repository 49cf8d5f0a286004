#pragma once
// Fades the alpha of whatever its object shows: an image, else a renderer's material, else a
// text (keeping the text's own colour), else a fade group. First match wins.
//   TweenAlphaCanvas::Begin(panel, 0.3f, 0);   // fade out; duration <= 0 applies at once
#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/ui/tween_base.h"

namespace engine {
class FadeGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class TweenAlphaCanvas : public engine::TweenBase {
public:
    float from = 1, to = 1;
    bool mCached = false;
    engine::Ref<engine::FadeGroup> mGroup;
    engine::MaterialPtr mMat;
    engine::Ref<engine::Text> mText;
    engine::Ref<engine::Image> mSr;
    glm::vec4 textColor{1, 1, 1, 1};
    float alphaGroup = 1;

    static TweenAlphaCanvas* Begin(engine::SceneObject* obj, float duration, float alpha);

    // The image's alpha, else the material's, else 1 (a text or a fade group reads as 1).
    float Alpha();
    void SetAlpha(float value);
    float Value() { return Alpha(); }
    void SetValue(float value) { SetAlpha(value); }

    void SetStartToCurrentValue() override { from = Alpha(); }
    void SetEndToCurrentValue() override { to = Alpha(); }

protected:
    void OnEnable() override { mCached = false; }
    void OnTweenUpdate(float factor, bool isFinished) override;

private:
    void Cache();
};

}  // namespace game
