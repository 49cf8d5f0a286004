#pragma once
// Writes a clip as a 16-bit PCM WAV file, for listening to generated content during development.
#include <string>

#include "engine/audio/audio_clip.h"

namespace game::content {

// False (with `error` set when given) if the clip is empty or malformed or the file cannot be
// written; a partly written file is removed.
bool WriteWav(const engine::AudioClip& clip, const std::string& path, std::string* error = nullptr);

}  // namespace game::content
