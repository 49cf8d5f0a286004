// Hours of play at the fixed step: game time keeps pace with the frames, and a one-second wait
// started then still ends within a frame of its second (a float clock falls seconds behind).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/support/harness.h"

using namespace engine;

namespace {
class Waiter : public Component {
public:
    double started = -1, ended = -1;
    int64_t startFrame = 0, endFrame = 0;
    void Begin() { StartRoutine(WaitOneSecond()); }

private:
    Routine WaitOneSecond() {
        started = Time::timeAsDouble();
        startFrame = Time::frameCount();
        co_await Seconds{1};
        ended = Time::timeAsDouble();
        endFrame = Time::frameCount();
    }
};
}  // namespace

TEST(Clock, AfterHoursOfFramesGameTimeAndWaitsKeepPace) {
    Engine::ResetForTests();
    const double dt = Time::fixedDeltaTime();
    const int64_t frames = static_cast<int64_t>(4 * 3600 / dt);  // four hours
    // The clock alone: the loop's other steps have nothing to do in an empty world.
    for (int64_t i = 0; i < frames; ++i) Time::BeginFrame(dt);
    EXPECT_NEAR(Time::timeAsDouble(), static_cast<double>(frames) * dt, dt);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), static_cast<double>(frames) * dt, dt);
    EXPECT_NEAR(Time::realtimeSinceStartup(), static_cast<double>(frames) * dt, dt);

    auto* w = SceneObject::Create("waiter")->AddComponent<Waiter>();
    Engine::RunFrame(dt);
    w->Begin();
    for (int i = 0; i < 200 && w->ended < 0; ++i) Engine::RunFrame(dt);
    ASSERT_GE(w->ended, 0) << "the wait never ended";
    const int64_t waitedFrames = w->endFrame - w->startFrame;
    EXPECT_GE(w->ended - w->started, 1.0 - 1e-6);  // a microsecond short counts as due
    EXPECT_LE(w->ended - w->started, 1.0 + dt + 1e-9);
    EXPECT_NEAR(static_cast<double>(waitedFrames), 1.0 / dt, 1.0);
    Engine::ResetForTests();
}
