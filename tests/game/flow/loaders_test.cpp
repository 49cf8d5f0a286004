// Both scene loaders: the level loader's request and wait rules (start scene, same-scene
// restart, reclaiming memory), the start-up controller's first and later visits of "Loading"
// with progress, the loading bar, the spinner and the load buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/flow/abstract_condition.h"
#include "game/flow/button_load_view.h"
#include "game/flow/button_restart.h"
#include "game/flow/conditions_before_load.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/garbage_collector.h"
#include "game/flow/load_scene_controller.h"
#include "game/flow/n_menu.h"
#include "game/flow/simple_rotator.h"
#include "game/flow/view_load.h"
#include "game/localization/localizator.h"
#include "tests/game/flow/flow_fixture.h"

using namespace engine;
using namespace game;
using flow_test::ActiveScene;

namespace {

// Blocks a mandatory wait for good, which shows whether a loader looks at its conditions at all.
struct Never : AbstractCondition {
    bool IsInited() override { return false; }
};
// Fails on its first check, like a start-up service that is not available.
struct Throws : AbstractCondition {
    bool IsInited() override { throw std::runtime_error("service down"); }
};

class Loaders : public ::testing::Test {
protected:
    void SetUp() override {
        flow_test::UseFlowBuildList();
        // "loading" and "Loading" differ only in case but are two scenes: this one holds the level
        // loader, the other the start-up controller.
        flow_test::builders()["loading"] = [] {
            SceneObject::Create("LevelLoader")->AddComponent<CustomLevelLoader>();
        };
        flow_test::builders()["Loading"] = [this] {
            auto* obj = SceneObject::Create("SceneLoader");
            auto* conditions = obj->AddComponent<ConditionsBeforeLoad>();
            // `startup` is read when the scene is built, so a test has to fill it before the scene
            // loads.
            conditions->conditions = startup;
            obj->AddComponent<LoadSceneController>()->conditionsBeforeLoad = conditions;
        };
        // Counts each release of unused assets, so the tests can tell a restart, which skips it,
        // from a change of scene.
        releases = Resources::unloadingUnused().Subscribe([this] { ++released; });
    }
    // The callback holds `this`, and the event is reached through a static function, so it would
    // otherwise outlive the fixture.
    void TearDown() override { Resources::unloadingUnused().Unsubscribe(releases); }

    // Real seconds from now until the active scene is `name`.
    double SecondsUntil(const std::string& name) {
        const double t0 = Time::realtimeSinceStartup();
        // The limit of 2000 frames turns a loader that hangs into a failure that names the scene.
        EXPECT_TRUE(h.StepUntil([&] { return ActiveScene() == name; }, 2000)) << "never reached " << name;
        return Time::realtimeSinceStartup() - t0;
    }

