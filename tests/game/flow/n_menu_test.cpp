// The main menu: waiting for the texts, the Normal/Settings/Loading machine, the back key per
// platform, the play step into the level loader, the switch pairs and the level records.
#include "game/flow/n_menu.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/audio/user_settings.h"
#include "game/flow/custom_level_loader.h"
#include "game/localization/localizator.h"
#include "game/persistence/player_prefs_helper.h"
#include "tests/game/flow/flow_fixture.h"

using namespace engine;
using namespace game;
using flow_test::ActiveScene;

namespace {

// Each switch is a pair of objects, one for the on state and one for off; with the settings open
// exactly one of a pair is visible.
struct MenuScene {
    SceneObject *normal = nullptr, *settings = nullptr;
    SceneObject *soundOn = nullptr, *soundOff = nullptr, *musicOn = nullptr, *musicOff = nullptr;
};

// Supplies a "menu" scene whose panels and switches the tests can watch. The builder refills ui on
// every load, so ui describes the newest menu.
class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        flow_test::UseFlowBuildList();
        flow_test::builders()["menu"] = [this] {
            auto* m = SceneObject::Create("Menu")->AddComponent<NMenu>();
            auto make = [](const char* n) { return SceneObject::Create(n); };
            ui = {make("Normal"),   make("Settings"), make("SoundOn"),
                  make("SoundOff"), make("MusicOn"),  make("MusicOff")};
            m->NormalPanel = ui.normal;
            m->SettingsPanel = ui.settings;
            m->soundEnabledButton = ui.soundOn;
            m->soundDisabledButton = ui.soundOff;
            m->musicEnabledButton = ui.musicOn;
            m->musicDisabledButton = ui.musicOff;
        };
    }
    // Does not make the texts ready. A test that wants a working menu calls Localizator::Init()
    // first, otherwise the menu stays in Loading.
    NMenu* Open() {
        SceneManager::LoadScene("menu");
        h.Step();  // built, then the first frame
        return NMenu::Instance.Get();
    }
    // Digits in order: normal panel, settings panel, sound on, sound off, music on, music off.
    std::string Shown() const {
        std::string s;
        for (auto* o : {ui.normal, ui.settings, ui.soundOn, ui.soundOff, ui.musicOn, ui.musicOff})
            s += o->activeSelf() ? '1' : '0';
        return s;
    }

    testing_support::Harness h;
    flow_test::SoundLog sounds;
    MenuScene ui;
};

TEST_F(Menu, StaysInLoadingWithNothingShownUntilTheTextsAreReady) {
    // The localizator's state is static, so texts loaded earlier have to be dropped for the wait
    // to happen at all.
    Localizator::Reset();
    NMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    h.Step(3);
    EXPECT_EQ(menu->State(), NMenuState::Loading);
    EXPECT_EQ(Shown(), "000000");
    Localizator::Init();
    // One frame after the texts are ready is enough; nothing has to be called on the menu.
    h.Step();
    EXPECT_EQ(menu->State(), NMenuState::Normal);
    EXPECT_EQ(Shown(), "100000");
    EXPECT_EQ(Application::sleepTimeout(), -1);
}

TEST_F(Menu, AfterTheLoaderRanTheMenuIsNormalOnItsFirstFrame) {
    Localizator::Init();
    // Set by hand in place of a real loader run, and before the load, so the menu finds it when it
    // is created.
    NMenu::InitComplete = true;
    NMenu* menu = Open();
    EXPECT_EQ(menu->State(), NMenuState::Normal);
    EXPECT_EQ(Shown(), "100000");
}

TEST_F(Menu, SettingsShowTheSwitchesAsStoredAndTheyFlipWithoutAClick) {
    // The values go in before the menu opens, as a player's earlier choice would.
    Prefs::SetInt("sound", 1);
    Prefs::SetInt("music", 0);
    Localizator::Init();
    NMenu* menu = Open();
    menu->OnSettingsButton_Click();
    EXPECT_EQ(menu->State(), NMenuState::Settings);
    // Sound stored as 1 shows its on object, music stored as 0 its off object: 0, 1, then 10 and
    // 01.
    EXPECT_EQ(Shown(), "011001");
    EXPECT_EQ(sounds.Count("click"), 1);

    // The object pressed is the one for the present state, so the enabled button turns sound off
    // and the disabled one turns music on. Both pairs swap, giving 10 to 01 and 01 to 10, and the
    // new value is stored at once.
    menu->OnSoundEnabledButton_Click();
    EXPECT_FALSE(UserSettings::IsSoundEnabled());
    menu->OnMusicDisabledButton_Click();
    EXPECT_TRUE(UserSettings::IsMusicEnabled());
    EXPECT_EQ(Shown(), "010110");
    EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
    EXPECT_EQ(sounds.Count("click"), 1);

    // Unlike the switches, the back button does click, and leaving hides the switches together
    // with their panel.
    menu->OnBackButton_Click();
    EXPECT_EQ(menu->State(), NMenuState::Normal);
    EXPECT_EQ(Shown(), "100000");
    EXPECT_EQ(sounds.Count("click"), 2);
}

