/*
 * Interpolates all four colour channels of a text or an image, starting from the present colour.
 * The target is cached at the first access after each enabling; with neither component present,
 * writes do nothing.
 */
#include "game/flow/tween_color_canvas.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

TweenColorCanvas* TweenColorCanvas::Begin(engine::SceneObject* obj, float duration, glm::vec4 color) {
    auto* t = engine::TweenBase::Begin<TweenColorCanvas>(obj, duration);
    t->from = t->Color();
    t->to = color;
    // A zero or negative duration applies the end colour now and stops the tween.
    if (duration <= 0) {
        t->Sample(1, true);
        t->SetEnabled(false);
    }
    return t;
}

void TweenColorCanvas::Cache() {
    mCached = true;
    mText = GetComponent<engine::Text>();
    // The image is looked up only without a text, matching the order in Color and SetColor.
    if (!mText) mSr = GetComponent<engine::Image>();
}

glm::vec4 TweenColorCanvas::Color() {
    if (!mCached) Cache();
    if (mText) return mText->color;
    if (mSr) return mSr->color;
    return {0, 0, 0, 1};
}

void TweenColorCanvas::SetColor(glm::vec4 value) {
    if (!mCached) Cache();
    if (mText)
        mText->color = value;
    else if (mSr)
        mSr->color = value;
}

void TweenColorCanvas::OnTweenUpdate(float factor, bool isFinished) {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    // Red going from 0.2 to 1 stands at 0.6 when the factor is 0.5.
    SetColor(from + (to - from) * f);
}

}  // namespace game
