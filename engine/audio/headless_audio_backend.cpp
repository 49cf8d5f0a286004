/*
 * Simulates playback with a list of voices whose positions Update moves on. A voice is listed from
 * Start until it is stopped or its clip ends, so being in the list is what IsPlaying reports, and
 * calls with an id that has gone change nothing. Ids grow with each Start and erasing keeps the
 * order, which the binary search in FindVoice relies on.
 */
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
    // The counter is raised first, so the first id is 1 and 0 can mean no voice.
    voices_.emplace_back(++lastId_, std::move(v));
    return lastId_;
}

namespace {
template <class It> It FindVoice(It begin, It end, VoiceId voice) {
    // lower_bound gives the first id not below the wanted one, which may be another voice's, hence
    // the equality check.
    It it = std::lower_bound(begin, end, voice, [](const auto& e, VoiceId id) { return e.first < id; });
    return it != end && it->first == voice ? it : end;
}
}  // namespace

std::vector<std::pair<VoiceId, HeadlessAudioBackend::Voice>>::iterator HeadlessAudioBackend::Find(
    VoiceId voice) {
    return FindVoice(voices_.begin(), voices_.end(), voice);
}
std::vector<std::pair<VoiceId, HeadlessAudioBackend::Voice>>::const_iterator HeadlessAudioBackend::Find(
    VoiceId voice) const {
    return FindVoice(voices_.begin(), voices_.end(), voice);
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
    if (auto it = Find(voice); it != voices_.end()) voices_.erase(it);
}

void HeadlessAudioBackend::StopAll() { voices_.clear(); }

void HeadlessAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = Find(voice); it != voices_.end()) it->second.paused = paused;
}

void HeadlessAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = Find(voice); it != voices_.end()) it->second.params = params;
}

void HeadlessAudioBackend::Seek(VoiceId voice, float seconds) {
    if (auto it = Find(voice); it != voices_.end())
        it->second.position = std::clamp<double>(seconds, 0.0, it->second.clip->length());
}

// A paused voice counts as playing here, which keeps AudioSystem::Update from ending a paused
// source.
bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const { return Find(voice) != voices_.end(); }

float HeadlessAudioBackend::Position(VoiceId voice) const {
    auto it = Find(voice);
    return it == voices_.end() ? 0.0f : static_cast<float>(it->second.position);
}

const VoiceParams* HeadlessAudioBackend::Params(VoiceId voice) const {
    auto it = Find(voice);
    return it == voices_.end() ? nullptr : &it->second.params;
}

void HeadlessAudioBackend::Update(double realDt) {
    // Fresh flags stay untouched too, so a voice started under the master pause is still fresh
    // when it lifts.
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
            // A clip of zero length ends even when looping, as fmod by 0 gives NaN.
            if (v.params.loop && len > 0) {
                // Keeps the overshoot: a 2 s loop at 1.9 s, moved by 0.25 s at pitch 1, goes on at
                // 0.15 s.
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
