/*
 * Eases each track's blend toward 0 or 1, as its bool parameter says, and writes the mixed
 * position and colour. Once updates have begun, SetBool only stores the value and OnUpdate does
 * the moving.
 */
#include "game/flow/animator.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
    // The first value a parameter gets is its pose, not a transition from the default.
    if (!started_) Snap();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Apply(AnimatorTrack& t) {
    if (t.rect) t.rect->anchoredPosition = t.offPosition + (t.onPosition - t.offPosition) * t.blend;
    if (t.graphic) t.graphic->color = t.offColor + (t.onColor - t.offColor) * t.blend;
}

void Animator::Snap() {
    for (auto& t : tracks) {
        t.blend = GetBool(t.parameter) ? 1.0f : 0.0f;
        Apply(t);
    }
}

void Animator::OnUpdate() {
    started_ = true;
    // The share of the transition this frame covers: 0.03 s of a 0.12 s transition gives 0.25, and
    // a zero transitionTime finishes at once.
    const float step = transitionTime > 0 ? engine::Time::unscaledDeltaTime() / transitionTime : 1.0f;
    for (auto& t : tracks) {
        const float target = GetBool(t.parameter) ? 1.0f : 0.0f;
        if (t.blend == target) continue;
        // Clamping lands blend exactly on the target, which the equality test above needs to stop.
        t.blend = target > t.blend ? std::min(target, t.blend + step) : std::max(target, t.blend - step);
        Apply(t);
    }
}

}  // namespace game
