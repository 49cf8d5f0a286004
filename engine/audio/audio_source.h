#pragma once
// Plays clips into the active audio backend (a device, or the headless clock in tests).
//   auto* s = obj->AddComponent<AudioSource>();
//   s->SetClip(ClipLibrary::Load("Sounds/click"));
//   s->SetVolume(0.8f); s->loop = true; s->Play();
//   if (s->isPlaying() && s->time() > s->clip()->length() - 1.5f) ...;   // play position, seconds
//   s->PlayOneShot(hit, 0.5f);          // extra voice; overlapping one-shots mix
// playOnAwake (default true, as usual): the source plays its clip whenever it becomes enabled in
// an active object, which includes the end of the build that created it. Outside a build,
// AddComponent enables at once, before a clip can be set, so nothing plays then.
// Disabling the component or deactivating its object stops it (one-shots included); so does
// Stop(). Pause() holds the position and isPlaying() reads false until UnPause().
// A global listener pause (AudioListener::SetPause) holds every voice without changing
// isPlaying(). The position advances with real time, not game time: time scale 0 does not stop
// music. A non-looping clip ends by itself: isPlaying() turns false and time() back to 0 during
// the frame's audio step.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/recycled_memory.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    bool loop = false;
    bool mute = false;  // silent, but the position goes on
    bool playOnAwake = true;
    float spatialBlend = 0;   // 0 two-dimensional, 1 fully positioned at the object
    float minDistance = 1;    // positioned sound: full volume up to here,
    float maxDistance = 500;  // then fading out linearly to silence here

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip of a playing or paused source stops it.
    void SetClip(AudioClipPtr c);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1; applies at once, one-shots included
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // playback speed, clamped to 0..3 (device backends may ignore it)

    // Starts the clip from the beginning, or from a position set while stopped; restarts a
    // playing or paused source from 0. Without a clip, or while disabled or inactive, nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Play position in seconds (0 when stopped unless set).
    float time() const;
    void SetTime(float seconds);  // clamped to the clip's length
    // Plays clip once more on top of whatever this source plays, at volume() x volumeScale.
    // Does not change clip() or isPlaying().
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    // One-shot voices of this source still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    static const std::vector<AudioSource*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        uint32_t voice;
        float volumeScale;
    };
    static std::vector<AudioSource*>& Registry();
    void StopVoices();

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    State state_ = State::Stopped;
    float position_ = 0;                                // while stopped: where Play starts
    uint32_t voice_ = 0;                                // the main voice, 0 when none
    std::vector<OneShot, Recycled<OneShot>> oneShots_;  // a first one-shot takes no fresh memory
};

}  // namespace engine
