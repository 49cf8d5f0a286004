#pragma once
// The game's sound effects, synthesized at start-up: 44.1 kHz mono clips named as the sound player
// asks for them ("click", "win", "hit1", ...). All share one loudness so none drowns the others,
// and none peaks above kSoundPeak.
//
//   engine::ClipLibrary::SetProvider("Sounds", [] { return content::MakeSoundEffects(); });
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game::content {

constexpr int kSoundSampleRate = 44100;
constexpr float kSoundPeak = 0.8f;

// Every effect's name, in the order MakeSoundEffects returns them.
const std::vector<std::string>& SoundEffectNames();
// One effect by name; null for an unknown name.
engine::AudioClipPtr MakeSoundEffect(std::string_view name);
// The same effect held by its length only (as trimmed from the rendering), with no samples and
// no loudness pass: for runs with no audio device, where only the length matters to playback.
engine::AudioClipPtr MakeSilentSoundEffect(std::string_view name);
std::vector<engine::AudioClipPtr> MakeSoundEffects();

}  // namespace game::content
