// The level controller's core and the launch stages (states 1-10), on a small launch pad: a
// menu, the controller with its three fuel values, the HUD pieces, a camera, ten panel keys
// and the lamps. Input goes in as touches, the way a player gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/ui.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/fuel.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_controller_setter.h"
#include "game/mission/mission_sound.h"
#include "game/mission/my_button.h"
#include "game/mission/tap_indicator_fuel.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/rocket/build_rocket_controller.h"
#include "game/rocket/default_rocket.h"
#include "tests/game/mission/stage_fixture.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using testing_support::Harness;
using namespace stage_test;

namespace {

// The keys under which the fuel values live in the preferences store. Tests that destroy the
// controller read the last two directly, because the Fuel components are gone by then.
constexpr const char* kTankKey = "test_tank";
constexpr const char* kFuelKey = "test_fuel";
constexpr const char* kTapKey = "test_tap";
constexpr const char* kIndicator = "Test/TapIndicator";
const glm::vec3 kPanelPoint{0, 1.2f, 3};

// Shared launch pad for the fixtures below. SetUp only registers the tap indicator, so a test must
// call Build itself, which lets it pick the checkpoint and adjust objects before the first frame.
// The usual order is Build, one h.Step() for that first frame, then Enter(state) to jump to a
// stage. The pointers at the end are null until Build has run.
class Launch : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The controller gets this template by name through tapIndicatorTemplate, so both must use
        // kIndicator. Nothing here links the Label child to the indicator; a later test reads it
        // through textIndicator.
        Resources::RegisterTemplate(kIndicator, [] {
            auto* o = RectTransform::Create("Indicator")->gameObject();
            o->AddComponent<TapIndicatorFuel>();
            Child("Label", o)->AddComponent<Text>();
            return o;
        });
    }

    // The level as the scene builders leave it; the first frame has not run yet.
    void Build(int checkpoint = 1) {
        // Stays open until Build returns, so the controller, setter, HUD and pad are wired within
        // one scope.
        BuildScope scope;
        auto* root = MakeController(checkpoint);
        // The numbers fit together: with 7 per tap, fourteen taps give 98 and the fifteenth would
        // give 105, so it has to be cut to the capacity of 100. The fuelling tests count on this.
        tank = MakeFuel(root, "Tank", kTankKey, 100);
        fuel = MakeFuel(root, "Current", kFuelKey, 0);
        perTap = MakeFuel(root, "PerTap", kTapKey, 7);
        // The setter holds the references between the controller and its three fuel values; Build
        // does not assign them to the controller directly.
        auto* setter = root->AddComponent<GameControllerSetter>();
        setter->gameController = gc;
        setter->fuelTankModel = tank;
        setter->currentFuel = fuel;
        setter->fuelStationCoeffient = perTap;

        MakeSections();
        BuildHud(SceneObject::Create("Hud"));
        // Everything on the pad hangs under section 0, so switching that section off takes the
        // camera, keys, lamps and rocket with it.
        BuildPad(gc->gameScenes[0].Get());
    }

    void BuildHud(SceneObject* hud) {
        auto* cd = Child("Countdown", hud);
        gc->countdown = cd->AddComponent<Text>();
        cd->AddComponent<AlphaTween>()->duration = 0.8f;
        gc->timerLabel = Child("Timer", hud)->AddComponent<Text>();
        gc->blackout = Child("Blackout", hud)->AddComponent<FadeGroup>();
        auto* gauge = Child("Gauge", hud);
        // Slider and fade group share one object, so the gauge fades as a whole: alpha is 0 after
        // a restart and 1 once the start button has been used.
        gc->indicatorFuel = gauge->AddComponent<Slider>();
        gc->indicatorFuelAlpha = gauge->AddComponent<FadeGroup>();
        gc->parentTapIndicator = RectTransform::Create("Taps", hud->transform())->gameObject();
        gc->tapIndicatorTemplate = kIndicator;
        auto* start = Child("Start", hud);
        start->SetActive(false);
        start->AddComponent<Button>();
        start->AddComponent<AlphaTween>();
        gc->startButton = start;
        gc->ChooseRocketsPanel = Child("RocketPanel", hud);
        gc->ChooseRocketsPanel->SetActive(false);
        // Order matters: the first hint appears at once when the start button is used, the second
        // about half a second later.
        for (const char* name : {"Hint0", "Hint1"}) {
            gc->tutor1.push_back(Child(name, hud));
            gc->tutor1.back()->SetActive(false);
        }
        gc->tutor3 = Child("PanelHint", hud);
        gc->tutor3->SetActive(false);
    }

    void BuildPad(SceneObject* pad) {
        auto* camObj = Child("PadCamera", pad);
        camObj->SetTag("MainCamera");
        // The camera starts 3 units behind the panel point, 0.3 above it and at a flatter pitch,
        // so state 5 has both a move and a turn to carry out.
        camObj->transform()->SetPosition({0, 1.5f, 6});
        camObj->transform()->SetLocalEulerAngles({5, 0, 0});
        cam = camObj->AddComponent<Camera>();
        gc->cameraScene1 = camObj;
        gc->movePoint1Scene2 = Child("PanelPoint", pad);
        gc->movePoint1Scene2->transform()->SetPosition(kPanelPoint);

        // Keys in a row in front of the panel view, 3 units ahead of the camera's final pose.
        const glm::quat view = Transform::EulerToQuat(gc->rotatePosition1);
        // A camera looks along its negative Z axis, so turning (0, 0, -3) by the final view gives
        // the point straight ahead of it.
        const glm::vec3 ahead = kPanelPoint + view * glm::vec3(0, 0, -3);
        for (int i = 0; i < 10; ++i) {
            auto* key = Child(("Key" + std::to_string(i)).c_str(), pad);
            // Offsets run from -1.35 for key 0 to -1.35 + 2.7 = 1.35 for key 9, which centres the
            // row. Colliders 0.25 wide at a spacing of 0.3 leave a gap of 0.05, so a tap on a
            // key's centre meets one key.
            key->transform()->SetPosition(ahead + view * glm::vec3(-1.35f + 0.3f * i, -0.4f, 0));
            key->AddComponent<BoxCollider>()->SetSize({0.25f, 0.25f, 0.25f});
            key->AddComponent<MyButton>();
            // Keys and symbols share an index: key i is the right answer to symbol i. Pushing them
            // in a different order would break AnswerRight and AnswerWrong.
            gc->buttons.push_back(key);
            auto* lamp = Child(("Lamp" + std::to_string(i)).c_str(), pad);
            gc->lamps.push_back(lamp->AddComponent<MeshRenderer>());
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "symbol" + std::to_string(i);
            gc->symbols.push_back(sprite);
        }
        gc->monitor = Child("Monitor", pad)->AddComponent<Image>();
        gc->tempIndicator = Child("Score", pad)->AddComponent<WorldText>();
        gc->timerSlider = Child("TimeBar", pad);
        auto* flame = Child("Flame", pad);
        gc->flameScene3 = flame->AddComponent<ParticleEmitter>();
        // The flame starts hidden with no lifetime, so a test can see it grow: 0.15 after eight
        // right answers, 0.5 at lift-off.
        gc->flameScene3->startLifetime = 0;
        // Must stay the flame's first child, since the lift-off test finds it with GetChild(0).
        Child("FullThrust", flame)->SetActive(false);
        flame->SetActive(false);
        gc->rocketScene3 = Child("Rocket", pad);
    }

    // Puts the machine in `state` with the timer as a stage would leave it.
    void Enter(int state) {
        gc->state = state;
        // Fuelling ends when the clock runs out, so state 4 needs its full allowance of 12 seconds
        // first. Setting the state alone does not provide it.
        if (state == 4) gc->SetTimer(GameController::timeTap0);
        gc->CheckState();
    }
    // Screen position of a panel key, as a player sees it.
    glm::vec2 KeyOnScreen(int i) const {
        // Projects through the camera's present pose, so the result is out of date once the camera
        // moves; ask again for each tap. The z part is dropped because a touch has only x and y.
        const glm::vec3 p =
            cam->WorldToScreenPoint(gc->buttons[static_cast<size_t>(i)]->transform()->position());
        return {p.x, p.y};
    }
    void TapKey(int i) { h.Tap(KeyOnScreen(i)); }
    // Runs the countdown to "Go" and the shuffle to its end, ready for an answer.
    void WaitForAnswer() {
        // Both conditions are needed. In the first round isStart turns true while the state is
        // still 7, and after a right answer it is false again until the next shuffle ends. A
        // failed ASSERT leaves only this helper, so the calling test carries on after a timeout.
        ASSERT_TRUE(h.StepUntil([&] { return gc->state == 8 && gc->isStart; }, 600));
    }
    // White is an unlit lamp, green a right answer, red the mark left by a mistake or a timeout.
    glm::vec4 LampColor(int i) const { return gc->lamps[static_cast<size_t>(i)]->material()->color; }

    Fuel *tank = nullptr, *fuel = nullptr, *perTap = nullptr;
    Camera* cam = nullptr;
};

