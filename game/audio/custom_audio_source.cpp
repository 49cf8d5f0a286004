/*
 * Drives one AudioSource through a chain of scheduled calls: InternalPlay starts the source and,
 * for a custom loop, schedules Play, which waits DelayedStart before InternalPlay runs again. Stop
 * and Pause break the chain by cancelling the shared call name. Two settings events, held from
 * OnCreate to OnDestroy, keep the source's enabled state and volume in step; they have no effect
 * until OnStart has found the source.
 */
#include "game/audio/custom_audio_source.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game/audio/clamp_volume.h"
#include "game/audio/user_settings.h"

namespace game {
namespace {
// The one name every scheduled play goes under, so Stop and Pause cancel them all.
constexpr const char* kPlayCall = "Play";
}  // namespace

void CustomAudioSource::OnCreate() {
    soundSub_ = UserSettings::SoundChanged.Subscribe([this] { OnSoundChanged(); });
    volumeSub_ = UserSettings::SoundVolumeChanged.Subscribe([this] { OnSoundVolumeChanged(); });
}

void CustomAudioSource::OnDestroy() {
    UserSettings::SoundChanged.Unsubscribe(soundSub_);
    UserSettings::SoundVolumeChanged.Unsubscribe(volumeSub_);
}

void CustomAudioSource::OnStart() {
    source = GetComponent<engine::AudioSource>();
    if (!source) {
        engine::Destroy(gameObject());
        return;
    }
    // Taken before OnSoundVolumeChanged overwrites it. Later volumes are computed from this value,
    // so repeated changes don't compound: 0.8 here and a sound volume of 0.5 give 0.4.
    preferredVolume = source->volume();
    // The current sound volume applies from the first play, not only after its next change.
    OnSoundVolumeChanged();
    if (IsAutoPlay) {
        if (DelayedStart > 0) {
            source->SetEnabled(false);
            Invoke(kPlayCall, DelayedStart, [this] { InternalPlay(); });
        } else {
            InternalPlay();
        }
    } else {
        source->SetEnabled(false);
    }
}

void CustomAudioSource::InternalPlay() {
    if (!source) return;
    if (UserSettings::IsSoundEnabled()) {
        if (IsCustomLoop && !LoopSounds.empty()) {
            const auto i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(LoopSounds.size())));
            source->SetClip(LoopSounds[i]);
        }
        source->SetEnabled(true);
        source->Play();
    } else {
        source->SetEnabled(false);
    }
    // Reached with sound off too, so a loop keeps its rhythm in silence. The interval counts from
    // the start of this play, and Play adds DelayedStart: with 3 and 1 the plays start 4 seconds
    // apart.
    if (IsCustomLoop) {
        Invoke(kPlayCall, LoopInterval, [this] { Play(); });
    } else if (IsDestroyOnEnd) {
        // One second of margin after the clip's length; with no clip the object goes after that
        // second.
        const float length = source->clip() ? source->clip()->length() : 0.0f;
        engine::Destroy(gameObject(), length + 1.0f);
    }
}

void CustomAudioSource::Play() {
    // A play already scheduled is replaced, so calling Play on a looping sound never runs two loops.
    CancelInvoke(kPlayCall);
    if (DelayedStart > 0)
        Invoke(kPlayCall, DelayedStart, [this] { InternalPlay(); });
    else
        InternalPlay();
}

void CustomAudioSource::Stop() {
    CancelInvoke(kPlayCall);
    if (source) source->Stop();
    if (IsDestroyOnEnd) engine::Destroy(gameObject());
}

void CustomAudioSource::Pause() {
    CancelInvoke(kPlayCall);
    if (source && source->isPlaying()) {
        isNeedToContinue = true;
        source->Pause();
    }
}

void CustomAudioSource::Resume() {
    if (!isNeedToContinue) return;
    // Cleared first, so a second Resume does nothing. InternalPlay skips DelayedStart and
    // reschedules the loop that Pause cancelled.
    isNeedToContinue = false;
    InternalPlay();
}

void CustomAudioSource::OnSoundChanged() {
    if (source) source->SetEnabled(UserSettings::IsSoundEnabled());
}

void CustomAudioSource::OnSoundVolumeChanged() {
    if (source) source->SetVolume(ClampVolume(preferredVolume * UserSettings::SoundVolume()));
}

}  // namespace game