TEST_F(Menu, BackKeyLeavesSettingsSilentlyAndQuitsExceptOnIos) {
    struct Case {
        RuntimePlatform platform;
        bool quits;
    };
    for (Case c : {Case{RuntimePlatform::Android, true}, Case{RuntimePlatform::IPhonePlayer, false},
                   Case{RuntimePlatform::LinuxPlayer, true}}) {
        SCOPED_TRACE(std::string(Application::PlatformName(c.platform)));
        Application::SetPlatform(c.platform);
        // The quit request outlives a pass. Left uncleared, the one from Android would fail the
        // iPhone case.
        Application::ClearQuitRequest();
        Localizator::Init();
        NMenu* menu = Open();
        menu->OnSettingsButton_Click();
        // The sound log runs on across the three passes, so the silent key is judged against the
        // count just before it.
        const int clicks = sounds.Count("click");
        h.PressKey(KeyCode::Escape);
        EXPECT_EQ(menu->State(), NMenuState::Normal);
        EXPECT_EQ(sounds.Count("click"), clicks);
        // One press does one thing: the key that closes the settings must not quit as well.
        EXPECT_FALSE(Application::quitRequested());
        h.PressKey(KeyCode::Escape);
        EXPECT_EQ(Application::quitRequested(), c.quits);
    }
    // Keeps the last pass's request from reaching later tests.
    Application::ClearQuitRequest();
}

TEST_F(Menu, PlayWritesAFreshMissionAndAfterAFifthOfASecondAsksForTheNextScene) {
    Localizator::Init();
    // Any value other than 1 would do; it makes the reset to 1 visible.
    PlayerPrefsHelper::SetInt("Save_DeathLvl", 12);
    // Held through a handle: the menu scene goes away once the loader switches scenes.
    Ref<NMenu> menu = Open();
    menu->OnPlayButton_Click();
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 0), 1);
    EXPECT_EQ(sounds.Count("click"), 1);
    const float clicked = Time::time();
    // Half the delay has passed and the menu must still be in Normal, so the scene request is not
    // made at the click.
    h.StepSeconds(0.1);
    EXPECT_EQ(menu->State(), NMenuState::Normal);
    // Stops also when the menu has gone, so the lambda never reads through an empty handle; the
    // next line then tells the two outcomes apart.
    ASSERT_TRUE(h.StepUntil([&] { return !menu || menu->State() == NMenuState::Loading; }, 30));
    ASSERT_TRUE(menu);  // the request is made while the menu is still there
    // The delay can end only on a frame, so the tolerance is a frame and a half at sixty a second,
    // 0.025 s.
    EXPECT_NEAR(Time::time() - clicked, 0.2f, 1.5f / 60);
    EXPECT_EQ(Shown(), "000000");
    // The menu sits at build index 1; the level one further on.
    EXPECT_EQ(CustomLevelLoader::SceneIndexToLoad, 2);
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "");
    h.Step();
    EXPECT_EQ(ActiveScene(), "loading");
}

TEST_F(Menu, PlayOutsideNormalDoesNothingAndANamedNextLevelWins) {
    Localizator::Init();
    NMenu* menu = Open();
    menu->OnSettingsButton_Click();
    menu->OnPlayButton_Click();
    // Well past the 0.2 s delay, so a start that was merely late would be caught too.
    h.StepSeconds(0.5);
    EXPECT_EQ(menu->State(), NMenuState::Settings);

    menu->OnBackButton_Click();
    // The name is static and needs no menu. It is set before the press and beats the next level
    // index.
    NMenu::SetNextLevelName("bonus");
    menu->OnPlayButton_Click();
    h.StepSeconds(0.3);
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "bonus");
}

// The setters are static, so a build list is enough and no menu is made. Refused targets leave the
// defaults, 1 and an empty name, and unlike the level menu's setters these log nothing.
TEST(MenuRecords, NextLevelSettersKeepOnlyLoadableTargetsSilently) {
    testing_support::Harness h;
    flow_test::UseFlowBuildList();
    flow_test::LogLines log;
    NMenu::SetNextLevel(9);
    NMenu::SetNextLevelName("nowhere");
    EXPECT_EQ(NMenu::NextLevel(), 1);
    EXPECT_EQ(NMenu::NextLevelName(), "");
    EXPECT_TRUE(log.lines.empty());
    NMenu::SetNextLevel(3);
    // Accepted although the tests load the scene as "menu", and handed back in the spelling given.
    NMenu::SetNextLevelName("Menu");
    EXPECT_EQ(NMenu::NextLevel(), 3);
    EXPECT_EQ(NMenu::NextLevelName(), "Menu");
    // An empty name is always accepted, since it is the way to give the choice back to the index.
    NMenu::SetNextLevelName("");
    EXPECT_EQ(NMenu::NextLevelName(), "");
}

TEST(MenuRecords, UnlockRecordsAreScrambledAndReadAsUnlocked) {
    testing_support::Harness h;
    EXPECT_FALSE(NMenu::isLevelLocked(3));
    EXPECT_FALSE(NMenu::isLevelLocked("bonus"));
    NMenu::UnlockLevel(3);
    NMenu::UnlockLevel("bonus");
    EXPECT_TRUE(NMenu::isLevelLocked(3));
    EXPECT_TRUE(NMenu::isLevelLocked("bonus"));
    EXPECT_FALSE(NMenu::isLevelLocked(4));
    // The record exists but not under its readable key, because PlayerPrefsHelper does not store
    // under the key it is given.
    EXPECT_FALSE(Prefs::HasKey("Level_unlocked_3"));
    // The value decides, not the presence of the key: a stored 0 reads the same as no record.
    PlayerPrefsHelper::SetInt("Level_unlocked_4", 0);
    EXPECT_FALSE(NMenu::isLevelLocked(4));
}

}  // namespace
