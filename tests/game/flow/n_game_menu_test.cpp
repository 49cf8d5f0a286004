// The in-level menu: the one state setter and its time scales, the pause rules, result panels
// and level unlocks, the checkpoint writes of the scene-change buttons, and the outside
// notifications (background, promotional windows, a pause asked for while loading).
#include "game/flow/n_game_menu.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/n_menu.h"
#include "game/flow/promotional_windows.h"
#include "game/persistence/player_prefs_helper.h"
#include "tests/game/flow/flow_fixture.h"

using namespace engine;
using namespace game;
using flow_test::ActiveScene;

namespace {

// Plain pointers into the scene built last. Each load of a level refills them, and once another
// scene has replaced the level they must not be read.
struct Panels {
    SceneObject *pause = nullptr, *hat = nullptr, *main = nullptr, *pausePanel = nullptr, *win = nullptr,
                *loss = nullptr;
};

// One builder serves both "level" and "bonus", so the two scenes hold identical menus and differ
// to the tests only by name and by place in the build list.
class LevelMenu : public ::testing::Test {
protected:
    // The builders capture this, so they may run only while the fixture lives. Every test's SetUp
    // puts its own in place before anything is loaded.
    void SetUp() override {
        flow_test::UseFlowBuildList();
        for (const char* scene : {"level", "bonus"})
            flow_test::builders()[scene] = [this] {
                auto* m = SceneObject::Create("LevelMenu")->AddComponent<NGameMenu>();
                auto make = [](const char* n) { return SceneObject::Create(n); };
                ui = {make("PauseButton"), make("Hat"), make("Main"),
                      make("PausePanel"),  make("Win"), make("Loss")};
                m->pauseButton = ui.pause;
                m->HatImage = ui.hat;
                m->mainPanel = ui.main;
                m->PausePanel = ui.pausePanel;
                m->winLabel = ui.win;
                m->lossLabel = ui.loss;
            };
    }
    // The step builds the scene and runs the menu's first frame, so callers get a menu that has
    // already settled. The pointer belongs to that scene: after another Open, take the new one.
    NGameMenu* Open(const char* scene = "level") {
        SceneManager::LoadScene(scene);
        h.Step();
        return NGameMenu::Instance.Get();
    }
    // pause button, pause panel, win, loss
    std::string Shown() const {
        // Reads each object's own flag, so an inactive parent would not show up here. The hat and
        // the main panel are left out; "1000" is plain play, with just the pause button visible.
        std::string s;
        for (auto* o : {ui.pause, ui.pausePanel, ui.win, ui.loss}) s += o->activeSelf() ? '1' : '0';
        return s;
    }

    testing_support::Harness h;
    flow_test::SoundLog sounds;
    Panels ui;
};

// The second Escape arrives while the time scale is 0, so the key must be handled on frames in
// which no game time passes.
TEST_F(LevelMenu, StartsNormalAndTheBackKeyTogglesPauseWithOneClickEach) {
    NGameMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    EXPECT_EQ(Shown(), "1000");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    h.PressKey(KeyCode::Escape);
    EXPECT_EQ(menu->State(), NGameMenuState::Pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Shown(), "0100");
    h.PressKey(KeyCode::Escape);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Shown(), "1000");
    EXPECT_EQ(sounds.Count("click"), 2);
}