// --- Checkpoints and the first frame ---

struct ResumeCase {
    // The checkpoint in the store, followed by the state the controller must start in.
    int stored;
    int state;
};

class Resume : public Launch, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(Resume, StoredCheckpointChoosesTheStartingState) {
    Build(GetParam().stored);
    // Called directly with no frame stepped, so the state checked is the one the checkpoint chose,
    // before any stage can advance it.
    gc->RestartGame();
    EXPECT_EQ(gc->state, GetParam().state);
    EXPECT_EQ(gc->indicatorFuelAlpha->alpha, 0);
    // Only resumes that replay a launch-pad stage keep the pad's section.
    EXPECT_EQ(gc->gameScenes[0]->activeSelf(), GetParam().state < 15);
}

// Some checkpoints resume at an earlier state: 8 goes back to 5 and 28 to 26. Values that are no
// checkpoint, such as 12, 99, negatives and the integer limits, fall back to state 1.
INSTANTIATE_TEST_SUITE_P(Table, Resume,
                         ::testing::Values(ResumeCase{0, 1}, ResumeCase{1, 1}, ResumeCase{8, 5},
                                           ResumeCase{10, 10}, ResumeCase{15, 15}, ResumeCase{19, 19},
                                           ResumeCase{23, 23}, ResumeCase{28, 26}, ResumeCase{12, 1},
                                           ResumeCase{-7, 1}, ResumeCase{INT_MAX, 1}, ResumeCase{INT_MIN, 1},
                                           ResumeCase{99, 1}));

