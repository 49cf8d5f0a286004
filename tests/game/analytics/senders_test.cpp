// The event-sending components: delays on real time (also at time scale 0) or, for an inactive
// object, on game time; parameter sets and words; the launch counter; the screen event and its
// wait behind a promotional window.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/analytics/analytics_dictionary_extensions.h"
#include "game/analytics/analytics_word_components.h"
#include "game/analytics/custom_analytics_sender.h"
#include "game/analytics/log_event_components.h"
#include "game/analytics/show_screen_analytics_sender.h"
#include "game/flow/promotional_windows.h"
#include "tests/game/analytics/analytics_test_support.h"

using namespace engine;
using namespace game;
using analytics_test::AnalyticsFixture;
using analytics_test::Sent;

namespace {

class Senders : public AnalyticsFixture {
protected:
    template <class T> T* OnButton(const std::string& eventName) {
        auto* obj = SceneObject::Create("Button");
        // Kept in the fixture so that the test can click it. A second call replaces the pointer.
        button = obj->AddComponent<Button>();
        auto* s = obj->AddComponent<T>();
        s->eventName = eventName;
        return s;
    }
    Button* button = nullptr;
};

TEST_F(Senders, AZeroDelaySendsWithinTheClick) {
    OnButton<ButtonCustomAnalyticsSender>("Button_Play")->delay = 0;
    button->Click();
    // No frame is stepped after the click, so a send put off even to the next frame would fail
    // here.
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_Play"});
}

TEST_F(Senders, TheDefaultDelayIsPointFifteenSecondsOfRealTimeEvenWhilePaused) {
    auto* s = OnButton<ButtonCustomAnalyticsSender>("Button_Pause");
    EXPECT_FLOAT_EQ(s->delay, 0.15f);
    Time::SetTimeScale(0);
    h.Step();
    button->Click();
    // 0.13 s lies under the delay of 0.15 s, and the further 0.04 s below brings the total to 0.17
    // s. Game time is stopped throughout, so the wait must be counted on real time.
    h.StepSeconds(0.13);
    EXPECT_TRUE(sent.empty());
    h.StepSeconds(0.04);
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_Pause"});
}

TEST_F(Senders, ASendDueWhileItsObjectIsInactiveWaitsInGameTime) {
    auto* obj = SceneObject::Create("Panel");
    auto* s = obj->AddComponent<CustomDisableAnalyticsSender>();
    s->eventName = "Panel_Closed";
    h.Step();
    Time::SetTimeScale(0);
    // Deactivating the object is what triggers this sender, so its send comes due while the object
    // is already inactive.
    obj->SetActive(false);
    h.StepSeconds(1);
    EXPECT_TRUE(sent.empty());  // frozen with the game
    Time::SetTimeScale(1);
    // The object is still inactive: what lets the event out is game time running again, not the
    // panel coming back.
    h.StepSeconds(0.2);
    EXPECT_EQ(Names(), std::vector<std::string>{"Panel_Closed"});
}

TEST_F(Senders, ParameterSetsBecomeWordsBeforeTheSendAndUnsetWordsAreLeftOut) {
    auto* s = OnButton<CustomButtonLogEventData>("Level_Start");
    s->delay = 0;
    // Each key takes a different path: "place" has the store's starting value, "mode" is given by
    // the parameter set below, and "missing" has no value anywhere and is left out of the event.
    s->paramKeys = {"place", "mode", "missing"};
    s->parameters = std::make_shared<Parameters>(Parameters{{{"mode", "hard"}}});
    button->Click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, (EventData{{"place", "Start"}, {"mode", "hard"}}));

    Parameters p{{{"mode", "hard"}, {"seed", "3"}}};
    p.UnsetParameters();
    EventData d{{"seed", "9"}};
    // AddParams keeps what the event already holds: "seed" stays 9 although the set says 3, while
    // the absent "mode" is added. It works from the set itself, so it still gives "hard" after the
    // words were unset.
    EXPECT_EQ(p.AddParams(d), (EventData{{"mode", "hard"}, {"seed", "9"}}));
    EXPECT_EQ(AnalyticsDictionaryExtensions::GetAnalyticsWord("mode"), "");
}

