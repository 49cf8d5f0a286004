#pragma once
// What an audio output must do. AudioSystem drives it from the AudioSources; a backend never
// looks at the scene. One voice per playing source plus one per one-shot.
//   class SdlAudioBackend : public AudioBackend { ... };
//   AudioSystem::SetBackend(std::make_unique<SdlAudioBackend>());
// All calls come from the main thread. A voice id is never reused while the backend lives.
// Gain and pan are final (source volume, mute, listener volume, distance already applied).
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = uint32_t;  // 0 = no voice

struct VoiceParams {
    float gain = 1;   // 0..1
    float pan = 0;    // -1 left .. 1 right
    float pitch = 1;  // playback speed; a backend that cannot change it plays at 1
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts clip at `startSeconds`; returns 0 when it cannot (no clip, no free channel). A voice
    // started while the master pause is on starts held.
    virtual VoiceId Start(const AudioClipPtr& clip, const VoiceParams& params, float startSeconds) = 0;
    // Forgets the voice; unknown or ended ids are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // Holds or releases one voice (AudioSource::Pause).
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;
    // False once the voice was stopped or a non-looping voice reached the clip's end; held
    // (paused) voices count as playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip (wrapped for looping voices).
    virtual float Position(VoiceId voice) const = 0;
    // The listener pause: every voice holds its position until released.
    virtual void SetMasterPause(bool paused) = 0;
    // Once per frame in FramePhase::Audio, with the real seconds since the previous call.
    virtual void Update(double realDt) = 0;
};

}  // namespace engine
