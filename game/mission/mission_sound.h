#pragma once
// The stage machine's and actors' sound effects: by name, at volume 1, through the sound
// player when there is one. Every request is also raised on played(), so tests hear what a
// stage asked for without an audio device.
//   MissionSound::Play("countdown1");
//   MissionSound::PlayClick();
#include <string>

#include "engine/core/event.h"

namespace game {

class MissionSound {
public:
    static void Play(const std::string& name);
    // The click sound ("click").
    static void PlayClick();
    static engine::Event<const std::string&>& played();
};

}  // namespace game
