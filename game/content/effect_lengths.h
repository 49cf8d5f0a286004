#pragma once
// The sound effects' lengths worked out at build time by their own synthesis, for runs with no
// audio device (they hold an effect by its length alone).
//   if (auto clip = content::BuiltSilentSoundEffect("click")) ...   // else synthesise it
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace game::content {

// The effect as MakeSilentSoundEffect makes it, from the table; null when the build made no
// table (a cross build) or names no such effect.
engine::AudioClipPtr BuiltSilentSoundEffect(std::string_view name);

}  // namespace game::content
