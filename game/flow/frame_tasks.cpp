#include "game/flow/frame_tasks.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace game {

namespace {
// Bumped on every engine reset so polls of an earlier run end instead of running on.
unsigned generation = 0;

void EnsureResetHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    engine::Engine::resetting().Subscribe([] { ++generation; });
}

struct Poll {
    std::function<bool()> done;
    engine::TaskSource<bool> source;
    unsigned gen;

    static void Step(const std::shared_ptr<Poll>& p) {
        if (p->gen != generation) return;
        bool finished = false;
        bool ok = true;
        try {
            finished = p->done();
        } catch (...) {
            finished = true;
            ok = false;
        }
        if (finished) {
            p->source.SetResult(ok);
            return;
        }
        // The main thread's queue runs once per frame, so a re-post is the next frame's check.
        engine::MainThread::Post([p] { Step(p); });
    }
};
}  // namespace

engine::Task<bool> FrameTasks::PollUntil(std::function<bool()> done) {
    EnsureResetHook();
    auto p = std::make_shared<Poll>(Poll{std::move(done), {}, generation});
    Poll::Step(p);
    return p->source.task();
}

engine::Task<bool> FrameTasks::RealDelay(float seconds) {
    const double until = engine::Time::realtimeSinceStartup() + seconds;
    EnsureResetHook();
    auto p = std::make_shared<Poll>(
        Poll{[until] { return engine::Time::realtimeSinceStartup() >= until - 1e-9; }, {}, generation});
    // Never complete in the frame the wait began.
    engine::MainThread::Post([p] { Poll::Step(p); });
    return p->source.task();
}

engine::Task<bool> FrameTasks::NextFrame() {
    EnsureResetHook();
    auto p = std::make_shared<Poll>(Poll{[] { return true; }, {}, generation});
    engine::MainThread::Post([p] { Poll::Step(p); });
    return p->source.task();
}

}  // namespace game