// Written every frame of some stages, the checkpoint skips repeats only while the store still
// holds it: after the store lost or reloaded it, the same value is written and saved again.
TEST(Checkpoint, TheSameValueIsWrittenAgainOnceTheStoreChanged) {
    Harness h;
    // The default of -1 tells a missing checkpoint apart from a stored one.
    const auto stored = [] { return PlayerPrefsHelper::GetInt(GameController::kCheckpointKey, -1); };
    GameController::WriteCheckpoint(19);
    GameController::WriteCheckpoint(19);
    EXPECT_EQ(stored(), 19);
    // Clears the store without going through GameController. A writer that merely remembered its
    // last value would skip the next write and leave the checkpoint missing.
    engine::Prefs::DeleteAll();
    GameController::WriteCheckpoint(19);
    EXPECT_EQ(stored(), 19);
    PlayerPrefsHelper::DeleteKey(GameController::kCheckpointKey);
    GameController::WriteCheckpoint(19);
    // Dropping the values in memory shows that the repeated write after DeleteKey reached the file
    // too.
    engine::Prefs::Reload();  // from the file
    EXPECT_EQ(stored(), 19);
    GameController::WriteCheckpoint(23);
    EXPECT_EQ(stored(), 23);
}

TEST_F(Launch, ResumeAtLiftOffLightsTheFlameAndFillsTheTank) {
    Build(10);
    gc->RestartGame();
    EXPECT_TRUE(gc->flameScene3->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gc->flameScene3->startLifetime, 0.5f);
    // This resume skips fuelling and the current value defaults to 0, so the restart itself has to
    // fill the tank.
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 100);
}

TEST_F(Launch, FreshStartShowsTheRocketChoiceAndWaits) {
    Build(0);
    h.Step();
    EXPECT_EQ(gc->state, 2);
    EXPECT_TRUE(gc->ChooseRocketsPanel->activeSelf());
    EXPECT_FALSE(gc->timerLabel->gameObject()->activeSelf());
    EXPECT_TRUE(gc->gameScenes[0]->activeSelf());
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(gc->gameScenes[static_cast<size_t>(i)]->activeSelf());
    EXPECT_FALSE(gc->startButton->activeSelf());
    h.StepSeconds(1.1);
    EXPECT_TRUE(gc->startButton->activeSelf());
    EXPECT_EQ(gc->state, 2);  // nothing moves until the start button
}

TEST_F(Launch, ResumeAtEightRunsTheCameraEntry) {
    Build(8);
    // Leftover text makes the last check meaningful; a label that was empty from the start would
    // pass without being cleared.
    gc->timerLabel->SetText("00:07");
    h.Step();
    EXPECT_EQ(gc->state, 5);
    EXPECT_EQ(gc->timerLabel->text(), "");
}

TEST_F(Launch, InstanceIsTheFirstLiveController) {
    Build();
    EXPECT_EQ(GameController::instance.Get(), gc);
    auto* second = SceneObject::Create("Second")->AddComponent<GameController>();
    EXPECT_EQ(GameController::instance.Get(), gc);
    Destroy(gc->gameObject());
    h.Step();
    // The second controller is still alive but does not take over. The slot is claimed at
    // creation, which is why the third one, made while it is empty, gets it.
    EXPECT_FALSE(GameController::instance);
    auto* third = SceneObject::Create("Third")->AddComponent<GameController>();
    EXPECT_EQ(GameController::instance.Get(), third);
    (void)second;
}

