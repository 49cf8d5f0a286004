/*
 * Copies a toggle's state into an animator bool, once on enabling and then on each change event.
 * The subscription lasts from OnEnable to OnDisable, and a missing animator or toggle is
 * tolerated.
 */
#include "game/flow/toggle_animation.h"

#include "engine/ui/toggle.h"
#include "game/flow/animator.h"

namespace game {

void ToggleAnimation::OnCreate() {
    animator = GetComponent<Animator>();
    toggle = GetComponent<engine::Toggle>();
}

void ToggleAnimation::OnEnable() {
    if (!toggle) return;
    // The event reports changes only, so the present state is pushed first; otherwise the animator
    // could show a stale value after enabling.
    if (animator) animator->SetBool(animationBoolKey, toggle->isOn());
    toggleSub_ = toggle->onValueChanged.Subscribe([this](bool on) {
        if (animator) animator->SetBool(animationBoolKey, on);
    });
}

void ToggleAnimation::OnDisable() {
    if (toggle && toggleSub_) toggle->onValueChanged.Unsubscribe(toggleSub_);
    // Zero marks that no subscription is held.
    toggleSub_ = 0;
}

}  // namespace game
