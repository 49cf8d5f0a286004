/*
 * Runs one piece from start to removal. OnStart sets the clip, begins the fade-in and plays;
 * OnUpdate watches the clip's time, begins the ending through SetEndFade and, once the source has
 * stopped, calls End. While music is on, the volume belongs to the AudioFader during a fade and to
 * ApplyVolume otherwise, with IsFading deciding between them.
 */
#include "game/audio/custom_music_source.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/audio/audio_fader.h"
#include "game/audio/clamp_volume.h"
#include "game/audio/music_player.h"
#include "game/audio/user_settings.h"

namespace game {

void CustomMusicSource::OnCreate() {
    s = GetComponent<engine::AudioSource>();
    musicSub_ = UserSettings::MusicChanged.Subscribe([this] { OnMusicChanged(); });
    volumeSub_ = UserSettings::MusicVolumeChanged.Subscribe([this] { OnMusicVolumeChanged(); });
}

void CustomMusicSource::OnDestroy() {
    UserSettings::MusicChanged.Unsubscribe(musicSub_);
    UserSettings::MusicVolumeChanged.Unsubscribe(volumeSub_);
}

void CustomMusicSource::OnStart() {
    if (!s) {
        // Without a source the track could never end by itself; it leaves the music silent.
        engine::Log::Error("Music track '" + gameObject()->name() + "' has no audio source");
        if (MusicPlayer* player = MusicPlayer::Instance()) player->OnTrackEnded(this, false);
        engine::Destroy(gameObject());
        return;
    }
    s->SetClip(Clip);
    s->spatialBlend = 0;
    if (Fade)
        SetFader(0, MaxVolume, false);
    else
        s->SetVolume(ClampVolume(MaxVolume));
    // A piece started while music is off is silenced and held. Without Wait it would end with its
    // clip and the player would go through piece after piece unheard.
    if (MusicPlayer::Instance() && !MusicPlayer::IsEnabled()) {
        RemoveFader();
        s->SetVolume(0);
        Wait = true;
    }
    RecomputeMaxVolume();
    ApplyVolume();
    s->Play();
}

void CustomMusicSource::OnUpdate() {
    if (!s) return;
    if (!IsFading() && s->clip()) {
        // A 60 second clip with a 1.5 second fade begins its ending past 58.5. The IsFading test
        // above keeps a running fade-out from being restarted on every update.
        const float lead = Fade ? FadeTime : 0.0f;
        if (s->time() > s->clip()->length() - lead) SetEndFade();
    }
    if (!s->isPlaying() && !Wait) {
        End();
        return;
    }
    RecomputeMaxVolume();
    ApplyVolume();
}

void CustomMusicSource::End() {
    // Reported while the player's current_track still refers to this piece; OnTrackEnded ignores a
    // report from any other track.
    if (MusicPlayer* player = MusicPlayer::Instance()) player->OnTrackEnded(this, true);
    engine::Destroy(gameObject());
}

void CustomMusicSource::SetEndFade() {
    if (!s) return;
    if (Fade) {
        // Starts from the present volume, so a piece cut off during its fade-in falls from where
        // it is, without a jump.
        SetFader(s->volume(), 0, true);
    } else {
        s->SetVolume(0);
        s->Stop();
    }
}

void CustomMusicSource::SetFader(float from, float to, bool stopAtEnd) {
    RemoveFader();
    // A piece already at 0 that is told to end stops at once instead of staying silent for
    // FadeTime.
    if (from == to) {
        if (stopAtEnd && s) s->Stop();
        return;
    }
    AudioFader* f = gameObject()->AddComponent<AudioFader>();
    f->From = from;
    f->To = to;
    f->StopOnEnd = stopAtEnd;
    f->FadeTime = FadeTime;
    fader = f;
}

bool CustomMusicSource::IsFading() const {
    const AudioFader* f = fader.Get();
    // A finished fader may still exist, waiting for destruction or merely disabled; neither counts
    // as a fade.
    return f && !f->IsPendingDestroy() && f->enabled();
}

void CustomMusicSource::RemoveFader() {
    if (AudioFader* f = fader.Get()) engine::Destroy(f);
    fader.Reset();
}

void CustomMusicSource::RecomputeMaxVolume() {
    const MusicPlayer* player = MusicPlayer::Instance();
    // Recomputed on every update, so a change of the player's Volume is picked up as well: 0.5
    // with a music volume of 0.8 gives 0.4.
    MaxVolume = (player ? player->Volume : 1.0f) * UserSettings::MusicVolume();
}

void CustomMusicSource::ApplyVolume() {
    if (!s) return;
    const bool on = UserSettings::IsMusicEnabled();
    s->mute = !on;
    if (!on)
        s->SetVolume(0);
    else if (!IsFading())
        s->SetVolume(ClampVolume(MaxVolume));
}

void CustomMusicSource::OnMusicVolumeChanged() {
    RecomputeMaxVolume();
    ApplyVolume();
}

void CustomMusicSource::OnMusicChanged() {
    if (!s) return;
    const bool on = UserSettings::IsMusicEnabled();
    s->mute = !on;
    s->SetVolume(on ? ClampVolume(UserSettings::MusicVolume()) : 0.0f);
    // A piece held while music was off would otherwise keep the music silent until the next mode
    // change; released, it ends with its clip and the player moves on.
    if (on) Wait = false;
}

}  // namespace game
