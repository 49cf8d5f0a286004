/*
 * Exercises the widgets that edit the sound and music volume: a slider with a mute button, a bar
 * that follows the on/off switch, and a pair of icons that follows a slider. Widgets are put
 * together inside a build scope and started by stepping one frame. The tests then move a slider,
 * click a button or flip a switch, and compare the widget with the static settings and the stored
 * preferences. The level to return to is remembered apart from the current volume, which is zero
 * while muted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/audio/audio_slider_controller.h"
#include "game/audio/music_volume_bar.h"
#include "game/audio/sound_volume_bar.h"
#include "game/audio/user_settings.h"
#include "game/audio/volume_slider_icon_view.h"
#include "tests/game/audio/audio_test_support.h"

using namespace engine;
using game::AudioSliderController;
using game::AudioTypes;
using game::UserSettings;

namespace {

// Function pointers to the static settings let one test body run for music and for sound.
struct Kind {
    AudioTypes type;
    const char* name;
    float (*volume)();
    void (*setSwitch)(bool);
    // The key under which the settings store the volume. The slider controller also keeps a key of
    // its own, made of the name plus Volume.
    const char* settingsKey;
};
const std::vector<Kind> kKinds = {
    {AudioTypes::Music, "Music", &UserSettings::MusicVolume, &UserSettings::SetMusicEnabled, "music_vol"},
    {AudioTypes::Sound, "Sound", &UserSettings::SoundVolume, &UserSettings::SetSoundEnabled, "sound_vol"},
};

class VolumeTest : public audio_test::AudioTest {
protected:
    VolumeTest() { UserSettings::ReadPrefs(); }

    // A settings row: slider (0..1) with the controller, and its mute button.
    AudioSliderController* MakeController(AudioTypes type) {
        // The button is complete before the row is built, so the controller can be handed a
        // finished one.
        auto* button = SceneObject::Create("mute");
        button->AddComponent<Image>();
        auto* b = button->AddComponent<Button>();
        auto* row = SceneObject::Create("slider");
        AudioSliderController* c = nullptr;
        {
            BuildScope build;
            row->AddComponent<Slider>();
            c = row->AddComponent<AudioSliderController>();
            c->type = type;
            c->audioButton = b;
        }
        // The type and the button are assigned by now; this frame lets the controller start with
        // them.
        h.Step();
        return c;
    }
    static float ButtonAlpha(AudioSliderController* c) {
        return c->audioButton->gameObject()->GetComponent<Image>()->color.a;
    }
    // A template so that both bar classes share one builder, and each instance can be held as a
    // member pointer in the case table.
    template <class Bar> Slider* MakeBar() {
        auto* row = SceneObject::Create("bar");
        Slider* s = nullptr;
        {
            BuildScope build;
            s = row->AddComponent<Slider>();
            row->AddComponent<Bar>();
        }
        h.Step();
        return s;
    }
    // Each volume bar with the settings it edits.
    struct BarCase {
        // Refers to an entry of the static kKinds, which outlives every case.
        const Kind& kind;
        Slider* (VolumeTest::*make)();
    };
    static std::vector<BarCase> BarCases() {
        // The indices rely on the order of kKinds: 0 is music, 1 is sound.
        return {{kKinds[0], &VolumeTest::MakeBar<game::MusicVolumeBar>},
                {kKinds[1], &VolumeTest::MakeBar<game::SoundVolumeBar>}};
    }
};

}  // namespace

TEST_F(VolumeTest, ControllerStartsFromItsOwnStoredValueAtFullOnAFreshInstall) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        AudioSliderController* c = MakeController(k.type);
        EXPECT_EQ(c->slider->value(), 1.0f);
        EXPECT_EQ(k.volume(), 1.0f);  // not the 0.5 of the settings' own default
        // Starting the controller is enough to write its level of 1.0 under both keys, replacing
        // the 0.5 that the settings had loaded.
        EXPECT_EQ(Prefs::GetFloat(std::string(k.name) + "Volume", -1), 1.0f);
        EXPECT_EQ(Prefs::GetFloat(k.settingsKey, -1), 1.0f);
        EXPECT_EQ(ButtonAlpha(c), 1.0f);
    }
}

TEST_F(VolumeTest, MuteRemembersTheVolumeAndUnmuteRestoresIt) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        AudioSliderController* c = MakeController(k.type);
        const std::string saved = std::string("Saved ") + k.name + " Volume";
        c->slider->SetValue(0.7f);
        // The first click stores 0.7 under the saved key, then drops the slider and the settings
        // to 0 and dims the button. The second click reads 0.7 back.
        c->audioButton->Click();
        EXPECT_EQ(c->slider->value(), 0.0f);
        EXPECT_EQ(k.volume(), 0.0f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(saved, -1), 0.7f);
        EXPECT_EQ(ButtonAlpha(c), 0.5f);
        c->audioButton->Click();
        EXPECT_FLOAT_EQ(c->slider->value(), 0.7f);
        EXPECT_FLOAT_EQ(k.volume(), 0.7f);
        EXPECT_EQ(ButtonAlpha(c), 1.0f);
    }
}

TEST_F(VolumeTest, BelowTheThresholdCountsAsMutedAndNothingSavedStaysMuted) {
    AudioSliderController* c = MakeController(AudioTypes::Music);
    // The threshold lies between 0.005 and 0.02. This value is not zero but already counts as
    // muted, so the next click unmutes and does not overwrite the saved level.
    c->slider->SetValue(0.005f);
    EXPECT_EQ(ButtonAlpha(c), 0.5f);
    c->audioButton->Click();  // unmute to the saved volume, which was never set
    EXPECT_EQ(c->slider->value(), 0.0f);
    EXPECT_FALSE(Prefs::HasKey("Saved Music Volume"));
    // The slider is still at 0, so this click is another unmute, and again there is nothing to
    // restore.
    c->audioButton->Click();
    EXPECT_EQ(c->slider->value(), 0.0f);
    EXPECT_EQ(UserSettings::MusicVolume(), 0.0f);
    c->slider->SetValue(0.02f);
    EXPECT_EQ(ButtonAlpha(c), 1.0f);
}

TEST_F(VolumeTest, ControllerOpenedWhileMutedShowsTheMutedButton) {
    // Both values are stored before the controller exists, as if left over from an earlier run:
    // current level 0, remembered level 0.3.
    Prefs::SetFloat("SoundVolume", 0.0f);
    Prefs::SetFloat("Saved Sound Volume", 0.3f);
    AudioSliderController* c = MakeController(AudioTypes::Sound);
    EXPECT_EQ(c->slider->value(), 0.0f);
    EXPECT_EQ(ButtonAlpha(c), 0.5f);
    c->audioButton->Click();
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.3f);
}

TEST_F(VolumeTest, BarDropsToZeroWithTheSwitchAndComesBack) {
    for (const BarCase& bc : BarCases()) {
        const Kind& k = bc.kind;
        SCOPED_TRACE(k.name);
        Slider* bar = (this->*bc.make)();
        EXPECT_EQ(bar->value(), 0.5f);  // the settings' volume
        bar->SetValue(0.8f);
        EXPECT_FLOAT_EQ(k.volume(), 0.8f);
        // The bar reacts to the switch by going to 0 and writing that 0 into the settings and the
        // store, so 0.8 has to be remembered elsewhere.
        k.setSwitch(false);
        EXPECT_EQ(bar->value(), 0.0f);
        EXPECT_EQ(k.volume(), 0.0f);
        EXPECT_EQ(Prefs::GetFloat(k.settingsKey, -1), 0.0f);
        k.setSwitch(true);
        EXPECT_FLOAT_EQ(bar->value(), 0.8f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(k.settingsKey, -1), 0.8f);

        bar->SetValue(0);  // at 0 when switched on: back to the remembered value
        // Dragging to 0 leaves the remembered 0.8 in place, so switching off and on still returns
        // to it.
        k.setSwitch(false);
        k.setSwitch(true);
        EXPECT_FLOAT_EQ(bar->value(), 0.8f);
        // Removes this bar before the next kind gets its own.
        Destroy(bar->gameObject());
        h.Step();
    }
}

TEST_F(VolumeTest, BarAtZeroWithNothingRememberedComesBackAtHalf) {
    UserSettings::SetMusicVolume(0);
    Slider* bar = MakeBar<game::MusicVolumeBar>();
    EXPECT_EQ(bar->value(), 0.0f);
    // The switch is already on after a fresh load. Setting it again still makes the bar leave 0,
    // and with no remembered level it takes 0.5.
    UserSettings::SetMusicEnabled(true);
    EXPECT_EQ(bar->value(), 0.5f);
    EXPECT_EQ(UserSettings::MusicVolume(), 0.5f);
}

// Muted in the menu (with its bar), unmuted in the pause panel (no bar) or after a restart: the
// player's level comes back; a switch never ends up on but silent.
TEST_F(VolumeTest, MutedWithABarComesBackAtThePlayersLevelInAnyScreenAndRun) {
    for (const BarCase& bc : BarCases()) {
        const Kind& k = bc.kind;
        SCOPED_TRACE(k.name);
        Slider* bar = (this->*bc.make)();
        bar->SetValue(0.8f);
        k.setSwitch(false);
        EXPECT_EQ(k.volume(), 0.0f);
        Destroy(bar->gameObject());  // leave the menu
        h.Step();
        // No bar exists at this point, so the level has to come back through the settings alone.
        k.setSwitch(true);  // the pause panel's switch
        EXPECT_FLOAT_EQ(k.volume(), 0.8f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(k.settingsKey, -1), 0.8f);

        bar = (this->*bc.make)();  // back in the menu: mute, then a restart before unmuting
        k.setSwitch(false);
        Destroy(bar->gameObject());
        h.Step();
        // Saving, reloading and reading again stands in for a restart: the volume loads as 0, and
        // the level of 0.8 must have survived in the store.
        Prefs::Save();
        Prefs::Reload();
        UserSettings::ReadPrefs();
        EXPECT_EQ(k.volume(), 0.0f);
        bar = (this->*bc.make)();
        // The new bar was built while muted and starts at 0, yet it has to pick up the 0.8
        // remembered before the restart.
        k.setSwitch(true);
        EXPECT_FLOAT_EQ(bar->value(), 0.8f);
        EXPECT_FLOAT_EQ(k.volume(), 0.8f);
        Destroy(bar->gameObject());
        h.Step();
    }
}

TEST_F(VolumeTest, IconShowsWhetherTheSliderIsAboveZero) {
    auto* on = SceneObject::Create("speaker");
    auto* off = SceneObject::Create("speaker crossed");
    auto* row = SceneObject::Create("slider");
    Slider* s = nullptr;
    {
        BuildScope build;
        s = row->AddComponent<Slider>();
        // The slider is set before the icon view is added, so the view has to look at the starting
        // value and cannot wait for a change.
        s->SetValue(0.3f);
        auto* v = row->AddComponent<game::VolumeSliderIconView>();
        v->_enableIcon = on;
        v->_disableIcon = off;
    }
    h.Step();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // The icons swap as part of the slider change, with no frame stepped.
    s->SetValue(0);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
}
