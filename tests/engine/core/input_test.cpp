/*
 * Feeds raw pointer and key events to Input, steps the engine one frame at a time and checks the
 * state a game would read in that frame. Events are always fed before the step and the state is
 * read after it, since the step turns what was queued into phases and flags. The cases cover quick
 * presses within one frame, several fingers at once and repeated key events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
// One letter per frame state of finger 0: '-' none, B/M/S/E the touch phases; then the pointer
// flags d(own) h(eld) u(p).
std::string Frame() {
    std::string out = "-";
    // The phase value picks the letter, so this relies on the enum starting with Began, Moved,
    // Stationary and Ended in that order. The letter replaces the "-".
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0) out = "BMSE"[static_cast<int>(t.phase)];
    if (Input::GetMouseButtonDown(0)) out += 'd';
    if (Input::GetMouseButton(0)) out += 'h';
    if (Input::GetMouseButtonUp(0)) out += 'u';
    return out;
}
}  // namespace

TEST(Input, TouchPhasesAndPointerFlagsFrameByFrame) {
    using Step = std::vector<void (*)()>;  // events fed before each frame
    // One expected state belongs to each frame, so both lists must have the same length; an empty
    // step is a frame without events.
    struct Case {
        const char* what;
        std::vector<Step> frames;
        std::vector<std::string> expect;
    };
    auto down = [] { Input::PointerDown(0, {10, 10}); };
    auto move = [] { Input::PointerMove(0, {20, 10}); };
    // Sends the same position as the move before it, so the finger has not travelled and must
    // count as resting.
    auto still = [] { Input::PointerMove(0, {20, 10}); };
    auto up = [] { Input::PointerUp(0, {20, 10}); };
    const Case cases[] = {
        {"press and release in one frame still shows both", {{down, up}, {}, {}}, {"Bdh", "Eu", "-"}},
        {"hold, drag, rest, release",
         {{down}, {}, {move}, {still}, {up}, {}},
         {"Bdh", "Sh", "Mh", "Sh", "Eu", "-"}},
        {"a move in the frame of the press stays Began", {{down, move}, {up}}, {"Bdh", "Eu"}},
        {"a new press in the frame of a release comes on the next frame",
         {{down}, {up, down}, {}, {up}},
         {"Bdh", "Eu", "Bdh", "Eu"}},
        {"press, release and press again in one frame",
         {{down, up, down}, {}, {}, {up}},
         {"Bdh", "Eu", "Bdh", "Eu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        std::vector<std::string> got;
        for (const Step& events : c.frames) {
            // All events of a frame go in before its step. For down, up, down in one frame, the
            // changes come out one per frame: "Bdh", then "Eu", then "Bdh" again, so no press is
            // lost.
            for (auto fn : events) fn();
            h.Step();
            got.push_back(Frame());
        }
        EXPECT_EQ(got, c.expect);
    }
}

TEST(Input, TouchesArePerFingerAndCappedAtTen) {
    Harness h;
    // Two fingers more than the limit; the extra presses must be dropped. Each finger starts at x
    // equal to its number.
    for (int f = 0; f < 12; ++f) Input::PointerDown(f, {float(f), 0});
    h.Step();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));  // the first finger is the pointer
    Input::PointerMove(3, {30, 5});
    Input::PointerUp(0, {0, 0});
    h.Step();
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == 3) {
            EXPECT_EQ(t.phase, TouchPhase::Moved);
            // Finger 3 went down at (3, 0) and moved to (30, 5), which gives (27, 5).
            EXPECT_EQ(t.deltaPosition, glm::vec2(27, 5));
        }
    }
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));  // other fingers do not move the pointer
    // A released finger is still listed, as ended, in the frame of its release and leaves the list
    // one frame later.
    h.Step();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches - 1);
}

TEST(Input, KeysAreDownForOneFrameAndHeldUntilReleased) {
    Harness h;
    Input::KeyDown(KeyCode::Escape);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::KeyDown(KeyCode::Escape);  // auto-repeat is not a new press
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::KeyUp(KeyCode::Escape);
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}
