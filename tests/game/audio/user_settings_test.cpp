/*
 * Checks how the static sound and music settings load from the preference store, write back to it
 * and tell their listeners. Before ReadPrefs has run, the switches read off and the volumes zero.
 * After that a setter changes the value in memory, writes it to the store and raises its event,
 * and the order of the last two differs between switches and volumes. Tests read both the settings
 * and the store to tell what is in memory from what has been written.
 */
#include "game/audio/user_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/audio/audio_test_support.h"

using engine::Prefs;
using game::UserSettings;

namespace {
struct SettingsTest : audio_test::AudioTest {};
}  // namespace

TEST_F(SettingsTest, OffAndSilentUntilLoadedThenStoreDefaultsOnAFreshInstall) {
    EXPECT_FALSE(UserSettings::IsSoundEnabled());
    EXPECT_FALSE(UserSettings::IsMusicEnabled());
    EXPECT_EQ(UserSettings::SoundVolume(), 0.0f);
    EXPECT_EQ(UserSettings::MusicVolume(), 0.0f);

    // One counter serves all four events, so a single announcement from loading would show. Code
    // that listens for changes therefore learns nothing from ReadPrefs and has to read the first
    // values itself.
    int raised = 0;
    for (auto* e : {&UserSettings::SoundChanged, &UserSettings::MusicChanged,
                    &UserSettings::SoundVolumeChanged, &UserSettings::MusicVolumeChanged})
        e->Subscribe([&] { ++raised; });
    UserSettings::ReadPrefs();
    EXPECT_TRUE(UserSettings::IsSoundEnabled());
    EXPECT_TRUE(UserSettings::IsMusicEnabled());
    EXPECT_EQ(UserSettings::SoundVolume(), 0.5f);
    EXPECT_EQ(UserSettings::MusicVolume(), 0.5f);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(Prefs::HasKey("sound"));  // reading writes nothing
}

TEST_F(SettingsTest, StoredSwitchIsOnWhenAboveZero) {
    struct Case {
        int stored;
        bool on;
    };
    // The rows share one run of the fixture, so each ReadPrefs must replace what the row before it
    // loaded.
    for (Case c : std::vector<Case>{{2, true}, {1, true}, {0, false}, {-3, false}}) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt("sound", c.stored);
        Prefs::SetInt("music", c.stored);
        UserSettings::ReadPrefs();
        EXPECT_EQ(UserSettings::IsSoundEnabled(), c.on);
        EXPECT_EQ(UserSettings::IsMusicEnabled(), c.on);
    }
}

TEST_F(SettingsTest, ChangesAreWrittenToTheFileAtOnceAndReadBack) {
    UserSettings::ReadPrefs();
    UserSettings::SetSoundEnabled(false);
    UserSettings::SetMusicEnabled(true);
    UserSettings::SetSoundVolume(0.25f);
    UserSettings::SetMusicVolume(0.75f);
    Prefs::Reload();  // what a restart finds in the file
    // The fallback of -1 is a value the switches never write here, so a missing key cannot pass
    // for off or on.
    EXPECT_EQ(Prefs::GetInt("sound", -1), 0);
    EXPECT_EQ(Prefs::GetInt("music", -1), 1);
    UserSettings::ReadPrefs();
    EXPECT_FALSE(UserSettings::IsSoundEnabled());
    EXPECT_TRUE(UserSettings::IsMusicEnabled());
    // Exact comparison is fine here because 0.25 and 0.75 have exact binary forms.
    EXPECT_EQ(UserSettings::SoundVolume(), 0.25f);
    EXPECT_EQ(UserSettings::MusicVolume(), 0.75f);
}

TEST_F(SettingsTest, SwitchHandlersSeeTheNewValueBeforeTheStoreVolumeHandlersAfter) {
    UserSettings::ReadPrefs();
    // Each handler notes the value in memory beside the stored one, so the list records the order
    // of calls and also how far the write had got at each call.
    std::vector<std::string> seen;
    UserSettings::SoundChanged.Subscribe([&] {
        seen.push_back("sound " + std::to_string(UserSettings::IsSoundEnabled()) + " stored " +
                       std::to_string(Prefs::GetInt("sound", -1)));
    });
    UserSettings::MusicChanged.Subscribe([&] {
        seen.push_back("music " + std::to_string(UserSettings::IsMusicEnabled()) + " stored " +
                       std::to_string(Prefs::GetInt("music", -1)));
    });
    UserSettings::SoundVolumeChanged.Subscribe([&] {
        seen.push_back("sound_vol " + std::to_string(UserSettings::SoundVolume()) + " stored " +
                       std::to_string(Prefs::GetFloat("sound_vol", -1)));
    });
    UserSettings::MusicVolumeChanged.Subscribe([&] {
        seen.push_back("music_vol " + std::to_string(UserSettings::MusicVolume()) + " stored " +
                       std::to_string(Prefs::GetFloat("music_vol", -1)));
    });
    // Seeds the store with the opposite of what is set next. A switch handler then sees 0 in
    // memory but still 1 in the store, which shows that it runs before the write.
    Prefs::SetInt("sound", 1);
    Prefs::SetInt("music", 1);
    UserSettings::SetSoundEnabled(false);
    UserSettings::SetMusicEnabled(false);
    UserSettings::SetSoundVolume(0.25f);
    UserSettings::SetMusicVolume(0.75f);
    UserSettings::SetMusicVolume(0.75f);  // the same value again is written and announced again
    // std::to_string prints a bool as 0 or 1 and a float with six decimals, hence 0.250000.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "sound 0 stored 1",
                        "music 0 stored 1",
                        "sound_vol 0.250000 stored 0.250000",
                        "music_vol 0.750000 stored 0.750000",
                        "music_vol 0.750000 stored 0.750000",
                    }));
    // The switches do reach the store once their handlers have returned.
    EXPECT_EQ(Prefs::GetInt("sound", -1), 0);
    EXPECT_EQ(Prefs::GetInt("music", -1), 0);
}

TEST_F(SettingsTest, VolumesAreKeptAsGivenAndLeaveTheSwitchesAlone) {
    UserSettings::ReadPrefs();
    UserSettings::SetMusicEnabled(false);  // only the initial empty handler listens
    EXPECT_EQ(Prefs::GetInt("music", -1), 0);
    UserSettings::SetMusicEnabled(true);
    // A volume of zero does not turn music off: the switch still reads on, both in memory and in
    // the store.
    UserSettings::SetMusicVolume(0);
    EXPECT_TRUE(UserSettings::IsMusicEnabled());
    EXPECT_EQ(Prefs::GetInt("music", -1), 1);
    // A damaged store may hold anything; it is kept as it is (sources clamp it).
    Prefs::SetFloat("sound_vol", 7.5f);
    Prefs::SetFloat("music_vol", -2.0f);
    UserSettings::ReadPrefs();
    EXPECT_EQ(UserSettings::SoundVolume(), 7.5f);
    EXPECT_EQ(UserSettings::MusicVolume(), -2.0f);
}
