// Keyboard and game-controller play: the keys and pad buttons become the finger the stages and
// widgets read, the menus get a visible focus, and hints show the controls of the last device.
#include "game/mission/device_controls.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_content.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/n_menu.h"
#include "game/localization/localizator.h"
#include "game/mission/game_controller.h"
#include "game/scenes/level/level_scene.h"
#include "game/scenes/scene_list.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using Intent = DeviceControls::Intent;

namespace {

// One press and release of a pad button over two frames.
void PressButton(testing_support::Harness& h, GamepadButton b) {
    // The step between down and up gives the press a frame of its own, so code that looks for the
    // press and code that looks for the release each see one.
    Input::ButtonDown(b);
    h.Step();
    Input::ButtonUp(b);
    h.Step();
}

TEST(DeviceIntent, KeysPadButtonsAndTheStickReadAsOneModel) {
    struct Case {
        const char* what;
        std::function<void()> feed;
        glm::vec2 steer;
        bool act;
        int digit;
    };
    // Up and right are positive, a diagonal from keys is not scaled to length one, and the stick
    // passes through unchanged. A digit of -1 means none was pressed; otherwise it counts from 1
    // to 10.
    const Case cases[] = {
        {"right arrow", [] { Input::KeyDown(KeyCode::Right); }, {1, 0}, false, -1},
        {"A key steers left", [] { Input::KeyDown(KeyCode::A); }, {-1, 0}, false, -1},
        {"W and D", [] { Input::KeyDown(KeyCode::W), Input::KeyDown(KeyCode::D); }, {1, 1}, false, -1},
        {"d-pad down", [] { Input::ButtonDown(GamepadButton::DpadDown); }, {0, -1}, false, -1},
        {"stick",
         [] {
             Input::SetLeftStick({-0.4f, 0.8f});
         },
         {-0.4f, 0.8f},
         false,
         -1},
        {"space", [] { Input::KeyDown(KeyCode::Space); }, {0, 0}, true, -1},
        {"enter", [] { Input::KeyDown(KeyCode::Return); }, {0, 0}, true, -1},
        {"pad A", [] { Input::ButtonDown(GamepadButton::A); }, {0, 0}, true, -1},
        {"digit 3", [] { Input::KeyDown(KeyCode::Alpha3); }, {0, 0}, false, 3},
        {"digit 0 is the tenth", [] { Input::KeyDown(KeyCode::Alpha0); }, {0, 0}, false, 10},
    };
    for (const Case& c : cases) {
        // The cases never release what they press, so each gets its own harness. A right arrow
        // still held would otherwise cancel the A key of the next case.
        testing_support::Harness h;
        c.feed();
        h.Step();
        const Intent in = DeviceControls::Read();
        EXPECT_EQ(in.steer, c.steer) << c.what;
        EXPECT_EQ(in.act, c.act) << c.what;
        // One frame after the input, the press edge and the held state agree; actDown would differ
        // from act only in later frames of a hold.
        EXPECT_EQ(in.actDown, c.act) << c.what;
        EXPECT_EQ(in.digit, c.digit) << c.what;
    }
}

TEST(DeviceIntent, TheLastDeviceFollowsTheInputAndTheDeviceFingerIsNotATouch) {
    testing_support::Harness h;
    EXPECT_EQ(Input::lastDevice(), InputDevice::Touch);
    Input::KeyDown(KeyCode::Space);
    h.Step();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Keyboard);
    // This is the finger that keys and pad buttons are turned into. If it counted as a touch, each
    // press of Space would switch the hints back to touch.
    Input::PointerDown(Input::kDeviceFinger, {10, 10});
    h.Step();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Keyboard);
    Input::SetLeftStick({0.3f, 0});  // inside the dead zone of a hint switch
    h.Step();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Keyboard);
    Input::ButtonDown(GamepadButton::Start);
    h.Step();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Gamepad);
    Input::PointerDown(0, {20, 20});
    h.Step();
    EXPECT_EQ(Input::lastDevice(), InputDevice::Touch);

    // A pad unplugged while a button is held lets go of it.
    Input::GamepadConnected();
    Input::ButtonDown(GamepadButton::A);
    h.Step();
    EXPECT_TRUE(Input::GetButton(GamepadButton::A));
    Input::GamepadDisconnected();
    h.Step();
    EXPECT_FALSE(Input::GetButton(GamepadButton::A));
    // The unplugged pad gives a proper release edge, not just a cleared state, so whatever waits
    // for the button to come up still gets its signal.
    EXPECT_TRUE(Input::GetButtonUp(GamepadButton::A));
    EXPECT_EQ(Input::gamepadCount(), 0);
}

