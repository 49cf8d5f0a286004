// The ad hooks without an SDK: rewards granted at once, the blocking overlay on real time,
// the ready view, and the banner requests screens make.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/ads/block_manager.h"
#include "game/ads/block_view.h"
#include "game/ads/bottom_banner_manager.h"
#include "game/ads/example_reward.h"
#include "game/ads/reward_button.h"
#include "game/ads/reward_ready_view.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;

namespace {

// Counts what it is granted.
class CountingReward : public AbstractReward {
public:
    int successes = 0, fails = 0;
    void Success() override { ++successes; }
    void Fail() override { ++fails; }
};

CountingReward* MakeReward(const char* name) {
    return SceneObject::Create(name)->AddComponent<CountingReward>();
}

// Collects error messages for as long as it lives. The handler captures `this`, so an instance
// must stay where it was built, and the destructor unsubscribes so that later messages do not
// reach a dead object. `lines` is declared before `id` so that it exists by the time the handler
// is registered.
struct ErrorLines {
    std::vector<std::string> lines;
    SubscriptionId id =
        Log::MessageReceived().Subscribe([this](const std::string& text, const std::string&, LogType t) {
            if (t == LogType::Error) lines.push_back(text);
        });
    ~ErrorLines() { Log::MessageReceived().Unsubscribe(id); }
};

TEST(Rewards, AReadyRewardIsGrantedOnceWithinShowAndEachRequestGetsItsOwnReward) {
    testing_support::Harness h;
    auto* a = MakeReward("A");
    auto* b = MakeReward("B");
    a->Show();
    EXPECT_EQ(a->successes, 1);
    EXPECT_EQ(a->fails, 0);
    // Showing B replaces the callbacks A left stored. A's count must stay at 1, and the close
    // below must fail B and not A.
    b->Show();
    EXPECT_EQ(b->successes, 1);
    EXPECT_EQ(a->successes, 1);
    EXPECT_EQ(a->fails + b->fails, 0);
    // The success path leaves the fail callback stored; a close without success runs it once.
    AbstractReward::RewardedVideoClosed();
    EXPECT_EQ(b->fails, 1);
    // The first close used up the stored fail callback, so a second one has nothing left to run.
    AbstractReward::RewardedVideoClosed();
    EXPECT_EQ(b->fails, 1);
    // An SDK's success before the close grants the stored success (none is stored now).
    AbstractReward::RewardedVideoSuccess(false);
    AbstractReward::RewardedVideoClosed();
    EXPECT_EQ(b->successes, 1);
}

TEST(Rewards, ANotReadyRewardOrAButtonWithoutOneGrantsNothingAndSaysWhy) {
    testing_support::Harness h;
    ErrorLines errors;
    auto* r = MakeReward("R");
    // A reward that is not ready must neither succeed nor fail. All that is left of the attempt is
    // one error line, and the blocking overlay is never asked for.
    r->IsEditorReady = false;
    bool blocked = false;
    BlockManager::OnCallBlockOnDuration += [&] { blocked = true; };
    r->Show();
    EXPECT_EQ(r->successes + r->fails, 0);
    EXPECT_FALSE(blocked);
    // An ASSERT, because the next check indexes the first line.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Ревард не готов к показу"), std::string::npos);

    auto* obj = SceneObject::Create("Button");
    obj->AddComponent<RectTransform>();
    auto* button = obj->AddComponent<Button>();
    obj->AddComponent<RewardButton>();
    // RewardButton has no reward assigned yet, so the click only adds a second error line, saying
    // that the reference is missing.
    button->Click();
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[1].find("Нет ссылки на дату"), std::string::npos);
    // The same button and reward work once the link is set and the reward is ready, with no need
    // to build either again.
    obj->GetComponent<RewardButton>()->abstractReward = r;
    r->IsEditorReady = true;
    button->Click();
    EXPECT_EQ(r->successes, 1);
}

TEST(Rewards, TheExampleRewardCountsOnItsLabel) {
    testing_support::Harness h;
    auto* obj = SceneObject::Create("Example");
    obj->AddComponent<RectTransform>();
    auto* label = obj->AddComponent<Text>();
    auto* reward = obj->AddComponent<ExampleReward>();
    reward->addReward = 5;
    h.Step();
    EXPECT_EQ(label->text(), "0");
    // Each Show is granted at once and adds 5, so two calls take the label from "0" to "10"
    // without another frame.
    reward->Show();
    reward->Show();
    EXPECT_EQ(label->text(), "10");
}

