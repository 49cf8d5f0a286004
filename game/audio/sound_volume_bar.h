#pragma once
// The sound volume slider of a settings screen: edits UserSettings' sound volume, and drops
// to 0 while sound is switched off (restoring the earlier value when it is switched on).
//   sliderObj->AddComponent<SoundVolumeBar>();   // beside the Slider, 0..1
#include "game/audio/volume_bar.h"

namespace game {

class SoundVolumeBar : public VolumeBar {
protected:
    bool IsOn() const override { return UserSettings::IsSoundEnabled(); }
    float Volume() const override { return UserSettings::SoundVolume(); }
    void SetVolume(float v) const override { UserSettings::SetSoundVolume(v); }
    ChangeSettingsEvent& SwitchChanged() const override { return UserSettings::SoundChanged; }
    float Remembered() const override { return UserSettings::SoundVolumeToRestore(); }
    void Remember(float v) const override { UserSettings::RememberSoundVolume(v); }
};

}  // namespace game