class DeviceLevel : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScenes();
        PrepareAudioContent();
        SceneManager::LoadScene(LevelScene::kName);
        // The level needs this time to load and set its instances, which are read right after. If
        // either is still null, the fatal check keeps the test body from running.
        h.StepSeconds(1.2);
        gc = GameController::instance;
        menu = NGameMenu::Instance;
        ASSERT_TRUE(gc && menu);
    }
    // Puts the stage machine in `state`, as the stage before it would.
    void Enter(int state) {
        // CheckState acts on the state just written, so the assignment comes first. The timer is
        // set last so that its 60 replaces any value the stage gave it on entry.
        gc->state = state;
        gc->CheckState();
        gc->SetTimer(60);  // the stage's own clock stays out of the way
        h.Step();
    }
    // A root or path that does not exist also reads as not shown. A check for false therefore
    // proves something only beside a check for true on the same path, as the hint test pairs them.
    bool Shown(const std::string& root, const std::string& path) {
        SceneObject* obj = SceneObject::Find(root);
        Transform* t = obj ? obj->transform()->Find(path) : nullptr;
        return t && t->gameObject()->activeInHierarchy();
    }
    // Declared before the two references, so it is built first and destroyed after them.
    testing_support::Harness h;
    Ref<GameController> gc;
    Ref<NGameMenu> menu;
};

TEST_F(DeviceLevel, SpaceAndPadAFillTheTankOneTapEach) {
    Enter(4);
    // The amount per tap is read from the game, so the test counts taps and stays valid when the
    // balance changes. The three presses must leave the tank at exactly one, two and three times
    // this amount above the start.
    const float perTap = gc->FuelStationCoeficent->Value();
    const float before = gc->CurrentFuel->SettableValue();
    h.PressKey(KeyCode::Space);
    h.Step();
    EXPECT_FLOAT_EQ(gc->CurrentFuel->SettableValue(), before + perTap);
    Input::KeyDown(KeyCode::Return);  // held: still one tap
    h.Step(10);
    Input::KeyUp(KeyCode::Return);
    EXPECT_FLOAT_EQ(gc->CurrentFuel->SettableValue(), before + 2 * perTap);
    PressButton(h, GamepadButton::A);
    h.Step();
    EXPECT_FLOAT_EQ(gc->CurrentFuel->SettableValue(), before + 3 * perTap);
}

TEST_F(DeviceLevel, ArrowsAndTheStickSteerTheCraftThroughTheAsteroids) {
    Enter(17);
    const float x0 = gc->tempVector3.x;
    Input::KeyDown(KeyCode::Right);
    h.Step(20);
    Input::KeyUp(KeyCode::Right);
    // Two frames let the release take effect before x1 is read; the ten frames after that must not
    // move the value at all.
    h.Step(2);
    const float x1 = gc->tempVector3.x;
    EXPECT_GT(x1, x0 + 0.5f);
    h.Step(10);
    EXPECT_FLOAT_EQ(gc->tempVector3.x, x1);  // let go: the finger is up
    Input::SetLeftStick({-1, 0});
    h.Step(20);
    EXPECT_LT(gc->tempVector3.x, x1 - 0.5f);
}

TEST_F(DeviceLevel, SpaceOrPadAHoldsTheBrakeOfTheReentry) {
    Enter(30);
    Input::KeyDown(KeyCode::Space);
    h.Step(3);
    // The stage reads the pointer, not the key, so what counts is that the hold arrives as a
    // pressed mouse button and ends with the key.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::KeyUp(KeyCode::Space);
    h.Step(3);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::ButtonDown(GamepadButton::A);
    h.Step(3);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

// The start key with Enter, then the right symbols by digit and by d-pad plus A.
TEST_F(DeviceLevel, ThePanelKeysAnswerToDigitsAndToTheDpad) {
    Enter(5);  // the camera moves to the desk
    // The stage moves on by itself when the camera arrives. The wait has a limit and is fatal,
    // because the start key pressed next belongs to state 6.
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 6; }, 600));
    h.Step(30);
    h.PressKey(KeyCode::Return);
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == 8; }, 600));
    auto* controls = SceneObject::Find("DeviceControls")->GetComponent<DeviceControls>();
    const void* seen = nullptr;
    int stable = 0;
    bool byPad = false;
    // Two right answers are needed, the first by digit and the second by pad. The limit counts
    // passes of this loop, so frames stepped inside the presses come on top of it.
    for (int frame = 0; frame < 60 * 30 && gc->tempScore < 2; ++frame) {
        const void* shown = gc->monitor->sprite.get();
        // Counts how many passes in a row the monitor has shown the same sprite. An answer is
        // given only after 20 of them in state 8, when the symbol has settled.
        stable = shown == seen ? stable + 1 : 0;
        seen = shown;
        if (gc->state != 8 || stable < 20) {
            h.Step();
            continue;
        }
        if (!byPad) {
            // Symbols count from 0 but digit keys from 1: symbol 0 is key 1, symbol 8 is key 9,
            // and symbol 9 wraps to key 0, the tenth.
            h.PressKey(
                static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (gc->randomSymbols + 1) % 10));
        } else {
            // The first press picks the first key; then along its row and over to the other one.
            const int target = gc->randomSymbols;
            // Keys are numbered in two rows of five. For target 7 the first press picks key 0, two
            // more reach key 2, and Down should cross to the far row. If the choice is still below
            // 5, Up is tried instead, and the last loop corrects the column.
            PressButton(h, GamepadButton::DpadRight);
            ASSERT_EQ(controls->chosenKey(), 0);
            for (int i = 0; i < target % 5; ++i) PressButton(h, GamepadButton::DpadRight);
            if (target >= 5) {
                PressButton(h, GamepadButton::DpadDown);
                if (controls->chosenKey() < 5) PressButton(h, GamepadButton::DpadUp);
                // The far row stands in perspective: along it to the key.
                for (int i = 0; i < 5 && controls->chosenKey() != target; ++i)
                    PressButton(h, controls->chosenKey() < target ? GamepadButton::DpadRight
                                                                  : GamepadButton::DpadLeft);
            }
            ASSERT_EQ(controls->chosenKey(), target);
            PressButton(h, GamepadButton::A);
        }
        byPad = true;
        // The count starts over so that the sprite just answered does not pass as the next settled
        // symbol.
        stable = 0;
        h.Step(30);
    }
    EXPECT_EQ(gc->tempScore, 2);
}

