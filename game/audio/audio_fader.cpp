/*
 * Each update writes From + t * (To - From), where t is the elapsed share of FadeTime, and then
 * adds the frame's step, so the first update still plays From. Every volume goes through
 * SetVolume, which clamps it and ignores a missing source.
 */
#include "game/audio/audio_fader.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/audio/clamp_volume.h"

namespace game {

void AudioFader::OnStart() {
    s = GetComponent<engine::AudioSource>();
    SetVolume(From);
    SetEnabled(true);
}

void AudioFader::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    const float step = dt > 0 ? dt : engine::Time::fixedDeltaTime();
    // Strictly greater: an update at exactly FadeTime still writes To through the interpolation,
    // and the next one finishes.
    if (timer > FadeTime) {
        SetVolume(To);
        if (StopOnEnd && s) s->Stop();
        if (DestroyOnEnd)
            engine::Destroy(this);
        else
            SetEnabled(false);
        return;
    }
    // A zero fade time jumps straight to the end value instead of dividing by zero.
    const float t = FadeTime > 0 ? std::clamp(timer / FadeTime, 0.0f, 1.0f) : 1.0f;
    SetVolume(From + t * (To - From));
    timer += step;
}

void AudioFader::SetVolume(float v) {
    if (s) s->SetVolume(ClampVolume(v));
}

}  // namespace game
