#include "game/audio/user_settings.h"

#include "engine/core/engine.h"
#include "engine/core/prefs.h"

namespace game {
namespace {
constexpr const char* kSoundKey = "sound";
constexpr const char* kMusicKey = "music";
constexpr const char* kSoundVolumeKey = "sound_vol";
constexpr const char* kMusicVolumeKey = "music_vol";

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
    UserSettings::isSoundEnabled = UserSettings::isMusicEnabled = false;
    UserSettings::soundVolume = UserSettings::musicVolume = 0;
    for (ChangeSettingsEvent* e : {&UserSettings::SoundChanged, &UserSettings::MusicChanged,
                                   &UserSettings::SoundVolumeChanged, &UserSettings::MusicVolumeChanged}) {
        // Cleared rather than replaced: ids keep growing, so a late unsubscribe cannot hit a new handler.
        e->Clear();
        e->Subscribe([] {});
    }
}
}  // namespace

void UserSettings::ReadPrefs() {
    (void)kResetRegistered;
    isSoundEnabled = IntToBool(engine::Prefs::GetInt(kSoundKey, 1));
    isMusicEnabled = IntToBool(engine::Prefs::GetInt(kMusicKey, 1));
    soundVolume = engine::Prefs::GetFloat(kSoundVolumeKey, 0.5f);
    musicVolume = engine::Prefs::GetFloat(kMusicVolumeKey, 0.5f);
}

void UserSettings::SetSoundEnabled(bool value) {
    isSoundEnabled = value;
    SoundChanged.Raise();
    engine::Prefs::SetInt(kSoundKey, BoolToInt(value));
    engine::Prefs::Save();
}

void UserSettings::SetMusicEnabled(bool value) {
    isMusicEnabled = value;
    MusicChanged.Raise();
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