TEST_F(Launch, DestroyingTheControllerResetsTheTank) {
    Build();
    h.Step();
    fuel->SetSettableValue(55);
    Destroy(gc->gameObject());
    h.Step();
    // The component is gone, so the store is read instead. A result of -1 would mean the key was
    // never written; 0 is the default of the current fuel, in place of the 55 set above.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kFuelKey, -1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kTapKey, -1), 7);  // capacity and per-tap keep their values
}

// --- Countdown, timer, loss and win ---

TEST_F(Launch, CountdownShowsThreeTwoOneThenGoAndAdvancesAtGo) {
    Build();
    h.Step();
    Enter(3);
    gc->StartCountdown(2);
    // Without the refusal, a delay of 0 would bring up "3" at once, and the blank text at 1.9
    // seconds would fail.
    gc->StartCountdown(0);  // refused: one runs already
    h.StepSeconds(1.9);
    EXPECT_EQ(gc->countdown->text(), "");
    std::vector<std::string> shown;
    int goFrameState = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Records a text when it differs from the last one recorded and skips blanks, so a
            // digit shown over many frames is listed once. The state is read inside the predicate
            // to prove that it changes in the very frame "Go!" appears.
            const std::string& t = gc->countdown->text();
            if (!t.empty() && (shown.empty() || shown.back() != t)) {
                shown.push_back(t);
                if (t == "Go!") goFrameState = gc->state;
            }
            return t == "Go!";
        },
        600));
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "Go!"}));
    EXPECT_EQ(goFrameState, 4);
    EXPECT_FALSE(gc->startButton->activeSelf());  // State4 ran
    EXPECT_EQ(Count("countdown1"), 3);
    EXPECT_EQ(Count("countdown2"), 1);
    // "Go!" stays up and the countdown counts as running for one more second, although the state
    // has already moved on.
    EXPECT_TRUE(gc->countdownDelay);
    h.StepSeconds(1.05);
    EXPECT_EQ(gc->countdown->text(), "");
    EXPECT_FALSE(gc->countdownDelay);
}

// One timer reading. refreshes says whether ShowTimer should have scheduled itself again after
// writing the label.
struct TimerCase {
    int state;
    float seconds;
    const char* label;
    bool refreshes;
};

class TimerLabel : public Launch, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerLabel, FormatAndStopRule) {
    Build();
    // Lets the state 7 row show that ShowTimer leaves the label alone outside the timed stages.
    gc->timerLabel->SetText("untouched");
    gc->state = GetParam().state;
    gc->SetTimer(GetParam().seconds);
    gc->ShowTimer();
    EXPECT_EQ(gc->timerLabel->text(), GetParam().label);
    EXPECT_EQ(gc->IsInvoking("ShowTimer"), GetParam().refreshes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimerLabel,
    ::testing::Values(TimerCase{4, 75.4f, "01:15", true}, TimerCase{4, 0.05f, "00:00", true},
                      TimerCase{4, -0.01f, "00:00", false}, TimerCase{13, 59.999f, "00:59", true},
                      TimerCase{30, 3600.5f, "00:00", true}, TimerCase{7, 5.f, "untouched", false},
                      TimerCase{22, -3.f, "00:00", false}));

TEST_F(Launch, AnyTimerValueGivesAWellFormedLabel) {
    Build();
    const float inf = std::numeric_limits<float>::infinity();
    // Covers values that do not fit a count of milliseconds: 9.3e15 seconds are 9.3e18 ms, just
    // above the signed 64-bit limit of about 9.22e18. Infinities and NaN have no integer form at
    // all.
    for (float seconds :
         {1e30f, -1e30f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), inf, -inf,
          std::numeric_limits<float>::quiet_NaN(), 9.3e15f, -775.f, 1e-40f}) {
        SCOPED_TRACE(seconds);
        gc->SetTimer(seconds);
        const std::string label = GameController::TimerText(gc->ts);
        // Fatal on purpose, since the next check indexes five characters.
        ASSERT_EQ(label.size(), 5u) << label;
        EXPECT_TRUE(std::isdigit(label[0]) && std::isdigit(label[1]) && label[2] == ':' &&
                    std::isdigit(label[3]) && std::isdigit(label[4]) && label[3] < '6')
            << label;
    }
    // Minus 775 seconds would split into -12 minutes and -55 seconds, so negative time has to be
    // cut to zero before formatting.
    EXPECT_EQ(GameController::TimerText(std::chrono::milliseconds(-775000)), "00:00");
}

TEST_F(Launch, LoseReportsOneSecondLaterAndFreezesTheMachine) {
    Build();
    h.Step();
    Enter(4);
    gc->SetTimer(10);
    gc->Lose();
    h.StepSeconds(0.9);
    EXPECT_EQ(Count("lose"), 0);
    EXPECT_EQ(NGameMenu::Instance->State(), NGameMenuState::Normal);
    h.StepSeconds(0.2);
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_EQ(NGameMenu::Instance->State(), NGameMenuState::Loss);
    // Taken after the loss was reported; the tap and the further second below must change neither
    // the clock nor the fuel.
    const float left = gc->timer;
    h.Tap({100, 100});
    h.StepSeconds(1);
    EXPECT_EQ(gc->timer, left);
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 0);
}

