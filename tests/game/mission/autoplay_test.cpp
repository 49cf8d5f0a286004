// The whole game, headless, played by the autoplay driver through the input layer: from the
// start-up loader through the menu into the mission, to the win at stage 34. Every stage has a
// policy: a stage without one fails here instead of shortening the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui_system.h"
#include "game/analytics/analytics_event_log.h"
#include "game/flow/campaign.h"
#include "game/flow/custom_level_loader.h"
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

// The analytics trace of a won session: the session's start, the menu and level screens, every
// stage in order, the end.
void ExpectWonSessionTrace(const std::string& path) {
    std::vector<std::string> events, stages;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string name = j["event"];
        events.push_back(j["data"].contains("Screen_Name")
                             ? name + ":" + j["data"]["Screen_Name"].get<std::string>()
                             : name);
        if (name == "Stage_Reached") stages.push_back(j["data"]["stage"]);
        if (name == "Button_Play") {
            EXPECT_EQ(j["data"]["place"], "Menu");
        }
    }
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "InitBalance");
    EXPECT_EQ(events[1], "StartSession");
    EXPECT_EQ(events.back(), "EndSession");
    for (const char* screen : {"Show_Screen:Menu", "Show_Screen:Level"})
        EXPECT_NE(std::find(events.begin(), events.end(), screen), events.end()) << screen;
    EXPECT_EQ(stages, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

class Autoplay : public ::testing::TestWithParam<uint64_t> {};

TEST(AutoplayPolicies, EveryStageOfTheMissionHasOne) {
    RegisterAutoplayPolicies();  // as a driver does when it is made
    for (int s = stage::kRocketChoiceSetUp; s <= stage::kWin; ++s)
        EXPECT_NE(AutoplayDriver::PolicyFor(s), nullptr) << "stage " << s;
    EXPECT_NE(AutoplayDriver::PolicyFor(stage::kAscentLost), nullptr);
}

TEST_P(Autoplay, PlaysFromLoadingToTheEnd) {
    Harness h;
    const std::string trace = testing_support::MakeTempDir("trace") + "/session.jsonl";
    AnalyticsEventLog::Open(trace);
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
    // Every UI layout kept through the whole game must equal a fresh one.
    const uint64_t mismatches = UiSystem::KeptLayoutMismatches();
    UiSystem::SetCheckKeptLayouts(true);
    SceneManager::LoadScene(0);
    while (!driver.finished()) h.Step();
    UiSystem::SetCheckKeptLayouts(false);
    Input::SetSource(nullptr);
    SCOPED_TRACE(driver.ResultLine());
    EXPECT_EQ(UiSystem::KeptLayoutMismatches(), mismatches);
    EXPECT_TRUE(blind.empty()) << blind.front();
    EXPECT_EQ(driver.result(), AutoplayDriver::Result::Win);
    EXPECT_EQ(driver.stage(), stage::kWin);
    EXPECT_EQ(NGameMenu::Instance->State(), NGameMenuState::Win);
    Application::NotifyQuit();
    AnalyticsEventLog::Close();
    ExpectWonSessionTrace(trace);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Autoplay, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 42u));

// Every level of the campaign, entered through the level loader as --level does, is won.
class AutoplayLevel : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayLevel, WinsTheLevel) {
    Harness h;
    RegisterScenes();
    SceneManager::SetPrepareOnMainThread(true);
    Random::InitState(7);
    AutoplayDriver driver({.seed = 7});
    Input::SetSource(&driver);
    CustomLevelLoader::LoadLevel(Campaign::LevelName(GetParam()));
    while (!driver.finished()) h.Step();
    Input::SetSource(nullptr);
    EXPECT_EQ(driver.result(), AutoplayDriver::Result::Win) << driver.ResultLine();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), Campaign::LevelName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevel, ::testing::Range(1, Campaign::kLevels + 1));

}  // namespace
