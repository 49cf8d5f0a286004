#pragma once
// Composes a piece from a seed: key, mode, tempo, chord progressions, patterns and an
// arrangement in sections. Menu pieces are calm (pads, slow arpeggios, bells); game pieces drive
// (drums, bass, lead). The same mood and seed always give the same score.
#include <cstdint>

#include "game/content/music_score.h"

namespace game::content {

MusicScore ComposeMusic(MusicMood mood, uint32_t seed);

}  // namespace game::content