    testing_support::Harness h;
    std::vector<std::shared_ptr<AbstractCondition>> startup;
    int released = 0;
    int bonusBuilds = 0;
    SubscriptionId releases = 0;
};

TEST_F(Loaders, LevelLoaderStartedWithoutARequestLoadsTheMenuAfterStartUpWork) {
    // The bar is told that a load starts and then how far it is, as on the start-up loader.
    int starts = 0;
    std::vector<float> progress;
    auto started = LoadSceneController::onLoadStarted().Subscribe([&] { ++starts; });
    auto sub =
        LoadSceneController::onSceneProgressLoadChanged().Subscribe([&](float p) { progress.push_back(p); });
    // Set only to show that the loader clears it again.
    CustomLevelLoader::NeedPause = true;
    // Opens the loader scene without `LoadLevel`, so no target has been requested and the start
    // scene "menu" is taken.
    SceneManager::LoadScene("loading");
    SecondsUntil("menu");
    // The callbacks refer to local variables, so both subscriptions must end before the test
    // returns.
    LoadSceneController::onSceneProgressLoadChanged().Unsubscribe(sub);
    LoadSceneController::onLoadStarted().Unsubscribe(started);
    EXPECT_EQ(starts, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.back(), 0.9f);
    // The level loader did the start-up work itself here, as "Loading" was never visited.
    EXPECT_TRUE(Localizator::IsInited());
    EXPECT_TRUE(NMenu::InitComplete);
    EXPECT_FALSE(CustomLevelLoader::NeedPause);
    EXPECT_EQ(released, 1);
}

TEST_F(Loaders, RestartingTheSameSceneSkipsTheReleaseAndLoadsAfterATenthOfASecond) {
    SceneManager::LoadScene("level");
    h.Step();
    // Taken as a base, so that only the collections of this restart are counted.
    const int collections = GarbageCollector::count();
    Time::SetTimeScale(0);  // as the in-level menu leaves it; the loader restores 1
    // "level" is already active, so the flag is set by the request itself, before any scene
    // changes.
    CustomLevelLoader::LoadLevel("level");
    EXPECT_TRUE(CustomLevelLoader::IsSameScene);
    // Reaching the loader scene is waited for separately, so that `wait` covers only the loader's
    // own delay of 0.1 s plus some frames.
    SecondsUntil("loading");
    const double wait = SecondsUntil("level");
    EXPECT_GE(wait, 0.1);
    EXPECT_LT(wait, 0.2);
    EXPECT_EQ(released, 0);
    // The restart skips the asset release but still collects garbage exactly once.
    EXPECT_EQ(GarbageCollector::count(), collections + 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    // Another scene clears the flag again and releases unused assets on the way.
    CustomLevelLoader::LoadLevel("menu");
    EXPECT_FALSE(CustomLevelLoader::IsSameScene);
    SecondsUntil("menu");
    EXPECT_EQ(released, 1);
}

TEST_F(Loaders, RequestsByIndexCompareTheIndexAndUnknownTargetsFallBackToTheStartScene) {
    SceneManager::LoadScene("bonus");
    h.Step();
    // Index 4 is "bonus", the active scene, so this counts as a restart; index 2 below is "level"
    // and does not.
    CustomLevelLoader::LoadLevel(4);
    EXPECT_TRUE(CustomLevelLoader::IsSameScene);
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "");
    SecondsUntil("bonus");
    CustomLevelLoader::LoadLevel(2);
    EXPECT_FALSE(CustomLevelLoader::IsSameScene);
    SecondsUntil("level");

    // Must exist before the request, as it only records lines written during its life.
    flow_test::LogLines log;
    CustomLevelLoader::LoadLevel("nowhere");
    SecondsUntil("menu");
    EXPECT_TRUE(log.Has("nowhere"));
}

TEST_F(Loaders, FirstVisitOfLoadingWaitsForTheConditionsThenThreeSecondsLaterVisitsOneSecond) {
    std::vector<float> progress;
    auto sub =
        LoadSceneController::onSceneProgressLoadChanged().Subscribe([&](float p) { progress.push_back(p); });
    SceneManager::LoadScene("Loading");
    const double first = SecondsUntil("menu");  // "Menu" resolves to the menu scene
    EXPECT_GE(first, 6.0);  // conditions: their minimum of 3 s, then the start delay of 3 s
    EXPECT_LT(first, 6.3);
    EXPECT_TRUE(LoadSceneController::LoadedOnce());
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.back(), 0.9f);

    // A later visit does not look at the conditions at all, however long they would block.
    startup = {std::make_shared<Never>()};
    // A mandatory wait has no limit, so reaching "level" at all proves that the condition was not
    // awaited.
    startup[0]->isMandatory = true;
    LoadSceneController::LoadLevel("level");
    EXPECT_EQ(LoadSceneController::NextSceneLoad(), "level");
    SecondsUntil("Loading");
    // Measured from the arrival in "Loading", so it holds only the delay of 1 s and not the way
    // there.
    const double later = SecondsUntil("level");
    EXPECT_GE(later, 1.0);
    EXPECT_LT(later, 1.3);
    LoadSceneController::onSceneProgressLoadChanged().Unsubscribe(sub);
}

TEST_F(Loaders, AFailingStartUpConditionDoesNotStopTheStartUp) {
    // The failed condition makes the awaited result false, but the loader goes on regardless, with
    // the usual timing: 3 s minimum plus 3 s delay.
    startup = {std::make_shared<Throws>()};
    startup[0]->isMandatory = true;
    SceneManager::LoadScene("Loading");
    const double first = SecondsUntil("menu");
    EXPECT_GE(first, 6.0);
    EXPECT_LT(first, 6.3);
}

