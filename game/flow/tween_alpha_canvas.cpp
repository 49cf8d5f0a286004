/*
 * Finds what can be faded on its object, remembers it, and writes an interpolated alpha to it on
 * each tween step. The targets are looked up at the first read or write after each enabling, since
 * OnEnable clears mCached. Begin starts from the present alpha.
 */
#include "game/flow/tween_alpha_canvas.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

TweenAlphaCanvas* TweenAlphaCanvas::Begin(engine::SceneObject* obj, float duration, float alpha) {
    auto* t = engine::TweenBase::Begin<TweenAlphaCanvas>(obj, duration);
    t->from = t->Alpha();
    t->to = alpha;
    // With no time to run, the end value is applied here and the tween is switched off.
    if (duration <= 0) {
        t->Sample(1, true);
        t->SetEnabled(false);
    }
    return t;
}

void TweenAlphaCanvas::Cache() {
    mCached = true;
    mGroup = GetComponent<engine::FadeGroup>();
    mSr = GetComponent<engine::Image>();
    mText = GetComponent<engine::Text>();
    if (mText) {
        // With a text present the material and the fade group are not looked up; an image found
        // above still takes precedence in SetAlpha.
        textColor = mText->color;
        return;
    }
    if (!mSr) {
        if (auto* r = GetComponent<engine::MeshRenderer>()) mMat = r->material();
    }
    if (mGroup) alphaGroup = mGroup->alpha;
}

float TweenAlphaCanvas::Alpha() {
    if (!mCached) Cache();
    if (mSr) return mSr->color.a;
    if (mMat) return mMat->color.a;
    return 1;
}

void TweenAlphaCanvas::SetAlpha(float value) {
    if (!mCached) Cache();
    if (mSr) {
        mSr->color.a = value;
    } else if (mMat) {
        mMat->color.a = value;
    } else if (mText) {
        // Someone recoloured the text meanwhile: keep their colour, fade only its alpha.
        const glm::vec4 d = mText->color - textColor;
        // The sum is a squared distance, so 1e-10 means a colour change of about 0.00001. The
        // text's last written colour is kept in textColor, so an untouched text gives about 0.
        if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a >= 1e-10f) textColor = mText->color;
        textColor.a = value;
        mText->color = textColor;
    } else if (mGroup) {
        alphaGroup = value;
        mGroup->alpha = value;
    }
}

void TweenAlphaCanvas::OnTweenUpdate(float factor, bool isFinished) {
    // The clamp keeps an overshooting curve between from and to. Fading 1 to 0, a factor of 0.25
    // gives 0.75.
    const float f = std::clamp(factor, 0.0f, 1.0f);
    SetAlpha(from + (to - from) * f);
}

}  // namespace game
