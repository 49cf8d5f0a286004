#pragma once
// The player's four audio settings, process-wide: the sound and music switches and their volumes.
// Loaded from the preference store, written back on every change, announced by four notifications.
//   UserSettings::ReadPrefs();
//   auto id = UserSettings::MusicChanged.Subscribe([] { Refresh(); });
//   UserSettings::SetMusicEnabled(false);   // handlers run, then "music" = 0 is written
//   UserSettings::MusicChanged.Unsubscribe(id);
// Setters store what they are given (no clamping, no comparison): whoever hands a volume to an
// audio source clamps it there.
#include "engine/core/event.h"

namespace game {

// Parameterless notification; each starts with one empty handler, so raising never needs a check.
using ChangeSettingsEvent = engine::Event<>;

class UserSettings {
public:
    UserSettings() = delete;

    // Read as off / 0 until the first ReadPrefs. Change them through the setters.
    static inline bool isSoundEnabled = false;
    static inline bool isMusicEnabled = false;
    static inline float soundVolume = 0;
    static inline float musicVolume = 0;

    static ChangeSettingsEvent SoundChanged;
    static ChangeSettingsEvent MusicChanged;
    static ChangeSettingsEvent SoundVolumeChanged;
    static ChangeSettingsEvent MusicVolumeChanged;

    // Loads the four values ("sound", "music" default 1; "sound_vol", "music_vol" default 0.5);
    // raises nothing.
    static void ReadPrefs();

    static bool IsSoundEnabled() { return isSoundEnabled; }
    static bool IsMusicEnabled() { return isMusicEnabled; }
    static float SoundVolume() { return soundVolume; }
    static float MusicVolume() { return musicVolume; }

    // Switches: the handlers see the new value before it is written and flushed.
    static void SetSoundEnabled(bool value);
    static void SetMusicEnabled(bool value);
    // Volumes: written and flushed first, so the handlers find the new value in the store.
    static void SetSoundVolume(float value);
    static void SetMusicVolume(float value);

    // The volume a switch brings back when it is turned on while its volume is 0 (a bar muted it in
    // another screen or an earlier run). Kept as "sound_vol_unmute" / "music_vol_unmute"; 0.5 until
    // something was remembered. Turning a switch on never leaves it on but silent.
    static float SoundVolumeToRestore();
    static float MusicVolumeToRestore();
    static void RememberSoundVolume(float value);
    static void RememberMusicVolume(float value);

    static bool IntToBool(int value) { return value > 0; }
    static int BoolToInt(bool value) { return value ? 1 : 0; }
};

}  // namespace game
