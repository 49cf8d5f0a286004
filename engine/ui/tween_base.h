#pragma once
// Base of tweens: advances a factor from 0 to 1 over `duration` seconds after `delay`, eases it
// and hands it to OnTweenUpdate. The component being enabled means playing; a Once tween
// disables itself when it arrives, then raises onFinished.
//   class Glow : public TweenBase {
//       void OnTweenUpdate(float f, bool finished) override { image->color.a = f; }
//   };
//   auto* g = TweenBase::Begin<Glow>(obj, 0.5f);   // get or add, restart from the beginning
//   g->style = TweenStyle::PingPong;
//   g->onFinished += [] { ... };                    // Once only
//   g->PlayReverse();                               // back toward 0 from where it is
// Easing: `method`, then `animationCurve` (identity unless set; may overshoot).
// Time: real (unscaled) seconds when ignoreTimeScale, otherwise game seconds.
// Begin does not sample: a subclass's own Begin sets its values, and for duration <= 0 calls
// Sample(1, true) and disables the tween itself (ValueTween does both for the value tweens).
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/ui/animation_curve.h"

namespace engine {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut };

class TweenBase : public Component {
public:
    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    AnimationCurve animationCurve;
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    Event<> onFinished;

    // Raw position 0..1 before easing.
    float tweenFactor() const { return factor_; }
    // +1 toward the end, -1 toward the start.
    int direction() const { return direction_; }
    bool isPlaying() const { return isActiveAndEnabled(); }

    // Gets or adds the tween of type T on obj and restarts it forward from 0.
    template <class T> static T* Begin(SceneObject* obj, float duration, float delay = 0) {
        static_assert(std::is_base_of_v<TweenBase, T>);
        T* t = obj->GetComponent<T>();
        if (!t) t = obj->AddComponent<T>();
        t->Restart(duration, delay);
        return t;
    }
    // Restart forward from 0 with this duration and delay, enabled.
    void Restart(float duration, float delay = 0);

    // Plays toward the end (forward) or the start from the current factor; the delay applies
    // again when the tween was stopped.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Plays in the other direction.
    void Toggle() { Play(direction_ < 0); }
    // Back to the start of the current direction (factor 0 forward, 1 reverse), applied now.
    void ResetToBeginning();
    // Applies a raw factor at once (eased, then OnTweenUpdate); does not move the playhead.
    void Sample(float factor, bool isFinished);
    // The eased value of a raw factor.
    float Ease(float factor) const;

    // Copy operations between the target's current value and the start/end values.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}
    virtual void SetCurrentValueToStart() {}
    virtual void SetCurrentValueToEnd() {}

protected:
    // The step hook: the eased factor (may leave 0..1 with an overshooting curve) and whether
    // the tween has just arrived.
    virtual void OnTweenUpdate(float factor, bool isFinished) = 0;
    void OnUpdate() override;
    void OnDisable() override { started_ = false; }

private:
    void Advance(float dt);

    float factor_ = 0;
    int direction_ = 1;
    bool started_ = false;
    float delayLeft_ = 0;
};

}  // namespace engine
