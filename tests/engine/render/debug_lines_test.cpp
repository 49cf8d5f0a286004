/*
 * Checks that a debug line added without a duration is gone after one frame while a timed one
 * lasts until its seconds run out, and that both hold again under a second harness.
 */
#include <gtest/gtest.h>

#include "engine/render/debug_lines.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

TEST(DebugLines, ExpireEveryFrameHeadlessAlsoAfterAReset) {
    for (int run = 0; run < 2; ++run) {  // the second harness resets the engine's hooks
        SCOPED_TRACE(run);
        Harness h;
        EXPECT_TRUE(DebugLines::Lines().empty());
        DebugLines::Add({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1});
        DebugLines::Add({0, 0, 0}, {0, 1, 0}, {0, 1, 0, 1}, 0.5f);
        EXPECT_EQ(DebugLines::Lines().size(), 2u);
        h.Step();
        EXPECT_EQ(DebugLines::Lines().size(), 1u);
        // 0.4 s stays short of the line's 0.5 s; the next 0.15 s carries the total past it.
        h.StepSeconds(0.4);
        EXPECT_EQ(DebugLines::Lines().size(), 1u);
        h.StepSeconds(0.15);
        EXPECT_TRUE(DebugLines::Lines().empty());
        DebugLines::Add({0, 0, 0}, {0, 0, 1}, {0, 0, 1, 1}, 10);  // left behind for the reset
    }
}
