// ctest hands every case the whole test environment of the build, a list of variables. When only the
// first of them arrived, the sanitizer options and the scratch folder were lost without a sign.
#include <gtest/gtest.h>

#include <cstdlib>

TEST(TestEnvironment, EveryVariableReachesTheCase) {
    // SDL_AUDIODRIVER comes first in the list; without it this is not a run through ctest.
    if (!std::getenv("SDL_AUDIODRIVER")) GTEST_SKIP() << "not run through ctest";
    EXPECT_NE(std::getenv("RM_TEST_TMP"), nullptr);
}
