#pragma once
// The game's short sound effects, by name. The first player created loads every clip of the
// clip folder "Sounds" into a table by clip name and survives scene loads; its own AudioSource
// plays every effect as a one-shot, so overlapping effects mix.
//   if (auto* sp = SoundPlayer::Instance()) sp->Play("hit", 1);   // hit1, hit2 or hit3
//   sp->Play3D("door1", pos);   // a positioned copy of CustomSource that removes itself
// A name missing from the table is the common part of a family of variants; a name that no table
// entry contains plays any loaded sound. Every play follows the sound switch and volume.
// Instance() is null when there is none.
#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SoundPlayer : public engine::Component {
public:
    static SoundPlayer* Instance();
    // The sound switch.
    static bool IsEnabled();

    // Clip name to clip; filled by the first player's creation, kept for the run.
    static std::map<std::string, engine::AudioClipPtr, std::less<>> sounds;

    // Object template path of a positioned sound (an AudioSource plus a CustomAudioSource).
    std::string CustomSource;

    // At sound volume x volume, when sound is on.
    void Play(const engine::AudioClipPtr& clip, float volume = 1);
    void Play(const std::string& name, float volume = 1);
    void PlayClick();
    // A positioned copy of CustomSource playing the clip at `position`; null when sound is off,
    // there is no template, or the name finds no clip.
    engine::AudioSource* Play3D(const std::string& name, glm::vec3 position);
    engine::AudioSource* Play3D(const engine::AudioClipPtr& clip, glm::vec3 position);

    // A random table name containing `name` (or any table name when none does); empty when the
    // table is empty.
    static std::string GetRandomSound(const std::string& name);
    // The clip a name plays: its own, or a variant's.
    static engine::AudioClipPtr FindSound(const std::string& name);

protected:
    void OnCreate() override;

private:
    static void LoadSounds();
    static inline engine::Ref<SoundPlayer> instance_;
};

}  // namespace game
