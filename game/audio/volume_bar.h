#pragma once
// Shared behaviour of MusicVolumeBar and SoundVolumeBar: a slider on the same object that edits
// one volume of UserSettings directly, drops to 0 when the matching switch is turned off and comes
// back to the earlier value when it is turned on.
// OnValueChange is bound to the slider's change event when the bar is created (the settings
// screen's binding); do not bind it again.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "game/audio/user_settings.h"

namespace game {

class VolumeBar : public engine::Component {
public:
    engine::Ref<engine::Slider> bar;
    // The volume to restore when the switch is turned back on; read from the settings' remembered
    // volume at the first frame, so a mute in another screen or run is undone to the player's level.
    float prevValue = 0.5f;

    // Pushes the slider's value into the settings.
    void OnValueChange();

protected:
    virtual bool IsOn() const = 0;
    virtual float Volume() const = 0;
    virtual void SetVolume(float v) const = 0;
    virtual ChangeSettingsEvent& SwitchChanged() const = 0;
    virtual float Remembered() const = 0;
    virtual void Remember(float v) const = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSwitchChanged();

    engine::Ref<engine::Slider> bound_;
    engine::SubscriptionId valueSub_ = 0, switchSub_ = 0;
};

}  // namespace game
