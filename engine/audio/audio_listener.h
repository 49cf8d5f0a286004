#pragma once
// The ear of the scene and the global controls of all audio output.
//   AudioListener::SetPause(true);    // e.g. around a full-screen video: every voice holds
//   AudioListener::SetVolume(0.5f);   // master volume over every source
//   camObj->AddComponent<AudioListener>();  // where positioned sounds are heard from
// Pause and volume are process-wide (Engine::ResetForTests restores them). Without a listener
// component, positioned sources sound as two-dimensional ones.
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    static bool pause() { return paused_; }
    static void SetPause(bool paused);
    static float volume() { return volume_; }
    static void SetVolume(float v);  // clamped to 0..1

    // The first listener that is enabled in an active object, or null.
    static AudioListener* active();

private:
    static std::vector<AudioListener*>& Registry();
    static inline bool paused_ = false;
    static inline float volume_ = 1;
};

}  // namespace engine
