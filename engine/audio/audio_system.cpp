/*
 * Links the sources, the listener and one backend. Each Update measures real time, advances the
 * backend, marks sources whose voice ended as stopped and sends the parameters from ParamsFor to
 * the voices left. Voice ids belong to the backend that gave them, so a backend swap or an engine
 * reset also clears the ids held by sources. The frame loop calls Update only once EnsureHook has
 * run; the constructors of sources and listeners and SetBackend see to that.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/layer_check.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

RM_ENGINE_LAYER_CHECK();

namespace engine {
namespace {
struct State {
    std::unique_ptr<AudioBackend> backend;
    Engine::HookId hook = 0;
    bool subscribed = false;
    double lastRealtime = 0;
};

// Never destroyed: sources freed during exit still stop their voices safely.
State& S() {
    static auto* s = new State();
    return *s;
}

// 1 up to minDistance, linearly down to 0 at maxDistance.
float Attenuation(float d, float minD, float maxD) {
    if (d <= minD) return 1;
    // The second test also covers maxD equal to minD, which would divide by zero below.
    if (d >= maxD || maxD <= minD) return 0;
    // With 1 and 500, a distance of 250.5 gives 1 - 249.5 / 499 = 0.5.
    return 1 - (d - minD) / (maxD - minD);
}
}  // namespace

AudioBackend& AudioSystem::backend() {
    State& s = S();
    if (!s.backend) {
        s.backend = std::make_unique<HeadlessAudioBackend>();
        // A pause set before the backend existed must hold in it too.
        s.backend->SetMasterPause(AudioListener::pause());
    }
    return *s.backend;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> next) {
    State& s = S();
    struct Carry {
        AudioSource* source;
        float position;
    };
    std::vector<Carry> carried;
    for (AudioSource* src : AudioSource::all()) {
        // Positions are read before StopAll, while the old voices still exist.
        if (src->voice_) carried.push_back({src, s.backend ? s.backend->Position(src->voice_) : 0.0f});
        src->voice_ = 0;
        src->oneShots_.clear();
    }
    if (s.backend) s.backend->StopAll();
    s.backend = next ? std::move(next) : std::make_unique<HeadlessAudioBackend>();
    s.backend->SetMasterPause(AudioListener::pause());
    for (const Carry& c : carried) {
        AudioSource* src = c.source;
        // The new voice starts unpaused; state_ still tells whether the source was paused, and the
        // voice is then held again.
        src->voice_ = s.backend->Start(src->clip_, ParamsFor(*src, 1), c.position);
        if (!src->voice_)
            src->state_ = AudioSource::State::Stopped;
        else if (src->state_ == AudioSource::State::Paused)
            s.backend->SetPaused(src->voice_, true);
    }
    EnsureHook();
}

void AudioSystem::EnsureHook() {
    State& s = S();
    if (!s.subscribed) {
        s.subscribed = true;
        // The reset drops every hook and restores the listener; voices of the old scene go.
        Engine::resetting().Subscribe([] {
            State& st = S();
            // Zero makes the next EnsureHook register the frame hook again; the subscription
            // itself is made once.
            st.hook = 0;
            AudioListener::SetPause(false);
            AudioListener::SetVolume(1);
            if (st.backend) st.backend->StopAll();
            for (AudioSource* src : AudioSource::all()) {
                src->voice_ = 0;
                src->oneShots_.clear();
                src->state_ = AudioSource::State::Stopped;
            }
        });
    }
    if (!s.hook) {
        s.hook = Engine::AddHook(FramePhase::Audio, [] { Update(); });
        // The clock starts here, so time before the hook is not counted into the first step.
        s.lastRealtime = Time::realtimeSinceStartup();
    }
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& src, float volumeScale) {
    VoiceParams p;
    p.pitch = src.pitch_;
    p.loop = src.loop;
    // Volume 0.8, scale 0.5 and listener 0.5 give 0.2. Mute only zeroes the gain, so the voice
    // itself runs on.
    p.gain = src.mute ? 0.0f : std::clamp(src.volume_ * volumeScale * AudioListener::volume(), 0.0f, 1.0f);
    const float blend = std::clamp(src.spatialBlend, 0.0f, 1.0f);
    const AudioListener* ear = blend > 0 ? AudioListener::active() : nullptr;
    if (ear && src.gameObject()) {
        const glm::vec3 offset = src.transform()->position() - ear->transform()->position();
        const float d = glm::length(offset);
        // An attenuation of 0.5 at blend 0.5 gives a factor of 0.75.
        p.gain *= glm::mix(1.0f, Attenuation(d, src.minDistance, src.maxDistance), blend);
        // At the listener's own spot there is no direction to take and the division by d would
        // fail, so pan keeps its default.
        if (d > 1e-5f) {
            const glm::vec3 local = glm::inverse(ear->transform()->rotation()) * offset;
            p.pan = blend * std::clamp(local.x / d, -1.0f, 1.0f);
        }
    }
    return p;
}

void AudioSystem::RefreshVoices(AudioSource& src) {
    if (!src.voice_ && src.oneShots_.empty()) return;
    AudioBackend& b = backend();
    if (src.voice_) b.SetParams(src.voice_, ParamsFor(src, 1));
    for (const auto& o : src.oneShots_) {
        VoiceParams p = ParamsFor(src, o.volumeScale);
        p.loop = false;
        b.SetParams(o.voice, p);
    }
}

void AudioSystem::Update() {
    State& s = S();
    const double now = Time::realtimeSinceStartup();
    const double dt = std::max(0.0, now - s.lastRealtime);
    s.lastRealtime = now;
    AudioBackend& b = backend();
    // The backend advances first, so a clip that ends in this step is seen as over below.
    b.Update(dt);
    for (AudioSource* src : AudioSource::all()) {
        if (src->voice_ && !b.IsPlaying(src->voice_)) {
            // The clip is over: the source reads as stopped at its beginning, as on a device.
            src->voice_ = 0;
            src->state_ = AudioSource::State::Stopped;
            src->position_ = 0;
        }
        std::erase_if(src->oneShots_, [&b](const auto& o) { return !b.IsPlaying(o.voice); });
        // Loop, mute, listener volume and positions may have changed since the last frame.
        RefreshVoices(*src);
    }
}

}  // namespace engine
