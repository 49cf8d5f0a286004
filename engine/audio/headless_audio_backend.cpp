#include "engine/audio/headless_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId HeadlessAudioBackend::Start(const AudioClipPtr& clip, const VoiceParams& params, float startSeconds) {
    if (!clip) return 0;
    Voice v;
    v.clip = clip;
    v.params = params;
    v.position = std::clamp<double>(startSeconds, 0.0, clip->length());
    voices_[++lastId_] = std::move(v);
    return lastId_;
}

void HeadlessAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void HeadlessAudioBackend::StopAll() { voices_.clear(); }

void HeadlessAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void HeadlessAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void HeadlessAudioBackend::Seek(VoiceId voice, float seconds) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.position = std::clamp<double>(seconds, 0.0, it->second.clip->length());
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const { return voices_.count(voice) > 0; }

float HeadlessAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : static_cast<float>(it->second.position);
}

const VoiceParams* HeadlessAudioBackend::Params(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.params;
}

void HeadlessAudioBackend::Update(double realDt) {
    if (masterPaused_ || realDt <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.fresh) {
            // It started during this frame: the time reported belongs to before it.
            v.fresh = false;
            ++it;
            continue;
        }
        if (!v.paused) v.position += realDt * std::max(0.0f, v.params.pitch);
        const double len = v.clip->length();
        if (v.position >= len) {
            if (v.params.loop && len > 0) {
                v.position = std::fmod(v.position, len);
            } else {
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