TEST(BlockOverlay, ShowsForItsDurationOfRealTimeAndANewCallRestartsIt) {
    testing_support::Harness h(0.1);
    auto* root = SceneObject::Create("Overlay");
    root->AddComponent<BlockManager>();
    auto* view = SceneObject::Create("View", root->transform());
    // The view starts hidden and is a child of the object with the components, so hiding it does
    // not switch off BlockView itself.
    view->SetActive(false);
    root->AddComponent<BlockView>()->view = view;
    h.Step();
    Time::SetTimeScale(0);  // paused: real time still runs
    BlockManager::CallBlock();
    EXPECT_TRUE(view->activeSelf());
    h.StepSeconds(3);
    // The second call comes 3 s after the first. At 7.8 s the overlay must still be up, being only
    // 4.8 s into the second call, and at 8.2 s it must be gone, 5.2 s after it.
    BlockManager::CallBlock();
    h.StepSeconds(4.8);
    EXPECT_TRUE(view->activeSelf()) << "5 s after the second call, not the first";
    h.StepSeconds(0.4);
    EXPECT_FALSE(view->activeSelf());
}

TEST(RewardReadyView, ShowsTheReadySetOrTheOtherAndSkipsEmptyEntries) {
    testing_support::Harness h;
    auto* ready = SceneObject::Create("Ready");
    auto* notReady = SceneObject::Create("NotReady");
    auto* v = SceneObject::Create("View")->AddComponent<RewardReadyView>();
    // The null entry stands for an empty slot in the list; the refresh must step over it and still
    // switch the others.
    v->readyObject = {ready, nullptr};
    v->notReadyObject = {notReady};
    int changes = 0;
    v->onChangeStatus += [&] { ++changes; };
    // Off and on again makes the component run its enable step now that the lists are filled. That
    // refresh is not a change of status, since `changes` counts only the later switch to false.
    v->gameObject()->SetActive(false);
    v->gameObject()->SetActive(true);  // enabled: refreshed
    EXPECT_TRUE(ready->activeSelf());
    EXPECT_FALSE(notReady->activeSelf());
    v->SetIsEditorReady(false);
    EXPECT_FALSE(ready->activeSelf());
    EXPECT_TRUE(notReady->activeSelf());
    v->SetIsEditorReady(false);
    EXPECT_EQ(changes, 1) << "the same value changes nothing";
}

TEST(BottomBanner, AScreenSetsTheVisibilityWhileEnabledAndGivesBackWhatItFound) {
    testing_support::Harness h;
    EXPECT_TRUE(BottomBannerManager::currentActivity);
    auto make = [](const char* name, BottomBannerOnEnable want) {
        auto* obj = SceneObject::Create(name);
        // Inactive before the component is added, so its enable step waits for SetActive(true), by
        // which time the wanted visibility has been set.
        obj->SetActive(false);
        obj->AddComponent<BottomBannerManager>()->bottomBannerOnEnable = want;
        return obj;
    };
    auto* settings = make("Settings", BottomBannerOnEnable::Hide);
    auto* result = make("Result", BottomBannerOnEnable::Show);
    settings->SetActive(true);
    EXPECT_FALSE(BottomBannerManager::currentActivity);
    // Result finds false, left by Settings, and sets true. When Settings closes first it puts back
    // the true it found, and when Result closes it puts back false, so the final value differs
    // from the initial one.
    result->SetActive(true);
    EXPECT_TRUE(BottomBannerManager::currentActivity);
    settings->SetActive(false);  // out of order: it restores the value it found
    EXPECT_TRUE(BottomBannerManager::currentActivity);
    result->SetActive(false);
    EXPECT_FALSE(BottomBannerManager::currentActivity);
    // Two screens enabled and two disabled make four requests, since giving the value back is a
    // request too. The first is Settings asking to hide.
    ASSERT_EQ(BottomBannerManager::requests.size(), 4u);
    EXPECT_EQ(BottomBannerManager::requests[0].screen, "Settings");
    EXPECT_FALSE(BottomBannerManager::requests[0].visible);
}

}  // namespace