TEST_F(Loaders, LoadingBarOnlyRisesUntilANewLoadStartsAndEasesOnRealTime) {
    auto* bar = RectTransform::Create("Bar")->gameObject();
    auto* image = bar->AddComponent<Image>();
    // Starts full, so that the emptying on the first frame can be seen.
    image->fillAmount = 1;
    auto* view = bar->AddComponent<ViewLoad>();
    h.Step();
    EXPECT_LT(image->fillAmount, 0.01f);  // emptied on the first frame, then easing up
    auto& progress = LoadSceneController::onSceneProgressLoadChanged();
    progress.Raise(0.2f);
    progress.Raise(0.4f);
    // The target is not simply the reported progress: a report of 0.4 gives 0.5, while 0.9 below
    // gives 0.9.
    EXPECT_FLOAT_EQ(view->target(), 0.5f);
    progress.Raise(0.9f);
    EXPECT_FLOAT_EQ(view->target(), 0.9f);
    // A lower report is ignored, so the bar does not run backwards within one load.
    progress.Raise(0.6f);
    EXPECT_FLOAT_EQ(view->target(), 0.9f);

    Time::SetTimeScale(0);
    // After one real second with game time frozen the fill has moved but not arrived: it eases
    // towards 0.9 instead of jumping.
    h.StepSeconds(1);
    EXPECT_GT(image->fillAmount, 0.2f);
    EXPECT_LT(image->fillAmount, 0.9f);
    LoadSceneController::onLoadStarted().Raise();
    EXPECT_FLOAT_EQ(view->target(), 0);

    bar->SetActive(false);  // a hidden bar stops listening
    // Had the bar still listened, its target would now be above the 0 left by the restart.
    progress.Raise(0.95f);
    EXPECT_FLOAT_EQ(view->target(), 0);
}

TEST_F(Loaders, SpinnerTurnsOnRealTimeWhileTheGameIsFrozen) {
    auto* spinner = SceneObject::Create("Spinner");
    // Degrees per second around each axis: 90 for half a second gives 45, with 1 degree of
    // tolerance for the frame steps.
    spinner->AddComponent<SimpleRotator>()->vector3 = {0, 0, 90};
    Time::SetTimeScale(0);
    h.StepSeconds(0.5);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 45, 1.0);
}

TEST_F(Loaders, ALoadButtonLoadsOnceAndAnEmptyTargetIsReportedAndKeepsItUsable) {
    int started = 0;
    auto sub = LoadSceneController::onLoadStarted().Subscribe([&] { ++started; });
    auto* obj = RectTransform::Create("Play")->gameObject();
    auto* button = obj->AddComponent<Button>();
    auto* load = obj->AddComponent<ButtonLoadView>();

    flow_test::LogLines log;
    load->NextSceneId = SceneNameInfo("  ");
    button->Click();
    // The message says in Russian that there is no target id for the next scene. Nothing is loaded
    // and the button does not lock, so it can be used again.
    EXPECT_TRUE(log.Has("Нет таргет айди для следующей сцены"));
    EXPECT_FALSE(load->isLocked);
    EXPECT_EQ(started, 0);

    load->NextSceneId = SceneNameInfo("Menu");
    button->Click();
    // The first click locked the button, so this one starts no second load.
    button->Click();
    EXPECT_EQ(started, 1);
    // The name is kept as written; the alias "Menu" is resolved to the scene "menu" only when it
    // loads.
    EXPECT_EQ(LoadSceneController::NextSceneLoad(), "Menu");
    SecondsUntil("Loading");
    LoadSceneController::onLoadStarted().Unsubscribe(sub);
}

TEST_F(Loaders, RestartButtonReloadsTheActiveSceneThroughLoadingOrDirectly) {
    SceneManager::LoadScene("bonus");
    h.Step();
    auto make = [](bool throughLoading) {
        auto* obj = RectTransform::Create("Restart")->gameObject();
        auto* button = obj->AddComponent<Button>();
        obj->AddComponent<ButtonRestart>()->restartWithLoadScene = throughLoading;
        return button;
    };
    make(true)->Click();
    EXPECT_EQ(LoadSceneController::NextSceneLoad(), "bonus");
    SecondsUntil("Loading");

    // Returns to "bonus" before the counting builder is installed, so that this load is not
    // counted.
    SceneManager::LoadScene("bonus");
    h.Step();
    flow_test::builders()["bonus"] = [this] { ++bonusBuilds; };
    make(false)->Click();
    // The active scene is called "bonus" before and after a direct restart, so only the builder
    // running again shows that it was reloaded.
    h.StepUntil([this] { return bonusBuilds > 0; }, 50);
    EXPECT_EQ(bonusBuilds, 1);
    EXPECT_EQ(ActiveScene(), "bonus");
}

}  // namespace
