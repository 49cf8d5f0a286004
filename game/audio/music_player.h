#pragma once
// Background music for the whole run. Two playlists, loaded at creation from the clip folders
// "Music/Menu" and "Music/Game", and a mode that follows the name of every loaded scene (loading
// screens keep the current music). Each piece plays on a track spawned from TrackTemplate, a
// child of the player; when a track ends the player starts another random piece of the mode.
//   auto* obj = SceneObject::Create("MusicPlayer");
//   obj->AddComponent<MusicPlayer>()->TrackTemplate = kMusicTrackTemplate;  // in a scene build
// The first player created becomes Instance and survives scene loads; later copies destroy their
// own object. Instance() is null when there is none.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Scene;
}

namespace game {

class CustomMusicSource;

enum class MusicMode { None = 0, Menu = 1, Game = 2 };

class MusicPlayer : public engine::Component {
public:
    static MusicPlayer* Instance();
    // Both read the music switch.
    static bool IsEnabled();
    static bool IsAvailable();

    // Object template path of a track (an AudioSource plus a CustomMusicSource); empty: none.
    std::string TrackTemplate;
    // No music of its own at start and no chaining; mode changes still switch the piece.
    bool IsCustomMode = false;
    // Play does nothing.
    bool IsEndStop = false;
    float Volume = 1;

    std::vector<engine::AudioClipPtr> menu_music;
    std::vector<engine::AudioClipPtr> game_music;
    std::vector<engine::AudioClipPtr> all_music;
    MusicMode mode = MusicMode::Menu;
    engine::Ref<CustomMusicSource> current_track;

    // Ends the current piece (the next starts when it reports its end), or starts one.
    void Play();
    // The mode a scene of this name selects; None for loading screens (keep the current mode).
    static MusicMode ModeForScene(const std::string& sceneName);

    // Called by a track as it goes; `chain` asks for the next piece.
    void OnTrackEnded(CustomMusicSource* track, bool chain);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene* scene);
    void LoadMusic();
    void SpawnTrack(const engine::AudioClipPtr& clip);

    static inline engine::Ref<MusicPlayer> instance_;
    bool isInstance_ = false;
    engine::SubscriptionId sceneSub_ = 0;
};

}  // namespace game