TEST_F(Launch, StateThirtyFourWinsOnce) {
    Build();
    h.Step();
    gc->state = 34;
    // Several frames, because a state left at 34 would report the win again in the next one.
    h.Step(3);
    EXPECT_EQ(gc->state, 0);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_EQ(NGameMenu::Instance->State(), NGameMenuState::Win);
}

TEST_F(Launch, PausedMenuStopsFuellingAndTheClock) {
    Build();
    h.Step();
    Enter(4);
    NGameMenu::Instance->SetState(NGameMenuState::Pause);
    h.Tap({300, 300});
    h.StepSeconds(2);
    EXPECT_FLOAT_EQ(gc->timer, 12);
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 0);
    NGameMenu::Instance->SetState(NGameMenuState::Normal);
    h.Tap({300, 300});
    // Exactly one tap's worth: the touch made during the pause was dropped, not kept for later.
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 7);
    EXPECT_LT(gc->timer, 12);
}

// --- Rocket choice and fuelling ---

TEST_F(Launch, StartButtonShowsHintsThenCountsDownIntoFuelling) {
    Build();
    h.Step();
    gc->DoRoket();
    EXPECT_EQ(gc->state, 3);
    EXPECT_FALSE(gc->ChooseRocketsPanel->activeSelf());
    EXPECT_TRUE(gc->timerLabel->gameObject()->activeSelf());
    EXPECT_EQ(gc->timerLabel->text(), "00:12");
    EXPECT_TRUE(gc->tutor1[0]->activeSelf());
    EXPECT_FALSE(gc->tutor1[1]->activeSelf());
    h.StepSeconds(0.55);
    EXPECT_TRUE(gc->tutor1[1]->activeSelf());
    gc->DoRoket();  // a second press outside the rocket choice changes nothing
    EXPECT_EQ(gc->state, 3);
    h.StepSeconds(1);
    EXPECT_NEAR(gc->indicatorFuelAlpha->alpha, 1, 1e-6);  // the gauge faded in
    EXPECT_EQ(gc->timer, 12);                             // and the clock waits for "Go"
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 4; }, 600));
    EXPECT_TRUE(PlayerPrefsHelper::HasKey("isPaidRocket"));
}

TEST_F(Launch, OneFuelStepPerFrameHoweverManyFingers) {
    Build();
    h.Step();
    Enter(4);
    // All ten fingers land before the same frame, so counting each would add 70 instead of 7.
    for (int finger = 0; finger < 10; ++finger) h.Press({100.f + 50 * finger, 300}, finger);
    h.Step();
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 7);
    EXPECT_EQ(Count("fuel"), 1);
    h.Step();  // fingers held still add nothing
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 7);
    // Only the first five touches are looked at: a sixth finger coming down alone does not count.
    for (int finger = 5; finger < 10; ++finger) h.Release({100.f + 50 * finger, 300}, finger);
    h.Step(2);
    // Fingers 0 to 4 are still down and fill the five places looked at, so this new touch falls
    // outside them.
    h.Press({600, 300}, 5);
    h.Step();
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 7);
}

TEST_F(Launch, FifteenthTapFillsTheTankAndEndsFuelling) {
    Build();
    h.Step();
    Enter(4);
    // Enter skips the countdown, so the label refresh is started by hand; otherwise the later
    // check that it stopped would prove nothing.
    gc->ShowTimer();
    for (int i = 0; i < 14; ++i) h.Tap({640, 360});
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 98);
    EXPECT_EQ(gc->state, 4);
    h.Tap({640, 360});
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 100);
    EXPECT_FLOAT_EQ(gc->indicatorFuel->value(), 1);
    EXPECT_EQ(gc->state, 5);
    // Leaves time for one more refresh, which writes 00:00 and then does not schedule another.
    h.StepSeconds(0.2);
    EXPECT_EQ(gc->timerLabel->text(), "00:00");
    EXPECT_FALSE(gc->IsInvoking("ShowTimer"));
    h.Tap({640, 360});
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 100);
}

TEST_F(Launch, TimeUpEndsFuellingWithWhatWasTapped) {
    Build();
    h.Step();
    Enter(4);
    gc->ShowTimer();
    // A part-filled tank shows that running out of time neither tops up the fuel nor clears it.
    fuel->SetSettableValue(60);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 5; }, 1000));
    EXPECT_FLOAT_EQ(fuel->SettableValue(), 60);
    h.StepSeconds(0.2);
    EXPECT_EQ(gc->timerLabel->text(), "00:00");
}

