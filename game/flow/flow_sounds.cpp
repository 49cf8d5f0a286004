/*
 * Passes effects and switches on to the audio module. An effect is announced on the event first,
 * even when there is no SoundPlayer, so listeners also hear of requests that make no sound.
 */
#include "game/flow/flow_sounds.h"

#include "game/audio/sound_player.h"
#include "game/audio/user_settings.h"

namespace game {

engine::Event<const std::string&>& FlowSounds::played() {
    // Built on first use, so a listener may subscribe before any effect has been asked for.
    static engine::Event<const std::string&> event;
    return event;
}

void FlowSounds::Play(const std::string& name) {
    played().Raise(name);
    if (auto* sp = SoundPlayer::Instance()) sp->Play(name, 1);
}

void FlowSounds::PlayClick() {
    played().Raise("click");
    if (auto* sp = SoundPlayer::Instance()) sp->PlayClick();
}

bool FlowSounds::IsSoundEnabled() { return UserSettings::IsSoundEnabled(); }
bool FlowSounds::IsMusicEnabled() { return UserSettings::IsMusicEnabled(); }
void FlowSounds::SetSoundEnabled(bool on) { UserSettings::SetSoundEnabled(on); }
void FlowSounds::SetMusicEnabled(bool on) { UserSettings::SetMusicEnabled(on); }
void FlowSounds::ReadSettings() { UserSettings::ReadPrefs(); }

}  // namespace game
