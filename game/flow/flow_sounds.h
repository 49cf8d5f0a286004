#pragma once
// The menus' and the rocket builder's link to the audio module: effects by name and the two
// switches. Kept in one place so the flow code reads the same whichever audio build is linked.
//   FlowSounds::PlayClick();
//   FlowSounds::SetSoundEnabled(!FlowSounds::IsSoundEnabled());
#include <string>

#include "engine/core/event.h"

namespace game {

class FlowSounds {
public:
    static void Play(const std::string& name);
    static void PlayClick();
    static bool IsSoundEnabled();
    static bool IsMusicEnabled();
    static void SetSoundEnabled(bool on);
    static void SetMusicEnabled(bool on);
    // Loads the stored audio settings.
    static void ReadSettings();

    // Every effect asked for, by name ("click" for the click sound); tests listen here.
    static engine::Event<const std::string&>& played();
};

}  // namespace game
