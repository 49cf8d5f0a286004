/*
 * One static event serves all requests, and the first call of played() hooks its clearing to the
 * engine's reset. Both play calls raise that event before they look for a player, so a request is
 * announced even when no sound follows.
 */
#include "game/mission/mission_sound.h"

#include "engine/core/engine.h"
#include "game/audio/sound_player.h"

namespace game {

engine::Event<const std::string&>& MissionSound::played() {
    static engine::Event<const std::string&> event;
    // Listeners of one test never hear the next one.
    static const bool hooked = [] {
        engine::Engine::resetting().Subscribe([] { event.Clear(); });
        return true;
    }();
    (void)hooked;
    return event;
}

void MissionSound::Play(const std::string& name) {
    played().Raise(name);
    if (SoundPlayer* sp = SoundPlayer::Instance()) sp->Play(name, 1);
}

void MissionSound::PlayClick() {
    played().Raise("click");
    if (SoundPlayer* sp = SoundPlayer::Instance()) sp->PlayClick();
}

}  // namespace game
