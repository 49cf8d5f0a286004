#pragma once
// A volume slider with a mute button for one audio type. It keeps its own stored slider value
// (T + "Volume", default 1) and the volume before the last mute ("Saved " + T + " Volume",
// default 0), T being "Music" or "Sound", and pushes the slider's value into UserSettings.
//   auto* c = sliderObj->AddComponent<AudioSliderController>();   // beside the Slider, 0..1
//   c->type = AudioTypes::Music; c->audioButton = muteButton;
// Below 0.01 counts as muted: the button's image turns half transparent.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace game {

enum class AudioTypes { Music = 0, Sound = 1 };

class AudioSliderController : public engine::Component {
public:
    static constexpr float kMutedBelow = 0.01f;

    AudioTypes type = AudioTypes::Music;
    engine::Ref<engine::Button> audioButton;
    engine::Ref<engine::Slider> slider;
    float savedVolume = 0;

    void OnValueChanged(float value);
    // Mute toggle.
    void OnButtonClick();
    void CheckButtonState();

    // "Music" or "Sound".
    static std::string TypeName(AudioTypes type);
    std::string VolumeKey() const;       // "MusicVolume"
    std::string SavedVolumeKey() const;  // "Saved Music Volume"

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> boundButton_;
    engine::SubscriptionId clickSub_ = 0, valueSub_ = 0;
};

}  // namespace game
