/*
 * Keeps a registry of live listeners, which the constructor joins and the destructor leaves, and
 * holds the process-wide pause and volume that the audio system reads.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

std::vector<AudioListener*>& AudioListener::Registry() {
    static auto* listeners = new std::vector<AudioListener*>();
    return *listeners;
}

AudioListener::AudioListener() {
    Registry().push_back(this);
    AudioSystem::EnsureHook();
}

AudioListener::~AudioListener() { std::erase(Registry(), this); }

void AudioListener::SetPause(bool paused) {
    paused_ = paused;
    AudioSystem::backend().SetMasterPause(paused);
}

// Only stores the value; the next AudioSystem::RefreshVoices of a source works it into the gain.
void AudioListener::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

AudioListener* AudioListener::active() {
    for (AudioListener* l : Registry())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
