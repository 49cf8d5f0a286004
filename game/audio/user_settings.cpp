/*
 * Keeps the four audio settings in static fields and mirrors them in engine::Prefs. ReadPrefs
 * fills the fields from the store without telling anyone; after that each setter changes its
 * field, writes the store, flushes it and raises the matching event. The switch setters also call
 * the volume setters when a switch comes on at volume 0, using a separately stored restore level.
 * An engine reset puts the fields and the handler lists back to their starting state, so ReadPrefs
 * has to run again afterwards.
 */
#include "game/audio/user_settings.h"

#include "engine/core/engine.h"
#include "engine/core/prefs.h"

namespace game {
namespace {
constexpr const char* kSoundKey = "sound";
constexpr const char* kMusicKey = "music";
constexpr const char* kSoundVolumeKey = "sound_vol";
constexpr const char* kMusicVolumeKey = "music_vol";
constexpr const char* kSoundRestoreKey = "sound_vol_unmute";
constexpr const char* kMusicRestoreKey = "music_vol_unmute";
constexpr float kDefaultVolume = 0.5f;

// A stored level outside (0, 1] falls back to the default: 0.7 comes back as 0.7, while 0, 1.4 or
// NaN comes back as 0.5. A zero here would let a switch come on silent.
float Restorable(const char* key) {
    const float v = engine::Prefs::GetFloat(key, kDefaultVolume);
    return v > 0 && v <= 1 ? v : kDefaultVolume;
}

ChangeSettingsEvent MakeNotification() {
    ChangeSettingsEvent e;
    e.Subscribe([] {});
    return e;
}

void ResetAll();

// A test reset brings the settings back to their state before the first load.
const bool kResetRegistered = [] {
    engine::Engine::resetting().Subscribe([] { ResetAll(); });
    return true;
}();
}  // namespace

ChangeSettingsEvent UserSettings::SoundChanged = MakeNotification();
ChangeSettingsEvent UserSettings::MusicChanged = MakeNotification();
ChangeSettingsEvent UserSettings::SoundVolumeChanged = MakeNotification();
ChangeSettingsEvent UserSettings::MusicVolumeChanged = MakeNotification();

namespace {
void ResetAll() {
    // Assigned directly rather than through the setters, so a reset raises no event and leaves the
    // stored preferences alone.
    UserSettings::isSoundEnabled = UserSettings::isMusicEnabled = false;
    UserSettings::soundVolume = UserSettings::musicVolume = 0;
    for (ChangeSettingsEvent* e : {&UserSettings::SoundChanged, &UserSettings::MusicChanged,
                                   &UserSettings::SoundVolumeChanged, &UserSettings::MusicVolumeChanged}) {
        // Cleared rather than replaced: ids keep growing, so a late unsubscribe cannot hit a new handler.
        e->Clear();
        // Clear also removed the empty handler that MakeNotification had added, so it is put back.
        e->Subscribe([] {});
    }
}
}  // namespace

void UserSettings::ReadPrefs() {
    (void)kResetRegistered;
    isSoundEnabled = IntToBool(engine::Prefs::GetInt(kSoundKey, 1));
    isMusicEnabled = IntToBool(engine::Prefs::GetInt(kMusicKey, 1));
    // Taken as stored, with no range check; Restorable applies one to the restore levels.
    soundVolume = engine::Prefs::GetFloat(kSoundVolumeKey, kDefaultVolume);
    musicVolume = engine::Prefs::GetFloat(kMusicVolumeKey, kDefaultVolume);
}

float UserSettings::SoundVolumeToRestore() { return Restorable(kSoundRestoreKey); }
float UserSettings::MusicVolumeToRestore() { return Restorable(kMusicRestoreKey); }
void UserSettings::RememberSoundVolume(float value) {
    // Zero is not remembered, so muting keeps the last audible level.
    if (value > 0) engine::Prefs::SetFloat(kSoundRestoreKey, value);
}
void UserSettings::RememberMusicVolume(float value) {
    if (value > 0) engine::Prefs::SetFloat(kMusicRestoreKey, value);
}

void UserSettings::SetSoundEnabled(bool value) {
    isSoundEnabled = value;
    // Raised before the volume check below: a handler that brings the volume back itself leaves it
    // above 0, and the fallback is then skipped.
    SoundChanged.Raise();
    // A screen without a volume bar (the pause panel) cannot bring the volume back itself.
    if (value && soundVolume <= 0) SetSoundVolume(SoundVolumeToRestore());
    engine::Prefs::SetInt(kSoundKey, BoolToInt(value));
    engine::Prefs::Save();
}

void UserSettings::SetMusicEnabled(bool value) {
    isMusicEnabled = value;
    MusicChanged.Raise();
    // With volume 0 and 0.7 remembered, this stores 0.7 and raises MusicVolumeChanged before the
    // switch itself is written.
    if (value && musicVolume <= 0) SetMusicVolume(MusicVolumeToRestore());
    engine::Prefs::SetInt(kMusicKey, BoolToInt(value));
    engine::Prefs::Save();
}

void UserSettings::SetSoundVolume(float value) {
    soundVolume = value;
    engine::Prefs::SetFloat(kSoundVolumeKey, value);
    engine::Prefs::Save();
    SoundVolumeChanged.Raise();
}

void UserSettings::SetMusicVolume(float value) {
    musicVolume = value;
    engine::Prefs::SetFloat(kMusicVolumeKey, value);
    engine::Prefs::Save();
    MusicVolumeChanged.Raise();
}

}  // namespace game
