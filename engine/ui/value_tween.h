#pragma once
// A tween between two values of one type: `from`, `to`, Begin and the copy operations between
// them and the target, written once over the subclass's value() and SetValue().
//   class ScaleTween : public ValueTween<ScaleTween, glm::vec3> {
//   public:
//       ScaleTween() : ValueTween(glm::vec3(1)) {}
//       glm::vec3 value() const;  void SetValue(glm::vec3 s);
//   };
//   ScaleTween::Begin(obj, 0.3f, glm::vec3(2));   // from the current scale toward 2
// With ClampFactor an overshooting curve stops at the end values (alpha and colour cannot overshoot).
#include <algorithm>

#include "engine/ui/tween_base.h"

namespace engine {

template <class Self, class V, bool ClampFactor = false> class ValueTween : public TweenBase {
public:
    V from, to;

    // Gets or adds the tween and runs it from the current value toward `target`; duration <= 0
    // applies it at once and leaves the tween disabled.
    static Self* Begin(SceneObject* obj, float duration, V target) {
        Self* t = TweenBase::Begin<Self>(obj, duration);
        t->from = t->value();
        t->to = target;
        if (duration <= 0) {
            t->Sample(1, true);
            t->SetEnabled(false);
        }
        return t;
    }

    void SetStartToCurrentValue() override { from = self().value(); }
    void SetEndToCurrentValue() override { to = self().value(); }
    void SetCurrentValueToStart() override { self().SetValue(from); }
    void SetCurrentValueToEnd() override { self().SetValue(to); }

protected:
    explicit ValueTween(V initial) : from(initial), to(initial) {}

    void OnTweenUpdate(float factor, bool) override {
        if constexpr (ClampFactor) factor = std::clamp(factor, 0.0f, 1.0f);
        self().SetValue(from + (to - from) * factor);
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace engine
