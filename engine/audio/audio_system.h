#pragma once
// Owns the active audio backend and keeps it in step with the AudioSources, once per frame in
// FramePhase::Audio: advances the backend by the real time since the last frame, ends sources
// whose clip is over, drops finished one-shots, refreshes positioned voices.
//   AudioSystem::SetBackend(std::make_unique<SdlAudioBackend>());   // at start-up, windowed
//   // headless: nothing to do, a HeadlessAudioBackend is created on first use
// The frame hook is registered on first use and again after Engine::ResetForTests.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class AudioSource;

class AudioSystem {
public:
    // Replaces the backend; playing and paused sources continue on the new one at their
    // positions (one-shots are dropped). Null installs a fresh headless backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The frame step (the hook calls it; exposed for tools that run no frame loop).
    static void Update();

    // Internal: sources and the listener.
    static void EnsureHook();
    static VoiceParams ParamsFor(const AudioSource& source, float volumeScale);
    static void RefreshVoices(AudioSource& source);
};

}  // namespace engine
