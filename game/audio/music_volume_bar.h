#pragma once
// The music volume slider of a settings screen: edits UserSettings' music volume, and drops
// to 0 while music is switched off (restoring the earlier value when it is switched on).
//   sliderObj->AddComponent<MusicVolumeBar>();   // beside the Slider, 0..1
#include "game/audio/volume_bar.h"

namespace game {

class MusicVolumeBar : public VolumeBar {
protected:
    bool IsOn() const override { return UserSettings::IsMusicEnabled(); }
    float Volume() const override { return UserSettings::MusicVolume(); }
    void SetVolume(float v) const override { UserSettings::SetMusicVolume(v); }
    ChangeSettingsEvent& SwitchChanged() const override { return UserSettings::MusicChanged; }
    float Remembered() const override { return UserSettings::MusicVolumeToRestore(); }
    void Remember(float v) const override { UserSettings::RememberMusicVolume(v); }
};

}  // namespace game
