#include "game/flow/flow_sounds.h"

#include "engine/core/prefs.h"

namespace game {

// Until the audio module is linked the switches live in the same plain store entries the
// user settings use ("sound", "music": on when greater than 0, default on).
namespace {
bool Flag(const char* key) { return engine::Prefs::GetInt(key, 1) > 0; }
void SetFlag(const char* key, bool on) {
    engine::Prefs::SetInt(key, on ? 1 : 0);
    engine::Prefs::Save();
}
}  // namespace

engine::Event<const std::string&>& FlowSounds::played() {
    static engine::Event<const std::string&> event;
    return event;
}

void FlowSounds::Play(const std::string& name) { played().Raise(name); }
void FlowSounds::PlayClick() { played().Raise("click"); }
bool FlowSounds::IsSoundEnabled() { return Flag("sound"); }
bool FlowSounds::IsMusicEnabled() { return Flag("music"); }
void FlowSounds::SetSoundEnabled(bool on) { SetFlag("sound", on); }
void FlowSounds::SetMusicEnabled(bool on) { SetFlag("music", on); }
void FlowSounds::ReadSettings() {}

}  // namespace game
