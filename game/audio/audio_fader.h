#pragma once
// Moves the volume of the audio source on its object linearly from From to To over FadeTime, then
// removes itself (or disables itself when DestroyOnEnd is off), stopping the source if asked.
//   auto* f = obj->AddComponent<AudioFader>();
//   f->From = 0; f->To = 0.8f; f->FadeTime = 1.5f;
// It advances by the frame's game time, or by the fixed step while the game is paused (frame time
// 0), so a fade started behind a pause menu still completes.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AudioFader : public engine::Component {
public:
    bool DestroyOnEnd = true;
    bool StopOnEnd = false;
    float From = 0;
    float To = 0;
    float FadeTime = 1.5f;

    engine::Ref<engine::AudioSource> s;
    float timer = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void SetVolume(float v);
};

}  // namespace game
