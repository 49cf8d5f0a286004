#pragma once
// One piece of background music on a track object (an AudioSource plus this), spawned by the
// MusicPlayer from its track template: it fades in, fades out FadeTime before the clip's end, and
// then reports back so the player starts the next piece. It follows the music switch and volume.
//   track->Clip = clip; track->MaxVolume = 0.5f;   // set by the player before the first frame
//   track->SetEndFade();                          // end early (a mode change)
// While music is off the source is also muted, so no fade can make a switched-off piece audible.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace game {

class AudioFader;

class CustomMusicSource : public engine::Component {
public:
    engine::AudioClipPtr Clip;
    bool Fade = true;
    float MaxVolume = 1;
    // Length of each fade and the fade-out lead before the clip's end, seconds.
    float FadeTime = 1.5f;
    // Held: not removed when the source stops (a piece started while music was off).
    bool Wait = false;

    engine::Ref<engine::AudioSource> s;
    engine::Ref<AudioFader> fader;
    float wait_time = 0;
    // The piece is ending and must not be resumed.
    bool stop = false;

    // Fades out to 0 and stops (at once when Fade is off).
    void SetEndFade();
    // Replaces any running fade; from == to only stops the source when `stop` is set.
    void SetFader(float from, float to, bool stop);
    bool IsFading() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void RemoveFader();
    void RecomputeMaxVolume();
    // Full volume while music is on and no fade runs; 0 while music is off; the fade's otherwise.
    void ApplyVolume();
    void OnMusicChanged();
    void OnMusicVolumeChanged();
    void End();

    engine::SubscriptionId musicSub_ = 0, volumeSub_ = 0;
};

}  // namespace game
