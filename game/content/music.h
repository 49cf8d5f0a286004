#pragma once
// Procedural music: two calm pieces for the menu and two driving ones for the game, composed from
// fixed seeds and rendered at start-up (about a tenth of a second per piece in an optimised build;
// run it on a worker thread). Mono at 22.05 kHz keeps a 90 s piece near 8 MB.
//
//   engine::ClipLibrary::SetProvider("Music/Menu", [] { return content::MakeMusic(content::MusicMood::Menu);
//   });
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/content/music_score.h"

namespace game::content {

constexpr int kMusicSampleRate = 22050;
constexpr int kMusicPiecesPerMood = 2;
constexpr float kMusicPeak = 0.8f;

// "menu_1", "menu_2", "game_1", "game_2" (index from 0).
std::string MusicPieceName(MusicMood mood, int index);
// The seed behind a built-in piece.
uint32_t MusicPieceSeed(MusicMood mood, int index);
// One built-in piece; maxSeconds > 0 renders only its beginning (with a short fade-out), which is
// what tests and previews need.
engine::AudioClipPtr MakeMusicPiece(MusicMood mood, int index, float maxSeconds = 0.0f);
// The same piece composed but not rendered: its name, rate and length, all silent. For runs with no
// audio device, where only the clip's length matters to playback.
engine::AudioClipPtr MakeSilentMusicPiece(MusicMood mood, int index);
// The same piece made while it plays: sample for sample what MakeMusicPiece gives in 16 bits,
// with none of it held (the loudness passes run here, over the piece, keeping only sums).
engine::AudioClipPtr MakeStreamedMusicPiece(MusicMood mood, int index);
// Every built-in piece of a mood, in order.
std::vector<engine::AudioClipPtr> MakeMusic(MusicMood mood);
// Renders any score.
engine::AudioClipPtr RenderMusic(const MusicScore& score, std::string name, int sampleRate = kMusicSampleRate,
                                 float maxSeconds = 0.0f);

}  // namespace game::content
