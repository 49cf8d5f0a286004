/*
 * A name becomes a clip through FindSound, then goes either to PlayOneShot on the player's own
 * source or, in Play3D, to a new instance of CustomSource that looks after its own removal. The
 * clip table is static, so lookups need no instance, but it holds nothing until the first player's
 * OnCreate has loaded it.
 */
#include "game/audio/sound_player.h"

#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "game/audio/clamp_volume.h"
#include "game/audio/custom_audio_source.h"
#include "game/audio/user_settings.h"

namespace game {
namespace {
constexpr const char* kSoundsFolder = "Sounds";

// A test reset forgets the table with the scenes; a run never empties it.
const bool kResetRegistered = [] {
    // Static initialisation only subscribes here; the table, defined further down, is not touched
    // until a reset is raised.
    engine::Engine::resetting().Subscribe([] { SoundPlayer::sounds.clear(); });
    return true;
}();
}  // namespace

std::map<std::string, engine::AudioClipPtr, std::less<>> SoundPlayer::sounds;

SoundPlayer* SoundPlayer::Instance() {
    SoundPlayer* p = instance_.Get();
    return p && !p->IsPendingDestroy() ? p : nullptr;
}

bool SoundPlayer::IsEnabled() { return UserSettings::IsSoundEnabled(); }

void SoundPlayer::OnCreate() {
    (void)kResetRegistered;
    // A duplicate leaves before replacing the instance or loading the clips again.
    if (Instance()) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    LoadSounds();
    if (auto* src = GetComponent<engine::AudioSource>()) src->spatialBlend = 0;
    transform()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
}

void SoundPlayer::LoadSounds() {
    for (const auto& clip : engine::ClipLibrary::LoadAll(kSoundsFolder))
        if (clip) sounds.try_emplace(clip->name, clip);  // the first clip of a name wins
}

std::string SoundPlayer::GetRandomSound(const std::string& name) {
    std::vector<const std::string*> names;
    // Collects pointers to the map's own keys, which stay valid because the table is not changed
    // in this function.
    for (const auto& [key, clip] : sounds)
        if (key.find(name) != std::string::npos) names.push_back(&key);
    if (names.empty())
        for (const auto& [key, clip] : sounds) names.push_back(&key);
    if (names.empty()) return {};
    // With 3 names, 0.5 gives 1.5, cut to index 1. A value of exactly 1 would give 3, past the
    // end, and is pulled back to 2.
    auto i = static_cast<size_t>(engine::Random::Value() * static_cast<float>(names.size()));
    if (i >= names.size()) i = names.size() - 1;
    return *names[i];
}

engine::AudioClipPtr SoundPlayer::FindSound(const std::string& name) {
    // An exact name beats its variants: "hit" plays itself even when "hit1" exists. Otherwise
    // GetRandomSound returns a key of the table, so the second lookup fails only when the table is
    // empty.
    if (auto it = sounds.find(name); it != sounds.end()) return it->second;
    if (auto it = sounds.find(GetRandomSound(name)); it != sounds.end()) return it->second;
    return nullptr;
}

void SoundPlayer::Play(const engine::AudioClipPtr& clip, float volume) {
    if (!IsEnabled() || !clip) return;
    auto* src = GetComponent<engine::AudioSource>();
    if (!src) {
        engine::Log::Error("SoundPlayer '" + gameObject()->name() + "' has no audio source");
        return;
    }
    // A volume above 1 can lift a low setting, but only up to full: 0.5 times 3 is clamped to 1.
    src->PlayOneShot(clip, ClampVolume(UserSettings::SoundVolume() * volume));
}

void SoundPlayer::Play(const std::string& name, float volume) {
    // Tested before the lookup as well, so no random variant is drawn while sound is off.
    if (!IsEnabled()) return;
    if (auto clip = FindSound(name)) Play(clip, volume);
}

void SoundPlayer::PlayClick() { Play(std::string("click"), 1); }

engine::AudioSource* SoundPlayer::Play3D(const std::string& name, glm::vec3 position) {
    if (!IsEnabled() || CustomSource.empty()) return nullptr;
    auto clip = FindSound(name);
    return clip ? Play3D(clip, position) : nullptr;
}

engine::AudioSource* SoundPlayer::Play3D(const engine::AudioClipPtr& clip, glm::vec3 position) {
    if (!IsEnabled() || CustomSource.empty() || !clip) return nullptr;
    engine::SceneObject* obj = engine::Resources::Instantiate(CustomSource);
    if (!obj) return nullptr;
    obj->transform()->SetPosition(position);
    // The glm constructor takes w first, so this is the identity rotation and replaces whatever
    // the template had.
    obj->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    auto* src = obj->GetComponent<engine::AudioSource>();
    auto* custom = obj->GetComponent<CustomAudioSource>();
    if (!src || !custom) {
        engine::Log::Error("Positioned sound template '" + CustomSource +
                           "' needs an AudioSource and a CustomAudioSource");
        engine::Destroy(obj);
        return nullptr;
    }
    src->SetClip(clip);
    src->Play();
    // Both flags must be set before the component's OnStart. IsAutoPlay leads it to InternalPlay,
    // which schedules the timed removal: a 2 second clip's object goes after 3 seconds.
    custom->IsAutoPlay = true;
    custom->IsDestroyOnEnd = true;
    // The object destroys itself, so a caller must not use this pointer after the sound has ended.
    return src;
}

}  // namespace game