TEST_F(Senders, TheFifthEnablingOfTheLaunchCounterOnAFreshInstallSetsFive) {
    auto* obj = SceneObject::Create("Counter");
    // Adding the component to an active object is the first enabling, and the four rounds below
    // make it five.
    obj->AddComponent<SessionCountKeySetter>()->key = "session";
    for (int i = 0; i < 4; ++i) {
        obj->SetActive(false);
        obj->SetActive(true);
    }
    EXPECT_EQ(AnalyticsDictionaryExtensions::GetAnalyticsWord("session"), "5");
    Prefs::Reload();
    // Read after a reload, so the count has to survive one and not just live in the component.
    EXPECT_EQ(Prefs::GetInt(SessionCountKeySetter::SESSION_COUNT_KEY), 5);
}

TEST_F(Senders, PlainSendersSendAtOnceAndTheEditorTracesThem) {
    // Needed for the trace line checked below, which belongs to the editor.
    Application::SetEditor(true);
    auto* obj = SceneObject::Create("Lang");
    auto* b = obj->AddComponent<Button>();
    auto* s = obj->AddComponent<LogEventWithDataButton>();
    s->customEvent = "Button_Language";
    s->key = "direction";
    s->value = "next";
    auto* word = obj->AddComponent<ButtonSetAnalyticsKey>();
    word->key = "place";
    word->value = "Settings";
    // One click reaches two components on the same object: one sends the event, the other stores
    // the word.
    b->Click();
    ASSERT_EQ(sent.size(), 1u);
    // The 0 is a filler, since the comparison ignores the time. The data holds the component's own
    // pair and no stored words.
    EXPECT_EQ(sent[0], (Sent{"Button_Language", {{"direction", "next"}}, 0}));
    EXPECT_TRUE(log.Has("<color=#00AA00>[Analytics]:</color> Button_Language: direction - next"));
    EXPECT_EQ(AnalyticsDictionaryExtensions::GetAnalyticsWord("place"), "Settings");
}

TEST_F(Senders, AScreenShownAtOnceSendsAboutOneSecondLater) {
    auto* screen = SceneObject::Create("Menu")->AddComponent<ShowScreenAnalyticsSender>();
    screen->value = "Menu";
    // The checks stand on both sides of the one-second delay: nothing at 0.95 s, one event by 1.1
    // s.
    h.StepSeconds(0.95);
    EXPECT_TRUE(sent.empty());
    h.StepSeconds(0.15);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Sent{"Show_Screen", {{"Screen_Name", "Menu"}}, 0}));
}

TEST_F(Senders, AScreenBehindAPromotionalWindowWaitsUntilTheWindowCloses) {
    auto* screen = SceneObject::Create("Shop")->AddComponent<ShowScreenAnalyticsSender>();
    screen->value = "Shop";
    screen->isStartingAfterCloseSO = true;
    // Three times the usual delay, so an event held back by the window cannot be mistaken for one
    // that is merely late.
    h.StepSeconds(3);
    EXPECT_TRUE(sent.empty());
    PromotionalWindows::Report({.id = "starter_pack"}, false);
    // The delay starts when the window closes: 0.9 s after it there is still nothing, and by 1.1 s
    // the event is out. The three seconds spent waiting do not count.
    h.StepSeconds(0.9);
    EXPECT_TRUE(sent.empty());
    h.StepSeconds(0.2);
    EXPECT_EQ(Names(), std::vector<std::string>{"Show_Screen"});
}

TEST_F(Senders, AScreenDestroyedBeforeItsDelayIsOverSendsNothing) {
    auto* obj = SceneObject::Create("Loading");
    obj->AddComponent<ShowScreenAnalyticsSender>()->value = "Loading";
    h.StepSeconds(0.5);
    // Half the delay has passed, so the send is pending when the object goes. The two seconds
    // after it are well past the time it was due.
    Destroy(obj);
    h.StepSeconds(2);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