TEST_F(Launch, FrameTimeSpikeIsClamped) {
    Build();
    h.Step();
    Enter(4);
    h.SetDt(5);
    h.Step();
    // Unclamped, this single frame would use up 5 of the 12 seconds.
    EXPECT_NEAR(gc->timer, 12 - Time::kMaxDeltaTime, 1e-5);
    EXPECT_EQ(gc->state, 4);
}

TEST_F(Launch, TapIndicatorShowsThePerTapValueWherePressed) {
    Build();
    h.Step();
    Enter(4);
    h.Tap({400, 200});
    const auto indicators = gc->parentTapIndicator->GetComponentsInChildren<TapIndicatorFuel>(true);
    ASSERT_EQ(indicators.size(), 1u);
    EXPECT_EQ(indicators[0]->textIndicator->text(), "+7");
    EXPECT_GT(indicators[0]->ScreenPosition().y, 200);
}

// --- Camera to the panel, symbol task, lift-off ---

TEST_F(Launch, CameraStepsToThePanelAndKeysWaitForIt) {
    Build();
    h.Step();
    Enter(5);
    h.Step(10);
    TapKey(1);  // the panel has no input before the camera arrives
    EXPECT_EQ(gc->state, 5);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 6; }, 600));
    EXPECT_TRUE(gc->tutor3->activeSelf());
    // The camera arrives in steps and may stop just short of the point, hence the wide tolerance.
    EXPECT_NEAR(glm::distance(gc->cameraScene1->transform()->position(), kPanelPoint), 0, 0.1f);
    const glm::vec3 a = gc->cameraScene1->transform()->localEulerAngles();
    EXPECT_NEAR(a.x, 16, 0.01f);
    TapKey(0);  // not the start key
    EXPECT_EQ(gc->state, 6);
    TapKey(1);
    EXPECT_EQ(gc->state, 7);
    EXPECT_FALSE(gc->tutor3->activeSelf());
    EXPECT_TRUE(gc->countdownDelay);
    EXPECT_EQ(Count("button"), 1);
}

class Symbols : public Launch {
protected:
    // Starts each test at the symbol task without the camera move. The camera must be in its final
    // pose before TapKey, which aims through it. Key 1 is the start key, and pressing it moves
    // state 6 to 7 and starts the shuffle and countdown.
    void SetUp() override {
        Launch::SetUp();
        Build();
        h.Step();
        gc->cameraScene1->transform()->SetPosition(kPanelPoint);
        gc->cameraScene1->transform()->SetLocalEulerAngles(gc->rotatePosition1);
        gc->state = 6;
        TapKey(1);
    }
    void AnswerRight() {
        WaitForAnswer();
        TapKey(gc->randomSymbols);
    }
    void AnswerWrong() {
        WaitForAnswer();
        // The remainder keeps the index in range: symbol 9 gives key 0, which is still a wrong
        // one.
        TapKey((gc->randomSymbols + 1) % 10);
    }
};

TEST_F(Symbols, ShuffleRunsOutBeforeAnAnswerCounts) {
    int lowest = 10;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Sampled only while shuffling, because numberAction is back at 10 once the shuffle is
            // over.
            if (!gc->isStart) lowest = std::min(lowest, gc->numberAction);
            return gc->isStart;
        },
        600));
    EXPECT_LE(lowest, 3);  // counted down through the shuffles, faster and faster
    EXPECT_EQ(gc->numberAction, 10);
    EXPECT_FALSE(gc->IsInvoking("NewRandomSymbols"));
    EXPECT_EQ(gc->monitor->sprite, gc->symbols[static_cast<size_t>(gc->randomSymbols)]);
    EXPECT_EQ(gc->state, 7);    // the shuffle ends before "Go"
    TapKey(gc->randomSymbols);  // an answer before "Go" is not taken
    EXPECT_EQ(gc->tempScore, 0);
    WaitForAnswer();
    EXPECT_FLOAT_EQ(gc->timer, 6);
}

