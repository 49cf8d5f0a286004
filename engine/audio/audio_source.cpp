/*
 * Turns calls on a source into voices of the current backend, and remembers the state, the start
 * position while stopped and each one-shot's volume scale. Play, Pause, UnPause and Stop move the
 * state; a clip that ends by itself is noticed in AudioSystem::Update, which walks the registry
 * kept here. The volume and pitch setters push new parameters to running voices at once.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

std::vector<AudioSource*>& AudioSource::Registry() {
    static auto* sources = [] {
        auto* v = new std::vector<AudioSource*>();  // outlives every scene at exit
        v->reserve(256);                            // a source spawned in play does not grow it
        return v;
    }();
    return *sources;
}

const std::vector<AudioSource*>& AudioSource::all() { return Registry(); }

AudioSource::AudioSource() {
    Registry().push_back(this);
    AudioSystem::EnsureHook();
}

// Voices are stopped first, since their ids are lost with the source.
AudioSource::~AudioSource() {
    StopVoices();
    std::erase(Registry(), this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::StopVoices() {
    AudioBackend& b = AudioSystem::backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    for (const OneShot& o : oneShots_) b.Stop(o.voice);
    oneShots_.clear();
}

void AudioSource::SetClip(AudioClipPtr c) {
    // Setting the same clip again leaves it playing.
    if (c == clip_) return;
    Stop();
    clip_ = std::move(c);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioSystem::RefreshVoices(*this);
}

void AudioSource::SetPitch(float p) {
    pitch_ = std::clamp(p, 0.0f, 3.0f);
    AudioSystem::RefreshVoices(*this);
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled() || IsPendingDestroy()) return;
    AudioBackend& b = AudioSystem::backend();
    // A position set while stopped counts once: after SetTime(2), Play starts at 2 s and clears
    // position_; a second Play while playing starts at 0.
    const float start = state_ == State::Stopped ? position_ : 0.0f;
    if (voice_) b.Stop(voice_);
    voice_ = b.Start(clip_, AudioSystem::ParamsFor(*this, 1), start);
    position_ = 0;
    // A backend that returns 0 started nothing, so the source reads as stopped.
    state_ = voice_ ? State::Playing : State::Stopped;
}

void AudioSource::Stop() {
    StopVoices();
    state_ = State::Stopped;
    position_ = 0;
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    AudioSystem::backend().SetPaused(voice_, true);
    for (const OneShot& o : oneShots_) AudioSystem::backend().SetPaused(o.voice, true);
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    AudioSystem::backend().SetPaused(voice_, false);
    for (const OneShot& o : oneShots_) AudioSystem::backend().SetPaused(o.voice, false);
    state_ = State::Playing;
}

// While there is a voice the backend knows the position; position_ serves only without one.
float AudioSource::time() const { return voice_ ? AudioSystem::backend().Position(voice_) : position_; }

void AudioSource::SetTime(float seconds) {
    const float len = clip_ ? clip_->length() : 0.0f;
    const float t = std::clamp(seconds, 0.0f, len);
    if (voice_)
        AudioSystem::backend().Seek(voice_, t);
    else
        position_ = t;
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
    if (!c || !isActiveAndEnabled() || IsPendingDestroy()) return;
    const float scale = std::max(0.0f, volumeScale);
    VoiceParams params = AudioSystem::ParamsFor(*this, scale);
    // A looping source must not make its one-shots loop: they would not end by themselves and
    // would stay in oneShots_.
    params.loop = false;
    const VoiceId id = AudioSystem::backend().Start(c, params, 0);
    if (id) oneShots_.push_back({id, scale});
}

}  // namespace engine
