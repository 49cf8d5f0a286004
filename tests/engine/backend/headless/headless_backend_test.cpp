/*
 * Checks the fixed-step backend and the scripted input that stands in for a player. Scripts are
 * built by calls or parsed from text, then replayed frame by frame, with each frame boiled down to
 * a short string. Comparing lists of those strings shows both what arrived and in which frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/headless/scripted_input.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
// Finger 0's phase letter (B/M/S/E, '-' for none) and Escape's state (d/h/u) for this frame.
std::string Frame() {
    std::string out = "-";
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0) out = "BMSE"[static_cast<int>(t.phase)];
    if (Input::GetKeyDown(KeyCode::Escape)) out += 'd';
    if (Input::GetKey(KeyCode::Escape)) out += 'h';
    if (Input::GetKeyUp(KeyCode::Escape)) out += 'u';
    return out;
}

std::vector<std::string> Replay(ScriptedInput& script, Harness& h, int frames) {
    Input::SetSource(&script);
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        // The frame is read after its step, while its down and up edges are still current.
        h.Step();
        out.push_back(Frame());
    }
    // Input holds a pointer to the caller's script, so it is detached before that script can go
    // out of scope.
    Input::SetSource(nullptr);
    return out;
}
}  // namespace

TEST(HeadlessBackend, AdvancesGameAndRealTimeByTheFixedStep) {
    Harness h;
    HeadlessBackend backend;
    ASSERT_TRUE(backend.Init({.width = 640, .height = 960, .headless = true, .dt = 0.05}));
    EXPECT_TRUE(Application::isHeadless());
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 960);
    // Twenty frames of 0.05 seconds make exactly one second on both clocks.
    for (int i = 0; i < 20; ++i) Engine::RunFrame(backend.NextFrameDelta());
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_EQ(Time::frameCount(), 20);
    backend.Shutdown();

    // The step must be positive and finite; 1.0 / 0.0 yields infinity.
    for (double bad : {0.0, -1.0, 1.0 / 0.0}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(HeadlessBackend().Init({.dt = bad}));
    }
    EXPECT_EQ(CreateHeadlessBackend()->name(), "headless");
}

TEST(ScriptedInput, FeedsEachEventOnTheFrameItIsDue) {
    Harness h(0.1);
    ScriptedInput script;
    // The tap presses at 0.2 and releases 0.2 later. The key has a hold of 0, so both its edges
    // fall into frame 3: "Sdu" means finger resting, key down and key up, with no 'h' because it
    // is no longer held.
    script.Tap(0.2, {5, 5}, 0.2).PressKey(0.3, KeyCode::Escape, 0.0);
    // Frames end at 0.1, 0.2, ...: the press lands in frame 2, the release in frame 4.
    EXPECT_EQ(Replay(script, h, 6), (std::vector<std::string>{"-", "B", "Sdu", "E", "-", "-"}));
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedInput, TheTextFormReplaysLikeTheCalls) {
    std::string error;
    auto parsed = ScriptedInput::Parse(
        "# a swipe and the back key\n"
        "0.1 down 0 0\n"
        "0.2 move 10 0   # drag\n"
        "\n"
        "0.3 up 10 0 0\n"
        "0.4 keydown escape\n"
        "0.6 keyup Escape\n",
        &error);
    ASSERT_TRUE(parsed) << error;
    ScriptedInput calls;
    calls.PointerDown(0.1, {0, 0})
        .PointerMove(0.2, {10, 0})
        .PointerUp(0.3, {10, 0})
        .KeyDown(0.4, KeyCode::Escape);
    calls.KeyUp(0.6, KeyCode::Escape);
    Harness h(0.1);
    const auto fromText = Replay(*parsed, h, 7);
    Harness h2(0.1);
    EXPECT_EQ(fromText, Replay(calls, h2, 7));
    // The key goes down in frame 4 and up in frame 6, so frame 5 shows it merely held. Comments,
    // blank lines and the capital in "Escape" make no difference to the result.
    EXPECT_EQ(fromText, (std::vector<std::string>{"B", "M", "E", "-dh", "-h", "-u", "-"}));
}

TEST(ScriptedInput, BadLinesAreRejectedWithTheLineAndTheReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap 1 2", "line 1: expected a time"},
        {"0.5", "line 1: expected an action"},
        {"\n-1 tap 1 2", "line 2: the time must be"},
        {"1 tap 1", "needs x and y"},
        {"1 tap 1 2 -3", "finger must be"},
        {"1 tap 1 2 0 junk", "unexpected 'junk'"},
        {"1 key Banana", "unknown key 'Banana'"},
        {"1 jump", "unknown action 'jump'"},
        {"1 button z", "needs a pad button"},
        {"1 button a b", "unexpected 'b'"},
        // Numbers are whole words that fit: no wrap-around, no words run together.
        {"1.0 tap 640 360 -99999999999", "finger must be"},
        {"1.0 tap 640 360 99999999999", "finger must be"},
        {"1tap 0 3-9999999999", "line 1: expected a time"},
        {"1 tap 0 3-9999999999", "needs x and y"},
        {"1 tap 0x10 3", "needs x and y"},
        {"1 tap 1e99 3", "needs x and y"},
        {"1 tap nan 3", "needs x and y"},
        {"1e999 tap 1 2", "the time must be"},
        {"1 tap 1 2 1.5", "finger must be"},
        {"1 keyEscape", "unknown action"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(text, &error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    // Key names ignore case, and "None" is refused as a key.
    EXPECT_EQ(ScriptedInput::ParseKey("alpha7"), KeyCode::Alpha7);
    EXPECT_EQ(ScriptedInput::ParseKey("None"), std::nullopt);
}