TEST_F(Symbols, EachRightAnswerShortensTheAllowanceAndLightsALamp) {
    AnswerRight();
    EXPECT_EQ(gc->tempScore, 1);
    EXPECT_FLOAT_EQ(gc->timeTap1Lessening, 5.5f);
    EXPECT_EQ(gc->tempIndicator->text(), "1");
    EXPECT_EQ(LampColor(0), glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(gc->isStart);  // a new shuffle runs
    EXPECT_EQ(Count("button_good"), 1);
    AnswerRight();
    EXPECT_FLOAT_EQ(gc->timeTap1Lessening, 5.0f);
    // The time bar shrinks while the symbol waits.
    WaitForAnswer();
    h.StepSeconds(1);
    // One second of an allowance of 5 is a fifth, well past the tenth this check asks for.
    EXPECT_LT(gc->timerSlider->transform()->localScale().x, 0.9f);
}

TEST_F(Symbols, WrongAnswerAfterEightRightOnesStartsOver) {
    for (int i = 0; i < 8; ++i) AnswerRight();
    EXPECT_TRUE(gc->flameScene3->gameObject()->activeSelf());
    EXPECT_NEAR(gc->flameScene3->startLifetime, 0.15f, 1e-5);
    AnswerWrong();
    EXPECT_EQ(gc->state, 7);
    EXPECT_EQ(Count("button_bad"), 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(LampColor(i), glm::vec4(1, 0, 0, 1)) << i;
    // Lamp 8 was never lit, so the mistake must not colour it; the red marks only the eight earned
    // lamps.
    EXPECT_EQ(LampColor(8), glm::vec4(1, 1, 1, 1));
    EXPECT_FALSE(gc->flameScene3->gameObject()->activeSelf());
    EXPECT_EQ(gc->flameScene3->startLifetime, 0);
    EXPECT_TRUE(gc->countdownDelay);
    h.StepSeconds(1.05);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(LampColor(i), glm::vec4(1, 1, 1, 1)) << i;
    WaitForAnswer();
    EXPECT_EQ(gc->tempScore, 0);
    EXPECT_FLOAT_EQ(gc->timer, 6);
    // Eight right answers had cut the allowance to 6 - 8 * 0.5 = 2 seconds, and starting over
    // restores it.
    EXPECT_FLOAT_EQ(gc->timeTap1Lessening, 6);
}

// A countdown refuses to start while another runs. If the old one were left in place here, the new
// round would get no "Go" and stay in state 7.
TEST_F(Symbols, WrongAnswerRightAfterGoStillGetsANewCountdown) {
    WaitForAnswer();  // "Go" has just shown: its countdown runs one more second
    ASSERT_TRUE(gc->countdownDelay);
    AnswerWrong();
    EXPECT_EQ(gc->state, 7);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 8; }, 60 * 8));
    EXPECT_FLOAT_EQ(gc->timer, 6);
}

// Running out of time counts as a mistake: same sound, red lamps, and a score back at zero for the
// next round.
TEST_F(Symbols, TimeOutGoesBackToTheSetUp) {
    AnswerRight();
    WaitForAnswer();
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 7; }, 600));
    EXPECT_EQ(Count("button_bad"), 1);
    EXPECT_EQ(LampColor(0), glm::vec4(1, 0, 0, 1));
    WaitForAnswer();
    EXPECT_EQ(gc->tempScore, 0);
}

TEST_F(Symbols, TenRightAnswersLiftTheRocketIntoTheAscent) {
    // Starts hidden in the next section, so finding it active at the end shows that entering the
    // ascent switched on the parts listed in topRoketScene4.
    auto* ascentRocket = SceneObject::Create("AscentTop", gc->gameScenes[1]->transform());
    ascentRocket->SetActive(false);
    gc->topRoketScene4 = {ascentRocket};
    gc->rocketBuilder = SceneObject::Create("Builder")->AddComponent<BuildRocketController>();
    for (int i = 0; i < 10; ++i) AnswerRight();
    EXPECT_TRUE(gc->flameScene3->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(gc->monitor->gameObject()->activeSelf());
    // A lower bound, since the sequence may already have moved past 9 by the time the last tap
    // returns.
    EXPECT_GE(gc->state, 9);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 11; }, 60 * 20));
    EXPECT_GE(gc->rocketScene3->transform()->position().y, 6);
    EXPECT_FLOAT_EQ(gc->blackout->alpha, 1);
    EXPECT_FALSE(gc->gameScenes[0]->activeSelf());
    EXPECT_TRUE(gc->gameScenes[1]->activeSelf());
    EXPECT_TRUE(ascentRocket->activeSelf());
}

// --- Level actors of the launch pad ---

TEST_F(Launch, PanelKeySinksAndRisesBack) {
    Build();
    h.Step();
    auto* key = gc->buttons[3]->GetComponent<MyButton>();
    Transform* t = gc->buttons[3]->transform();
    const float rest = t->position().y;
    // Covers the downward half only: it clears itself at full depth, and the key then rises
    // without further input.
    key->isMove = true;
    h.StepSeconds(0.3);
    EXPECT_NEAR(t->position().y, rest - 0.03f, 0.002f);
    ASSERT_TRUE(h.StepUntil([&] { return !key->isMove; }, 120));
    EXPECT_NEAR(t->position().y, rest - MyButton::kDepth, 0.002f);
    h.StepSeconds(1);
    EXPECT_NEAR(t->position().y, rest, 0.002f);
}