// Half speed marks a finished level, 0 a pause. The test tries to pause from Win, Normal, Pause
// and Loss, and only Normal may give way.
TEST_F(LevelMenu, OnlyNormalCanBePausedAndResumeGoesBackToTheStateBefore) {
    NGameMenu* menu = Open();
    menu->OnWon();
    EXPECT_EQ(Shown(), "0010");
    EXPECT_FALSE(ui.hat->activeSelf());
    // The press leaves both the Win state and the half speed alone, although by now one click is
    // counted and prevState reads Win.
    menu->OnPauseButton_Click();
    EXPECT_EQ(menu->State(), NGameMenuState::Win);
    EXPECT_EQ(menu->prevState, NGameMenuState::Win);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(sounds.Count("click"), 1);

    // The setter itself takes Win straight back to Normal; the pause rule binds the pause
    // requests, not SetState.
    menu->SetState(NGameMenuState::Normal);
    menu->OnPauseButton_Click();
    menu->OnPauseButton_Click();  // already paused: no second click
    EXPECT_EQ(sounds.Count("click"), 2);
    menu->OnPlayBackButton_Click();
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);

    menu->OnLost();
    EXPECT_EQ(Shown(), "0001");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // Forced pause and resume must leave a lost level lost. A resume that went to a fixed Normal
    // would restart play under a loss.
    menu->ForcePause();
    menu->ForceResume();
    EXPECT_EQ(menu->State(), NGameMenuState::Loss);
}

// isLevelLocked answers true for a level that has an unlock record, so true here means the win
// wrote one.
TEST_F(LevelMenu, WinningUnlocksTheNextBuildIndexUnlessItIsTheLastOrLevelsStayLocked) {
    struct Case {
        const char* scene;
        bool locked, autoUnlock;
        int unlocked;  // -1: nothing written
    };
    // "level" sits at build index 2, so winning it records 3. "bonus" is last and has nothing
    // after it. Locked levels suppress the record unless auto unlock is on as well, which is the
    // fourth case.
    for (Case c : {Case{"level", false, false, 3}, Case{"bonus", false, false, -1},
                   Case{"level", true, false, -1}, Case{"level", true, true, 3}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.locked ? " locked" : "") + (c.autoUnlock ? " auto" : ""));
        // Without the wipe, the record for 3 from the first case would still be there and fail the
        // two cases that expect none.
        PlayerPrefsHelper::DeleteAll();
        NMenu::SetLockedLevels(c.locked);
        NMenu::SetAutoUnlock(c.autoUnlock);
        Open(c.scene)->OnWon();
        // Checks the neighbours too, so a record at the wrong index fails. With unlocked at -1 the
        // comparison is false for all six, and none may be recorded.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(NMenu::isLevelLocked(i), i == c.unlocked) << i;
    }
}

// Four buttons share one set of checks through a member pointer. A checkpoint of 1 means the press
// started the mission afresh, 7 that it kept the stored progress.
TEST_F(LevelMenu, SceneChangesGoThroughTheLoaderAndOnlyTheRewardedRestartKeepsTheCheckpoint) {
    struct Case {
        const char* name;
        void (NGameMenu::*press)();
        int checkpoint;
        std::string target;
    };
    for (Case c : {Case{"menu", &NGameMenu::OnMenuButton_Click, 1, "menu"},
                   Case{"restart", &NGameMenu::OnRestartButton_Click, 1, "level"},
                   Case{"reward", &NGameMenu::OnRestartAfterReward, 7, "level"},
                   Case{"next level", &NGameMenu::OnNextLevelButton_Click, 1, "level"}}) {
        SCOPED_TRACE(c.name);
        NGameMenu* menu = Open();
        menu->SetNextLevelName("level");
        // Losing first puts the time scale at 0.5 and shows the loss panel, so the 0 and "0000"
        // below can only come from the press.
        menu->OnLost();
        // Stored after the menu has opened, so nothing but the press can change it before it is
        // read.
        PlayerPrefsHelper::SetInt("Save_DeathLvl", 7);
        (menu->*c.press)();
        // State, time and panels change within the press itself; the scene follows on the next
        // step. The panels have to be read before that step, while the level still exists.
        EXPECT_EQ(menu->State(), NGameMenuState::Loading);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        EXPECT_EQ(Shown(), "0000");
        EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 0), c.checkpoint);
        EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, c.target);
        h.Step();
        EXPECT_EQ(ActiveScene(), "loading");
    }
}

