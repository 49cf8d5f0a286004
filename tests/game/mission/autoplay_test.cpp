// The whole game, headless, played by the autoplay driver through the input layer: from the
// start-up loader through the menu into the mission, to the win at stage 34. Every stage has a
// policy: a stage without one fails here instead of shortening the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_system.h"
#include "game/analytics/analytics_event_log.h"
#include "game/flow/campaign.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/autoplay_policies.h"
#include "game/mission/game_controller.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/scenes/level/mission_sections.h"
#include "game/scenes/level/reentry_descent.h"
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

// The asteroid field and the re-entry ask to be watched: a left-right weave that never looks at
// the rocks and a hold-and-release rhythm that never looks at the gauges lose them on most seeds,
// while the autoplay that watches wins them. Level 1, the gentlest, resumed at the stage's
// checkpoint; a run counts as passed once the stage after it begins.
struct BlindCase {
    const char* stage;
    AutoplayDriver::Style blind;
    int checkpoint;
    int nextStage;
    friend void PrintTo(const BlindCase& c, std::ostream* os) { *os << c.stage; }
};

class AutoplayBlind : public ::testing::TestWithParam<BlindCase> {};

// Level 1 resumed at a checkpoint and played by the driver; `frame` is called after every frame
// with the controller and stops the run by returning false, as does the end of the mission.
template <class Frame> void PlayResumed(int checkpoint, AutoplayDriver::Options options, Frame frame) {
    Harness h;
    RegisterScenes();
    SceneManager::SetPrepareOnMainThread(true);
    Random::InitState(options.seed);
    PlayerPrefsHelper::SetInt(GameController::kCheckpointKey, checkpoint);
    AutoplayDriver driver(options);
    Input::SetSource(&driver);
    CustomLevelLoader::LoadLevel(Campaign::LevelName(1));
    bool going = true;
    while (!driver.finished() && going) {
        h.Step();
        if (GameController* gc = GameController::instance.Get()) going = frame(*gc);
    }
    Input::SetSource(nullptr);
}

bool PassesStage(const BlindCase& c, AutoplayDriver::Style style, uint64_t seed) {
    bool passed = false;
    PlayResumed(c.checkpoint, {.seed = seed, .style = style}, [&](const GameController& gc) {
        passed = gc.state >= c.nextStage && gc.state != stage::kAscentLost;
        return !passed;
    });
    return passed;
}

TEST_P(AutoplayBlind, LosesTheStageThatWatchingWins) {
    const BlindCase& c = GetParam();
    int blindWins = 0, watchingWins = 0;
    constexpr int kSeeds = 8;
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
        blindWins += PassesStage(c, c.blind, seed);
        watchingWins += PassesStage(c, AutoplayDriver::Style::Watching, seed);
    }
    EXPECT_LT(blindWins * 2, kSeeds) << c.stage;  // lost on most seeds
    EXPECT_EQ(watchingWins, kSeeds) << c.stage;
}

INSTANTIATE_TEST_SUITE_P(Stages, AutoplayBlind,
                         ::testing::Values(BlindCase{"asteroid field", AutoplayDriver::Style::BlindWeave,
                                                     stage::kSeparationSetUp, stage::kDockingSetUp},
                                           BlindCase{"re-entry", AutoplayDriver::Style::BlindRhythm,
                                                     stage::kReentrySetUp, stage::kLanding}),
                         [](const auto& info) {
                             return info.param.blind == AutoplayDriver::Style::BlindWeave ? "Weave"
                                                                                          : "Rhythm";
                         });

// The hands-off stretches move: the separation's camera circles the rocket and glides into the
// follow camera of the field without a jump; in the re-entry the ground comes up from far below
// and the sky turns lighter.
TEST(AutoplayShow, TheSeparationCameraGlidesIntoTheFieldView) {
    glm::vec3 last{0};
    float longestStep = 0, travelled = 0;
    PlayResumed(stage::kSeparationSetUp, {.seed = 3}, [&](const GameController& gc) {
        const glm::vec3 at = gc.cameraScene5->transform()->position();
        if (gc.state == stage::kSeparation || gc.state == stage::kAsteroidField) {
            if (last != glm::vec3(0)) {
                longestStep = std::max(longestStep, glm::length(at - last));
                travelled += glm::length(at - last);
            }
            last = at;
        }
        return gc.state <= stage::kAsteroidField;
    });
    EXPECT_GT(travelled, 10);      // it moves about while the stages drop
    EXPECT_LT(longestStep, 0.5f);  // and never jumps (it moves at most 30 units a second)
}

TEST(AutoplayShow, TheReentryComesDownTowardTheGroundUnderALighterSky) {
    float firstHeight = 0, lastHeight = 0;
    glm::vec3 firstSky{0}, lastSky{0};
    PlayResumed(stage::kReentrySetUp, {.seed = 3}, [&](const GameController& gc) {
        if (gc.state != stage::kReentry) return gc.state < stage::kReentry;
        const SceneObject* earth = gc.gameScenes[5]->GetComponent<ReentryDescent>()->earth.Get();
        const float height = gc.shuttleScene8->transform()->position().y -
                             (earth->transform()->position().y + ReentryDescent::kEarthRadius);
        if (firstHeight == 0) {
            firstHeight = height;
            firstSky = RenderSettings::skyTopColor;
        }
        lastHeight = height;
        lastSky = RenderSettings::skyTopColor;
        return true;
    });
    EXPECT_GT(lastHeight, 20);  // still above the clouds
    EXPECT_LT(lastHeight, firstHeight / 3);
    EXPECT_GT(lastSky.b, firstSky.b + 0.3f);
}

}  // namespace
