/*
 * Follows the toggle through a subscription that lasts from OnCreate to OnDestroy.
 */
#include "game/rocket/toggle_change_color.h"

#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace game {

void ToggleChangeColor::OnCreate() {
    image = GetComponent<engine::Image>();
    if (!toggle) return;
    toggleSub_ = toggle->onValueChanged.Subscribe([this](bool on) { ChangeColor(on); });
    // Applies the starting state, as the subscription covers later changes.
    ChangeColor(toggle->isOn());
}

void ToggleChangeColor::OnDestroy() {
    // The callback captures this, so it must not outlive the component.
    if (toggle && toggleSub_) toggle->onValueChanged.Unsubscribe(toggleSub_);
    toggleSub_ = 0;
}

void ToggleChangeColor::ChangeColor(bool value) {
    if (image) image->color = value ? activeColor : disableColor;
}

}  // namespace game
