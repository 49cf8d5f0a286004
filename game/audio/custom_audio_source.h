#pragma once
// A scene sound on an object with an AudioSource: looping or delayed sounds placed in a scene, and
// the positioned one-off sounds that SoundPlayer::Play3D spawns. It follows the sound switch (the
// source is enabled exactly while sound is on) and the sound volume (the source's own volume at
// its first run is the 100 % point).
//   auto* c = obj->AddComponent<CustomAudioSource>();
//   c->IsAutoPlay = true; c->IsCustomLoop = true; c->LoopInterval = 3; c->LoopSounds = {a, b};
// Play, Stop, Pause and Resume are for bindings made in scenes.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace game {

class CustomAudioSource : public engine::Component {
public:
    float DelayedStart = 0;
    bool IsAutoPlay = false;
    bool IsDestroyOnEnd = false;
    // Replays after each play, every LoopInterval seconds, with a random clip of LoopSounds.
    bool IsCustomLoop = false;
    float LoopInterval = 0;
    std::vector<engine::AudioClipPtr> LoopSounds;

    engine::Ref<engine::AudioSource> source;
    float preferredVolume = 1;
    bool isNeedToContinue = false;

    // After DelayedStart when it is set, else now.
    void Play();
    void Stop();
    void Pause();
    // Replays from the beginning what Pause interrupted.
    void Resume();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void InternalPlay();
    void OnSoundChanged();
    void OnSoundVolumeChanged();

    engine::SubscriptionId soundSub_ = 0, volumeSub_ = 0;
};

}  // namespace game