TEST_F(DeviceLevel, PadStartPausesAndTheFocusedResumeButtonResumes) {
    Enter(17);
    PressButton(h, GamepadButton::Start);
    ASSERT_EQ(menu->State(), NGameMenuState::Pause);
    // The focus is read a frame after the pause, once the panel has had time to receive it.
    h.Step();
    auto* controls = SceneObject::Find("DeviceControls")->GetComponent<DeviceControls>();
    ASSERT_NE(controls->focused(), nullptr);
    EXPECT_EQ(controls->focused()->gameObject()->name(), "ResumeButton");  // the top control
    EXPECT_TRUE(Shown("ResumeButton", "FocusRing"));
    PressButton(h, GamepadButton::DpadDown);
    EXPECT_EQ(controls->focused()->gameObject()->name(), "RestartButton");
    // Moves back to the resume button, since A presses whatever has the focus and must not restart
    // the level.
    PressButton(h, GamepadButton::DpadUp);
    PressButton(h, GamepadButton::A);
    EXPECT_EQ(menu->State(), NGameMenuState::Normal);
    PressButton(h, GamepadButton::B);  // B is the back key: it pauses too
    EXPECT_EQ(menu->State(), NGameMenuState::Pause);
}

TEST_F(DeviceLevel, HintsShowTheControlsOfTheDeviceUsedLast) {
    ASSERT_FALSE(gc->tutor1.empty());
    // The hint is switched on by hand, so the test does not depend on the stage that would show
    // it.
    SceneObject* hint = gc->tutor1[0].Get();
    ASSERT_NE(hint, nullptr);
    hint->SetActive(true);
    h.Step();
    EXPECT_TRUE(Shown("HintFuelTap", "Gesture"));
    EXPECT_FALSE(Shown("HintFuelTap", "DeviceGlyphs/Keyboard"));
    // Left Shift is not among the steering, action or digit keys tested above, yet it switches the
    // hint: what counts is the device, not what the key does. The Y button does the same for the
    // pad.
    h.PressKey(KeyCode::LeftShift);
    h.Step();
    EXPECT_FALSE(Shown("HintFuelTap", "Gesture"));
    EXPECT_TRUE(Shown("HintFuelTap", "DeviceGlyphs/Keyboard"));
    PressButton(h, GamepadButton::Y);
    EXPECT_TRUE(Shown("HintFuelTap", "DeviceGlyphs/Gamepad"));
    EXPECT_FALSE(Shown("HintFuelTap", "DeviceGlyphs/Keyboard"));
    h.Tap({5, 5});
    h.Step();
    EXPECT_TRUE(Shown("HintFuelTap", "Gesture"));
    EXPECT_FALSE(Shown("HintFuelTap", "DeviceGlyphs/Gamepad"));
}

TEST(DeviceMenu, ArrowsMoveTheFocusEnterPressesAndPadBLeavesTheSettings) {
    testing_support::Harness h;
    RegisterScenes();
    Localizator::Init();
    // Set before the load, because no start-up loader runs here and the menu is expected in its
    // normal state a few frames later.
    NMenu::InitComplete = true;
    SceneManager::LoadScene("menu");
    h.Step(3);
    ASSERT_EQ(NMenu::Instance->State(), NMenuState::Normal);
    auto* controls = SceneObject::Find("DeviceControls")->GetComponent<DeviceControls>();
    EXPECT_EQ(controls->focused(), nullptr);  // no focus for touch
    // With nothing focused yet, the first arrow press only brings the focus up, on the settings
    // button, and Return then presses it.
    h.PressKey(KeyCode::Down);
    h.Step();
    ASSERT_NE(controls->focused(), nullptr);
    EXPECT_EQ(controls->focused()->gameObject()->name(), "SettingsButton");
    h.PressKey(KeyCode::Return);
    h.Step();
    EXPECT_EQ(NMenu::Instance->State(), NMenuState::Settings);
    PressButton(h, GamepadButton::B);
    EXPECT_EQ(NMenu::Instance->State(), NMenuState::Normal);
    PressButton(h, GamepadButton::B);  // B never quits from the main panel
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
