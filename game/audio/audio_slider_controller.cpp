/*
 * Everything hangs on the slider's change event: a drag, or a SetValue made here, raises it, and
 * OnValueChanged stores the value, pushes it to the matching UserSettings volume and refreshes the
 * button. The mute button therefore only has to move the slider. OnCreate must run before OnStart,
 * which uses the slider found there.
 */
#include "game/audio/audio_slider_controller.h"

#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/audio/user_settings.h"

namespace game {

std::string AudioSliderController::TypeName(AudioTypes t) {
    return t == AudioTypes::Sound ? "Sound" : "Music";
}
std::string AudioSliderController::VolumeKey() const { return TypeName(type) + "Volume"; }
std::string AudioSliderController::SavedVolumeKey() const { return "Saved " + TypeName(type) + " Volume"; }

void AudioSliderController::OnCreate() {
    slider = GetComponent<engine::Slider>();
    savedVolume = engine::Prefs::GetFloat(SavedVolumeKey(), 0);
}

void AudioSliderController::OnStart() {
    if (engine::Button* b = audioButton.Get()) {
        // Remembers the button really subscribed to, because the public audioButton may be
        // reassigned before OnDestroy unsubscribes.
        boundButton_ = b;
        clickSub_ = b->onClick.Subscribe([this] { OnButtonClick(); });
    }
    if (!slider) return;
    // Subscribed before the stored value is set, so a change made by that SetValue also reaches
    // UserSettings.
    valueSub_ = slider->onValueChanged.Subscribe([this](float v) { OnValueChanged(v); });
    slider->SetValue(engine::Prefs::GetFloat(VolumeKey(), 1));
    // An unchanged slider raises nothing; the button still has to show a stored mute.
    CheckButtonState();
}

void AudioSliderController::OnDestroy() {
    if (engine::Button* b = boundButton_.Get()) b->onClick.Unsubscribe(clickSub_);
    if (engine::Slider* s = slider.Get()) s->onValueChanged.Unsubscribe(valueSub_);
}

void AudioSliderController::OnValueChanged(float value) {
    engine::Prefs::SetFloat(VolumeKey(), value);
    engine::Prefs::Save();
    const float v = slider ? slider->value() : value;
    if (type == AudioTypes::Sound)
        UserSettings::SetSoundVolume(v);
    else
        UserSettings::SetMusicVolume(v);
    CheckButtonState();
}

void AudioSliderController::CheckButtonState() {
    engine::Button* b = audioButton.Get();
    if (!b || !slider) return;
    auto* image = b->gameObject()->GetComponent<engine::Image>();
    if (!image) return;
    const float alpha = slider->value() < kMutedBelow ? 0.5f : 1.0f;
    image->color = {1, 1, 1, alpha};
}

void AudioSliderController::OnButtonClick() {
    if (!slider) return;
    const bool audible = slider->value() > kMutedBelow;
    if (audible) {
        // Read before the slider drops to 0. A click at 0.6 saves 0.6 and moves to 0; the next
        // click finds 0, which is not above 0.01, and returns to 0.6.
        savedVolume = slider->value();
        engine::Prefs::SetFloat(SavedVolumeKey(), savedVolume);
    }
    slider->SetValue(audible ? 0.0f : savedVolume);
}

}  // namespace game
