// The game's own scenes, walked the way a player taps through them: the start-up loader, the
// menu's play button, the level loader, the level's pause button and back to the menu.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_content.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/n_menu.h"
#include "game/mission/game_controller.h"
#include "game/scenes/scene_list.h"
#include "tests/game/flow/flow_fixture.h"

using namespace engine;
using namespace game;
using flow_test::ActiveScene;

namespace {

// The centre of a shown widget, in screen pixels.
glm::vec2 CentreOf(const char* name) {
    SceneObject* obj = SceneObject::Find(name);
    EXPECT_NE(obj, nullptr) << name;
    if (!obj) return {-1, -1};
    auto* rt = obj->GetComponent<RectTransform>();
    EXPECT_TRUE(rt && rt->laidOut()) << name;
    return rt ? rt->screenRect().center() : glm::vec2(-1);
}

TEST(FlowWalk, LoadingMenuPlayLoadingLevelPauseMenu) {
    testing_support::Harness h;
    RegisterScenes();
    // The clips the menu's background load waits for, rendered up front so that the frames
    // stepped below do not race a worker thread.
    PrepareAudioContent();
    ASSERT_EQ(SceneManager::NameOf(0), "Loading");
    SceneManager::LoadScene(0);
    h.Step();
    EXPECT_EQ(ActiveScene(), "Loading");

    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == "menu"; }, 60 * 60));
    ASSERT_TRUE(
        h.StepUntil([] { return NMenu::Instance && NMenu::Instance->State() == NMenuState::Normal; }, 60));
    h.Step();  // one layout with the panel shown
    h.Tap(CentreOf("PlayButton"));
    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == "loading"; }, 60));
    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == "mission1"; }, 60 * 60));

    ASSERT_TRUE(h.StepUntil([] { return NGameMenu::Instance && GameController::instance; }, 10));
    h.Step(2);
    Ref<NGameMenu> menu = NGameMenu::Instance;
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    EXPECT_TRUE(SceneObject::Find("ChooseRocketsPanel"));  // a fresh mission opens on the rocket choice
    h.Tap(CentreOf("PauseButton"));
    EXPECT_EQ(menu->State(), NGameMenuState::Pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);

    h.Step();
    h.Tap(CentreOf("MenuButton"));  // the pause panel's: the result panels are hidden
    EXPECT_EQ(menu->State(), NGameMenuState::Loading);
    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == "loading"; }, 10));
    ASSERT_TRUE(h.StepUntil([] { return ActiveScene() == "menu"; }, 60 * 60));
    ASSERT_TRUE(
        h.StepUntil([] { return NMenu::Instance && NMenu::Instance->State() == NMenuState::Normal; }, 60));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
