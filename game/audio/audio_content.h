#pragma once
// The game's audio assets: the synthesized clips behind the folders "Sounds", "Music/Menu" and
// "Music/Game", and the object templates the audio components spawn or the scenes place.
//   RegisterAudioContent();                    // main thread, at start-up, before any scene builds
//   auto op = PrepareAudioContentAsync();      // optional: render on a worker during a loading screen
//   co_await op;                               // ...then the players find every clip ready
// Without a preparation the clips are rendered on first use, on the thread that loads the folder.
#include <functional>
#include <memory>

#include "engine/core/async_operation.h"

namespace game {

// A track: an AudioSource plus a CustomMusicSource (MusicPlayer::TrackTemplate).
inline constexpr const char* kMusicTrackTemplate = "Audio/MusicTrack";
// A positioned one-off sound: an AudioSource plus a CustomAudioSource (SoundPlayer::CustomSource).
inline constexpr const char* kPositionedSoundTemplate = "Audio/PositionedSound";
// A MusicPlayer wired to kMusicTrackTemplate.
inline constexpr const char* kMusicPlayerTemplate = "Audio/MusicPlayer";
// A SoundPlayer with its AudioSource, wired to kPositionedSoundTemplate.
inline constexpr const char* kSoundPlayerTemplate = "Audio/SoundPlayer";

// RegisterAudioClips and RegisterAudioTemplates. Safe to call again (after Resources::Clear or
// ClipLibrary::Clear): clips already in a folder are not added twice.
void RegisterAudioContent();
// The providers of "Sounds", "Music/Menu" and "Music/Game" (rendered on first load).
void RegisterAudioClips();
// The four templates above.
void RegisterAudioTemplates();

// Renders every clip not rendered yet; the folders then fill from these results. Safe on any
// thread and against concurrent first use (the loser waits for the clips instead of rendering
// them twice). `progress` receives 0..1 on the calling thread. Fits SceneDesc::prepare.
void PrepareAudioContent(const std::function<void(float)>& progress = {});

// PrepareAudioContent on a worker thread; the operation's progress follows it and the operation
// completes on the main thread (frame step 8). One preparation per run: later calls return it.
std::shared_ptr<engine::AsyncOperation> PrepareAudioContentAsync();

// Waits for a worker that PrepareAudioContentAsync started: the program calls it before it ends,
// as the work reads tables that go with the program's statics.
void FinishAudioContentWork();

// True once every clip has been rendered.
bool IsAudioContentPrepared();

}  // namespace game
