/*
 * Switches two optional icons according to the slider's value, once at start and again on each
 * change event.
 */
#include "game/audio/volume_slider_icon_view.h"

namespace game {

void VolumeSliderIconView::OnCreate() {
    _slider = GetComponent<engine::Slider>();
    if (_slider) sub_ = _slider->onValueChanged.Subscribe([this](float v) { Refresh(v); });
}

void VolumeSliderIconView::OnStart() {
    // The icons must match the initial value even if the slider never changes, so the first
    // refresh does not wait for an event.
    if (_slider) Refresh(_slider->value());
}

void VolumeSliderIconView::OnDestroy() {
    if (engine::Slider* s = _slider.Get()) s->onValueChanged.Unsubscribe(sub_);
}

void VolumeSliderIconView::Refresh(float value) {
    if (engine::SceneObject* on = _enableIcon.Get()) on->SetActive(value > 0);
    if (engine::SceneObject* off = _disableIcon.Get()) off->SetActive(value <= 0);
}

}  // namespace game