TEST_F(LevelMenu, NextLevelGoesByNameFirstAndTheSettersRefuseUnknownLevels) {
    flow_test::LogLines log;
    NGameMenu* menu = Open();
    // 4 is in the build list and is kept; 9 is not, so it is logged and the 4 stays.
    menu->SetNextLevel(4);
    menu->SetNextLevel(9);
    menu->SetNextLevelName("nowhere");
    EXPECT_TRUE(log.Has("Level 9 not found!"));
    EXPECT_TRUE(log.Has("Level nowhere not found!"));
    EXPECT_EQ(menu->NextLevel(), 4);
    EXPECT_EQ(menu->NextLevelName(), "");
    // With the name still empty, the press falls back to the index.
    menu->OnNextLevelButton_Click();
    EXPECT_EQ(CustomLevelLoader::SceneIndexToLoad, 4);
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "");

    // The first press has asked for another scene, so a new level is opened and its menu fetched
    // anew.
    menu = Open();
    menu->SetNextLevelName("menu");
    menu->OnNextLevelButton_Click();
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "menu");
    EXPECT_EQ(sounds.Count("click"), 2);
}

TEST_F(LevelMenu, BackgroundPausesOnlyAPlayingLevel) {
    NGameMenu* menu = Open();
    Application::NotifyPause(true);
    EXPECT_EQ(menu->State(), NGameMenuState::Pause);
    Application::NotifyPause(false);
    EXPECT_EQ(menu->State(), NGameMenuState::Pause);  // the player resumes, not the system

    // Each pass returns to Normal first, so the tested state is entered from play and not from
    // whatever the pass before left.
    for (auto state : {NGameMenuState::Win, NGameMenuState::Loss, NGameMenuState::Loading}) {
        menu->SetState(NGameMenuState::Normal);
        menu->SetState(state);
        Application::NotifyPause(true);
        EXPECT_EQ(menu->State(), state);
    }
    menu->SetState(NGameMenuState::Normal);
    // With this flag off, even a level in play ignores the background notice.
    menu->PlayerAppPause = false;
    Application::NotifyPause(true);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
}

TEST_F(LevelMenu, PromotionalWindowsPauseAndResumeAPlayingLevel) {
    NGameMenu* menu = Open();
    PromotionalWindows::Report({.id = "offer"}, true);
    EXPECT_EQ(menu->State(), NGameMenuState::Pause);
    PromotionalWindows::Report({.id = "offer"}, false);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    menu->OnWon();
    PromotionalWindows::Report({.id = "offer"}, true);
    EXPECT_EQ(menu->State(), NGameMenuState::Win);

    // A menu that is gone hears nothing.
    SceneManager::LoadScene("menu");
    h.Step(2);
    // A count of 0 proves the menu unsubscribed when its scene went. Otherwise the report below
    // would call into a destroyed object.
    EXPECT_EQ(PromotionalWindows::windowChanged().Count(), 0u);
    PromotionalWindows::Report({.id = "offer"}, true);
}

TEST_F(LevelMenu, APauseAskedForWhileLoadingIsConsumedByTheNextMenu) {
    // The flag is static and has to be set before the load, because the menu takes it up, and
    // clears it, while opening.
    CustomLevelLoader::NeedPause = true;
    NGameMenu* menu = Open();
    EXPECT_FALSE(CustomLevelLoader::NeedPause);
    // Paused on creation, then the first frame's Normal leaves it.
    EXPECT_EQ(menu->prevState, NGameMenuState::Pause);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    // Nothing is pressed in this test, so the one click comes from the pause made during opening.
    EXPECT_EQ(sounds.Count("click"), 1);
}

TEST_F(LevelMenu, ASecondMenuRemovesItself) {
    NGameMenu* first = Open();
    // The duplicate is marked for destruction as soon as it is added but goes only with the next
    // step. A handle is used because it turns false then, where a plain pointer would dangle.
    Ref<NGameMenu> second = SceneObject::Create("Second")->AddComponent<NGameMenu>();
    EXPECT_TRUE(second->IsPendingDestroy());
    h.Step();
    EXPECT_EQ(NGameMenu::Instance.Get(), first);
    EXPECT_FALSE(second);
}

}  // namespace
