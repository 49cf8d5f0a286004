/*
 * Ties a slider to one volume through the virtual accessors. Slider changes flow into the settings
 * by OnValueChange; switch changes flow back by OnSwitchChanged, which updates the setting first
 * and then the slider. The slider subscription starts in OnCreate, the switch subscription in
 * OnStart, and OnDestroy ends both.
 */
#include "game/audio/volume_bar.h"

#include "engine/core/scene_object.h"

namespace game {

void VolumeBar::OnCreate() {
    bound_ = GetComponent<engine::Slider>();
    if (engine::Slider* s = bound_.Get())
        valueSub_ = s->onValueChanged.Subscribe([this](float) { OnValueChange(); });
}

void VolumeBar::OnStart() {
    bar = GetComponent<engine::Slider>();
    prevValue = Remembered();
    if (bar) bar->SetValue(Volume());
    switchSub_ = SwitchChanged().Subscribe([this] { OnSwitchChanged(); });
}

void VolumeBar::OnDestroy() {
    if (switchSub_) SwitchChanged().Unsubscribe(switchSub_);
    if (engine::Slider* s = bound_.Get()) s->onValueChanged.Unsubscribe(valueSub_);
    switchSub_ = valueSub_ = 0;
}

void VolumeBar::OnValueChange() {
    if (bar) SetVolume(bar->value());
}

void VolumeBar::OnSwitchChanged() {
    if (!bar) return;
    const float value = bar->value();
    // Switching off at 0.8 remembers 0.8 and sets 0; switching on again at 0 sets 0.8.
    if (!IsOn() && value > 0) {
        prevValue = value;
        Remember(value);
        SetVolume(0);
    } else if (IsOn() && value == 0) {
        SetVolume(prevValue);
    } else {
        return;
    }
    bar->SetValue(Volume());
}

}  // namespace game
