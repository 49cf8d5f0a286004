/*
 * Derives a widget's state from its own flag, the fade groups above it and the pointer events
 * received, then fades a tint on the target graphic to match. Pointer handlers only record hover
 * and presses; UpdateTransition turns them into a colour when it is next called.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/fade_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // Starts at the widget's own object and climbs. The nearest enabled group that forbids input
    // decides, unless a group below it ignores its parents and ends the walk first.
    for (const Transform* t = transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const auto* g = static_cast<const FadeGroup*>(AsUiKind(c.get(), UiKind::FadeGroup));
            if (!g || !g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

SelectionState Selectable::state() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) ++pressCount_;
}

// Held at zero because a release can arrive for a press that was ignored or that OnDisable already
// cleared.
void Selectable::OnPointerUp(const PointerEvent&) { pressCount_ = std::max(0, pressCount_ - 1); }

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    hovered_ = false;
    pressCount_ = 0;
    tintFrom_ = tintTo_ = glm::vec4(1);
    tintT_ = 1;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(glm::vec4(1));
}

void Selectable::UpdateTransition(float dt, bool groupsAllow) {
    groupsAllow_ = groupsAllow;
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // an image added after the button
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    glm::vec4 target{1};
    if (transition == Transition::ColorTint) {
        const bool usable = groupsAllow && interactable_;
        const glm::vec4 c = !usable       ? colors.disabledColor
                            : IsPressed() ? colors.pressedColor
                            : hovered_    ? colors.highlightedColor
                                          : colors.normalColor;
        target = glm::clamp(c * colors.colorMultiplier, glm::vec4(0), glm::vec4(1));
    }
    if (target != tintTo_) {
        // Starts from the tint now showing, so a state change halfway through a fade does not
        // jump.
        tintFrom_ = g->tint();
        tintTo_ = target;
        tintT_ = 0;
    }
    // The duration test also keeps the division below from dividing by zero. With a duration of
    // 0.1, a dt of 0.025 advances the fade by a quarter.
    if (dt < 0 || colors.fadeDuration <= 0)
        tintT_ = 1;
    else
        tintT_ = std::min(1.0f, tintT_ + dt / colors.fadeDuration);
    g->SetTint(tintFrom_ + (tintTo_ - tintFrom_) * tintT_);
}

}  // namespace engine
