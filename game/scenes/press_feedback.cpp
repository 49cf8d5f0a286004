/*
 * Eases a widget's scale towards a goal picked on each update from its selectable's state;
 * disabling it snaps the scale back to 1.
 */
#include "game/scenes/press_feedback.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"

namespace game::ui {

void PressFeedback::OnCreate() { target_ = GetComponent<engine::Selectable>(); }

void PressFeedback::OnUpdate() {
    auto* s = target_.Get();
    if (!s) return;
    const bool usable = s->IsInteractable();
    const float goal = !usable ? 1.0f : s->IsPressed() ? pressScale : s->IsHighlighted() ? hoverScale : 1.0f;
    // At speed 18 a frame of 1/60 s covers 0.3 of the remaining way; the clamp keeps a long frame
    // from overshooting.
    const float t = std::clamp(engine::Time::unscaledDeltaTime() * speed, 0.0f, 1.0f);
    scale_ += (goal - scale_) * t;
    transform()->SetLocalScale({scale_, scale_, 1});
}

void PressFeedback::OnDisable() {
    scale_ = 1;
    transform()->SetLocalScale({1, 1, 1});
}

}  // namespace game::ui