TEST(TapIndicator, LabelRoundsToWholeNumbers) {
    EXPECT_EQ(TapIndicatorFuel::LabelText(2.6f), "+3");
    EXPECT_EQ(TapIndicatorFuel::LabelText(0.4f), "+0");
    EXPECT_EQ(TapIndicatorFuel::LabelText(7), "+7");
    // An exact half goes up, where rounding to the nearest even number would give +2.
    EXPECT_EQ(TapIndicatorFuel::LabelText(2.5f), "+3");
}

TEST(TapIndicator, RisesThenSlidesTowardTheGaugeSideFadingAndHides) {
    Harness h;
    Screen::SetSize(800, 1000);
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    auto* parent = RectTransform::Create("Taps", canvas->transform());
    parent->Stretch();
    TapIndicatorFuel* ind = nullptr;
    Text* label = nullptr;
    {
        BuildScope scope;
        auto* o = RectTransform::Create("Indicator", parent->transform())->gameObject();
        ind = o->AddComponent<TapIndicatorFuel>();
        label = SceneObject::Create("Label", o->transform())->AddComponent<Text>();
    }
    // Has to happen before the first step, which works out both targets from the position: 10
    // pixels up, then the left edge at half the screen height of 1000.
    ind->SetScreenPosition({300, 100, 0});
    h.Step();
    EXPECT_EQ(ind->vectorUp, glm::vec3(300, 110, 0));
    EXPECT_EQ(ind->vectorLeft, glm::vec3(0, 500, 0));
    h.StepSeconds(0.95);
    EXPECT_GT(ind->ScreenPosition().y, 105);
    EXPECT_LE(ind->ScreenPosition().y, 110);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    h.StepSeconds(0.5);
    EXPECT_EQ(ind->stateMove, StateMove::moveLeft);
    EXPECT_LT(ind->ScreenPosition().x, 300);
    EXPECT_LT(label->color.a, 0.8f);
    h.StepSeconds(0.6);
    EXPECT_FALSE(ind->gameObject()->activeSelf());
    // A finished label is switched off but not destroyed.
    EXPECT_FALSE(ind->IsPendingDestroy());

    // A right-to-left layout has the gauge on the right: the label slides off that way.
    UiSystem::SetLayoutDirection(LayoutDirection::RightToLeft);
    TapIndicatorFuel* mirrored = nullptr;
    {
        BuildScope scope;
        auto* o = RectTransform::Create("Mirrored", parent->transform())->gameObject();
        mirrored = o->AddComponent<TapIndicatorFuel>();
        SceneObject::Create("Label", o->transform())->AddComponent<Text>();
    }
    mirrored->SetScreenPosition({300, 100, 0});
    h.Step();
    // The target was fixed in the first frame, so the direction can be put back at once. It is a
    // global setting and would otherwise carry over into later tests.
    UiSystem::SetLayoutDirection(LayoutDirection::LeftToRight);
    EXPECT_EQ(mirrored->vectorLeft, glm::vec3(800, 500, 0));
    h.StepSeconds(1.5);
    EXPECT_GT(mirrored->ScreenPosition().x, 300);
}

// --- Fuel values ---

TEST(FuelValue, PersistsAcrossScenesAndResets) {
    Harness h;
    auto make = [] {
        BuildScope scope;
        auto* f = SceneObject::Create("Fuel")->AddComponent<Fuel>();
        f->fuelKey = "fuel_now";
        f->defaultValue = 3;
        return f;
    };
    Fuel* a = make();
    EXPECT_EQ(a->Value(), 3);
    a->SetSettableValue(55);
    EXPECT_FALSE(Prefs::HasKey("fuel_now"));  // nothing stored until destruction
    Destroy(a->gameObject());
    h.Step();
    // Discards the values in memory, so the 55 read next must come from the file written at
    // destruction.
    Prefs::Reload();
    Fuel* b = make();
    EXPECT_EQ(b->SettableValue(), 55);
    b->Reset();
    EXPECT_EQ(b->Value(), 3);
    // The component is still alive here, so Reset has to save at once, unlike SetSettableValue.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetFloat("fuel_now", -1), 3);
}

TEST(FuelValue, StoredValueThatIsNotANumberReadsAsTheDefault) {
    Harness h;
    auto make = [](const char* key) {
        BuildScope scope;
        auto* f = SceneObject::Create("Fuel")->AddComponent<Fuel>();
        f->fuelKey = key;
        f->defaultValue = 4;
        return f;
    };
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        Prefs::SetFloat("fuel_bad", bad);
        EXPECT_EQ(make("fuel_bad")->Value(), 4) << bad;
    }
    // Text under a key that is read as a number; the non-zero default of 4 tells the fallback
    // apart from a plain zero.
    Prefs::SetString("fuel_text", "lots");
    EXPECT_EQ(make("fuel_text")->Value(), 4);
}

}  // namespace
