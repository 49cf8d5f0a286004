#include "game/flow/frame_tasks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/main_thread.h"
#include "engine/core/recycled_memory.h"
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

struct Poll;
// Polls between their checks. Each has exactly one posted step outstanding, and only that step
// takes it out of this list, so the raw pointer a step carries is alive when it runs. A raw
// pointer fits the posted call's own storage: a poll's frames allocate nothing.
std::vector<std::shared_ptr<Poll>>& Pending() {
    static std::vector<std::shared_ptr<Poll>> polls;
    return polls;
}

struct Poll {
    std::function<bool()> done;
    engine::TaskSource<bool> source;
    unsigned gen;

    static void Post(const std::shared_ptr<Poll>& p) {
        Pending().push_back(p);
        PostAgain(p.get());
    }
    // The main thread's queue runs once per frame, so a re-post is the next frame's check.
    static void PostAgain(Poll* p) {
        engine::MainThread::Post([p] { StepPending(p); });
    }
    static void StepPending(Poll* p) {
        auto& pending = Pending();
        auto it = std::find_if(pending.begin(), pending.end(), [p](const auto& q) { return q.get() == p; });
        std::shared_ptr<Poll> self = std::move(*it);
        pending.erase(it);
        if (!Step(self)) {
            pending.push_back(std::move(self));
            PostAgain(p);
        }
    }
    // True once the poll is over (finished, failed or from an earlier run).
    static bool Step(const std::shared_ptr<Poll>& p) {
        if (p->gen != generation) return true;
        bool finished = false;
        bool ok = true;
        try {
            finished = p->done();
        } catch (...) {
            finished = true;
            ok = false;
        }
        if (finished) p->source.SetResult(ok);
        return finished;
    }
};
}  // namespace

// Polls come and go with every wait the game's flow makes: recycled memory holds them.
engine::Task<bool> FrameTasks::PollUntil(std::function<bool()> done) {
    EnsureResetHook();
    auto p = std::allocate_shared<Poll>(engine::Recycled<Poll>(), Poll{std::move(done), {}, generation});
    if (!Poll::Step(p)) Poll::Post(p);
    return p->source.task();
}

engine::Task<bool> FrameTasks::RealDelay(float seconds) {
    const double until = engine::Time::realtimeSinceStartup() + seconds;
    EnsureResetHook();
    auto p = std::allocate_shared<Poll>(
        engine::Recycled<Poll>(),
        Poll{[until] { return engine::Time::realtimeSinceStartup() >= until - 1e-9; }, {}, generation});
    // Never complete in the frame the wait began.
    Poll::Post(p);
    return p->source.task();
}

engine::Task<bool> FrameTasks::NextFrame() {
    EnsureResetHook();
    auto p = std::allocate_shared<Poll>(engine::Recycled<Poll>(), Poll{[] { return true; }, {}, generation});
    Poll::Post(p);
    return p->source.task();
}

}  // namespace game
