/*
 * Moves a raw factor by the frame time over the duration, wraps, bounces or stops it according to
 * the style, then eases it and passes it to the subclass. Restart and Play only set up state and
 * enable the component; the motion happens in Advance.
 */
#include "engine/ui/tween_base.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"

namespace engine {

void TweenBase::Restart(float newDuration, float newDelay) {
    duration = newDuration;
    delay = newDelay;
    started_ = false;
    factor_ = 0;
    direction_ = 1;
    SetEnabled(true);
}

void TweenBase::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    // A tween already running just turns round, without waiting for its delay again.
    if (!enabled()) {
        started_ = false;
        SetEnabled(true);
    }
}

void TweenBase::ResetToBeginning() {
    started_ = false;
    factor_ = direction_ < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

float TweenBase::Ease(float f) const {
    constexpr float pi = std::numbers::pi_v<float>;
    f = std::clamp(f, 0.0f, 1.0f);
    switch (method) {
        case TweenMethod::Linear: break;
        case TweenMethod::EaseIn: f = 1 - std::cos(f * pi * 0.5f); break;
        case TweenMethod::EaseOut: f = std::sin(f * pi * 0.5f); break;
        case TweenMethod::EaseInOut: f = 0.5f - 0.5f * std::cos(f * pi); break;
    }
    return animationCurve.Evaluate(f);
}

void TweenBase::Sample(float factor, bool isFinished) { OnTweenUpdate(Ease(factor), isFinished); }

void TweenBase::OnUpdate() { Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void TweenBase::Advance(float dt) {
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.1 s of delay left and a 0.25 s frame, delayLeft_ becomes -0.15 and the tween
        // advances by 0.15 s.
        dt = -delayLeft_;  // the part of this frame after the delay counts
        delayLeft_ = 0;
    }
    const float step = duration > 0 ? dt / duration : 1.0f;
    factor_ += step * static_cast<float>(direction_);

    switch (style) {
        case TweenStyle::Once: {
            const bool arrived = duration <= 0 || (direction_ > 0 ? factor_ >= 1 : factor_ <= 0);
            if (!arrived) break;
            factor_ = std::clamp(factor_, 0.0f, 1.0f);
            Sample(factor_, true);
            // Disabled before the event, so a handler that restarts the tween is not undone.
            SetEnabled(false);
            onFinished.Raise();
            return;
        }
        case TweenStyle::Loop:
            // Going forward, 1.25 becomes 0.25; in reverse, -0.25 becomes 0.75.
            if (factor_ > 1 || factor_ < 0) factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1 || factor_ < 0) {
                // Each whole unit crossed is one bounce off an end.
                const float whole = std::floor(factor_);
                // A factor of 1.25 gives whole 1 and frac 0.25, so it becomes 0.75 and turns back;
                // 2.25 has bounced twice and stays 0.25 in the same direction.
                const float frac = factor_ - whole;
                const bool odd = static_cast<long long>(std::abs(whole)) % 2 == 1;
                factor_ = odd ? 1 - frac : frac;
                if (odd) direction_ = -direction_;
            }
            break;
    }
    Sample(factor_, false);
}

}  // namespace engine
