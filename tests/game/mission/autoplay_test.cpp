// The whole game, headless, played by the autoplay driver through the input layer: from the
// start-up loader through the menu into the mission, to the win at stage 34. Every stage has a
// policy: a stage without one fails here instead of shortening the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/autoplay_policies.h"
#include "game/mission/game_controller.h"
#include "game/scenes/level/mission_sections.h"
#include "game/scenes/scene_list.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using testing_support::Harness;

namespace {

class Autoplay : public ::testing::TestWithParam<uint64_t> {};

TEST(AutoplayPolicies, EveryStageOfTheMissionHasOne) {
    RegisterAutoplayPolicies();  // as a driver does when it is made
    for (int s = stage::kRocketChoiceSetUp; s <= stage::kWin; ++s)
        EXPECT_NE(AutoplayDriver::PolicyFor(s), nullptr) << "stage " << s;
    EXPECT_NE(AutoplayDriver::PolicyFor(stage::kAscentLost), nullptr);
}

TEST_P(Autoplay, PlaysFromLoadingToTheEnd) {
    Harness h;
    std::vector<std::string> blind;  // what the driver looked for and could not see
    Log::MessageReceived().Subscribe([&](const std::string& text, const std::string&, LogType) {
        if (text.find("autoplay: cannot see") != std::string::npos) blind.push_back(text);
    });
    RegisterScenes();
    RegisterMissionSections();
    SceneManager::SetPrepareOnMainThread(true);  // as the headless app does: repeatable per seed
    Random::InitState(GetParam());
    AutoplayDriver driver({.seed = GetParam()});
    Input::SetSource(&driver);
    SceneManager::LoadScene(0);
    while (!driver.finished()) h.Step();
    Input::SetSource(nullptr);
    SCOPED_TRACE(driver.ResultLine());
    EXPECT_TRUE(blind.empty()) << blind.front();
    EXPECT_EQ(driver.result(), AutoplayDriver::Result::Win);
    EXPECT_EQ(driver.stage(), stage::kWin);
    EXPECT_EQ(NGameMenu::Instance->State(), NGameMenuState::Win);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Autoplay, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 42u));

}  // namespace
