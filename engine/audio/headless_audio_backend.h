#pragma once
// The audio backend without a device: no sound, but every voice keeps a play position that
// advances with the real time the frame loop reports (simulated headless, so runs stay
// deterministic). A clip therefore ends, and "position past length minus fade" comes, at the
// same moments as on a device. A voice started during a frame begins advancing with the next.
// The master pause and per-voice pauses hold positions.
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class HeadlessAudioBackend : public AudioBackend {
public:
    HeadlessAudioBackend() { voices_.reserve(64); }
    const char* name() const override { return "headless"; }
    VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params, float startSeconds) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Seek(VoiceId voice, float seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetMasterPause(bool paused) override { masterPaused_ = paused; }
    void Update(double realDt) override;

    // For tests: voices still sounding or held, and what a voice was last given.
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    const VoiceParams* Params(VoiceId voice) const;
    VoiceId lastStarted() const { return lastId_; }

private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        double position = 0;
        bool paused = false;
        bool fresh = true;  // started since the last Update
    };
    // In start order (ids only grow), so a look-up is a binary search and starting a voice
    // reuses the list's storage.
    std::vector<std::pair<VoiceId, Voice>> voices_;
    std::vector<std::pair<VoiceId, Voice>>::iterator Find(VoiceId voice);
    std::vector<std::pair<VoiceId, Voice>>::const_iterator Find(VoiceId voice) const;
    VoiceId lastId_ = 0;
    bool masterPaused_ = false;
};

}  // namespace engine
