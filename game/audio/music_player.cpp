/*
 * Keeps one piece at a time and picks each at random. A scene load may change the mode, which
 * calls Play. With a live track, Play only tells it to end; the track later reports through
 * OnTrackEnded, which empties current_track and, unless IsCustomMode is set, calls Play again to
 * spawn the successor. Pieces thus follow one another without overlapping.
 */
#include "game/audio/music_player.h"

#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "game/audio/custom_music_source.h"
#include "game/audio/user_settings.h"

namespace game {
namespace {
constexpr const char* kMusicFolder = "Music/";

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Clips that can be played: a piece of no length would end, and be replaced, every frame.
void AppendPlayable(std::vector<engine::AudioClipPtr>& to, const std::vector<engine::AudioClipPtr>& from,
                    const std::string& folder) {
    for (const auto& c : from) {
        if (c && c->length() > 0)
            to.push_back(c);
        else
            engine::Log::Warning("Music clip '" + (c ? c->name : std::string()) + "' in " + folder +
                                 " has no length; skipped");
    }
}
}  // namespace

MusicPlayer* MusicPlayer::Instance() {
    MusicPlayer* p = instance_.Get();
    // A player already marked for destruction counts as absent, so a new one can take its place.
    return p && !p->IsPendingDestroy() ? p : nullptr;
}

bool MusicPlayer::IsEnabled() { return UserSettings::IsMusicEnabled(); }
bool MusicPlayer::IsAvailable() { return UserSettings::IsMusicEnabled(); }

void MusicPlayer::OnCreate() {
    // A duplicate leaves before it subscribes or loads clips, and isInstance_ stays false, so its
    // OnStart plays nothing.
    if (Instance()) {
        engine::Destroy(gameObject());
        return;
    }
    UserSettings::ReadPrefs();
    instance_ = this;
    isInstance_ = true;
    sceneSub_ = engine::SceneManager::sceneLoaded().Subscribe([this](engine::Scene* s) { OnSceneLoaded(s); });
    // Detached first, so the player does not go down with a parent that belongs to the scene.
    transform()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
    LoadMusic();
    mode = MusicMode::Menu;
}

void MusicPlayer::LoadMusic() {
    const std::string menu = std::string(kMusicFolder) + "Menu";
    const std::string game = std::string(kMusicFolder) + "Game";
    AppendPlayable(menu_music, engine::ClipLibrary::LoadAll(menu), menu);
    AppendPlayable(game_music, engine::ClipLibrary::LoadAll(game), game);
    all_music.insert(all_music.end(), menu_music.begin(), menu_music.end());
    all_music.insert(all_music.end(), game_music.begin(), game_music.end());
}

void MusicPlayer::OnStart() {
    if (isInstance_ && !IsCustomMode) Play();
}

void MusicPlayer::OnDestroy() {
    if (sceneSub_) engine::SceneManager::sceneLoaded().Unsubscribe(sceneSub_);
    sceneSub_ = 0;
}

MusicMode MusicPlayer::ModeForScene(const std::string& n) {
    // Tested first, so "MenuLoading" gives None, not Menu. Otherwise "MainMenu" gives Menu, and a
    // name with neither word, such as "Level1", gives Game.
    if (Contains(n, "Load") || Contains(n, "load")) return MusicMode::None;
    return Contains(n, "Menu") || Contains(n, "menu") ? MusicMode::Menu : MusicMode::Game;
}

void MusicPlayer::OnSceneLoaded(engine::Scene* loaded) {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    // The active scene decides, so loading another scene beside it leaves the music alone; the
    // loaded one counts only when none is active.
    if (!active) active = loaded;
    if (!active) return;
    const MusicMode next = ModeForScene(active->name());
    // The mode stays as it was, so going from menu through a loading screen to a menu is no change
    // and the piece plays on.
    if (next == MusicMode::None) return;
    const MusicMode previous = mode;
    mode = next;
    if (next != previous) Play();
}

void MusicPlayer::Play() {
    if (IsEndStop) return;
    // A held piece is not removed while Wait is set, so Wait is cleared before the piece is told
    // to end.
    if (CustomMusicSource* track = current_track.Get(); track && !track->IsPendingDestroy()) {
        track->Wait = false;
        track->stop = true;
        track->SetEndFade();
        return;
    }
    const std::vector<engine::AudioClipPtr>* list = &all_music;
    // The joint list serves only mode None once a playlist has clips. A mode whose own list is
    // empty then plays nothing, even if the other list is filled.
    if (!menu_music.empty() || !game_music.empty()) {
        if (mode == MusicMode::Game) list = &game_music;
        if (mode == MusicMode::Menu) list = &menu_music;
    }
    if (list->empty()) return;
    SpawnTrack((*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))]);
}

void MusicPlayer::SpawnTrack(const engine::AudioClipPtr& clip) {
    if (!clip || TrackTemplate.empty()) return;
    engine::SceneObject* obj = engine::Resources::Instantiate(TrackTemplate, transform());
    if (!obj) return;
    obj->SetName(clip->name);
    auto* track = obj->GetComponent<CustomMusicSource>();
    if (!track) {
        engine::Log::Error("Music track template '" + TrackTemplate + "' has no CustomMusicSource");
        engine::Destroy(obj);
        return;
    }
    current_track = track;
    track->Clip = clip;
    track->MaxVolume = Volume * UserSettings::MusicVolume();
}

void MusicPlayer::OnTrackEnded(CustomMusicSource* track, bool chain) {
    if (current_track.Get() != track) return;
    // Emptied before Play: the ending track is not yet marked for destruction, so Play would
    // otherwise just tell it to end again and start nothing.
    current_track.Reset();
    if (chain && !IsCustomMode) Play();
}

}  // namespace game
