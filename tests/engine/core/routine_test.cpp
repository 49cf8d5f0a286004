/*
 * Drives coroutines, named delayed calls and tasks frame by frame and checks when they resume,
 * stop or are freed. Small coroutines report through pointers to a test's counters and flags or
 * through a string log, which the test reads between steps. A Host component owns them:
 * StartRoutine runs a body at once up to its first wait, and further progress comes from stepping
 * the Harness. Stopping shows as a flag set when a coroutine frame dies, or as a count that no
 * longer grows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
class Host : public Component {
public:
    // Filled by the test from StartRoutine's result, so that a running routine can name itself
    // when it asks to be stopped.
    RoutineHandle self;
};

// At namespace scope because the lambdas below capture nothing; the test that reads it sets it to
// zero first.
int lateCalls = 0;
// Tries to schedule work while it is being destroyed.
class LateScheduler : public Component {
protected:
    void OnDisable() override {
        Invoke("fromDisable", 0.1f, [] { ++lateCalls; });
    }
    void OnDestroy() override {
        Invoke("fromDestroy", 0.1f, [] { ++lateCalls; });
        // With a first delay of 0 this would be the earliest of the three calls to fire if it were
        // accepted.
        InvokeRepeating("again", 0, 0.1f, [] { ++lateCalls; });
    }
};

// Sets *flag when the routine's frame is destroyed, whether it finished or was stopped.
struct FrameGuard {
    bool* flag;
    ~FrameGuard() { *flag = true; }
};

// *done stays 0 while the wait is pending and becomes 1 once it is over; the wait runs on scaled
// game time.
Routine WaitGame(float s, int* done) {
    co_await Seconds{s};
    ++*done;
}
Routine WaitReal(float s, int* done) {
    co_await RealSeconds{s};
    ++*done;
}
// Has no way out of its loop, so *freed turns true only when the frame is destroyed from outside.
// It counts before it waits: starting it gives 1, and each resumed frame adds 1.
Routine CountFrames(int* frames, bool* freed) {
    FrameGuard g{freed};
    while (true) {
        ++*frames;
        co_await NextFrame{};
    }
}
// Stops itself through its own handle, then must never pass its next wait.
Routine SelfStop(Host* host, std::vector<std::string>* log) {
    log->push_back("before");
    // This wait lets StartRoutine return and the test store the handle in host->self before the
    // next line reads it.
    co_await NextFrame{};
    host->StopRoutine(host->self);
    log->push_back("after stop");  // runs on: stopping takes effect at the next wait
    co_await NextFrame{};
    log->push_back("never");
}
// Stops every routine of its owner, itself included, while running.
Routine StopsAll(Host* host, std::vector<std::string>* log) {
    co_await NextFrame{};
    host->StopAllRoutines();
    log->push_back("stopped all");
    co_await NextFrame{};
    log->push_back("never");
}
Routine AwaitTask(Task<int> t, int* got) { *got = co_await t; }
// Being stopped counts as finishing here: the test stops the awaited routine, which would
// otherwise loop forever, and still expects the log line.
Routine AwaitHandle(RoutineHandle h, std::vector<std::string>* log) {
    co_await h;
    log->push_back("other finished");
}
}  // namespace

TEST(Routines, GameTimeWaitsAndCallsFreezeAtTimeScaleZeroWhileRealTimeWaitsRun) {
    Harness h;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    int game = 0, real = 0, invoked = 0;
    Time::SetTimeScale(0);
    host->StartRoutine(WaitGame(1, &game));
    host->StartRoutine(WaitReal(1, &real));
    host->Invoke("later", 1, [&] { ++invoked; });
    // Two real seconds pass both one-second deadlines, so only the frozen game clock can keep the
    // game wait and the Invoke from finishing.
    h.StepSeconds(2);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(invoked, 0);
    EXPECT_FLOAT_EQ(Time::time(), 0);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2, 1e-6);
    Time::SetTimeScale(1);
    // Game time starts from 0 here, so the two steps bracket the deadline: 0.9 s is short of 1 s,
    // and 1.1 s in total is past it.
    h.StepSeconds(0.9);
    EXPECT_EQ(game, 0);
    h.StepSeconds(0.2);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(invoked, 1);
}

TEST(Routines, ANextFrameWaitIsNeverOverInTheFrameItBegan) {
    Harness h;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    int frames = 0;
    bool freed = false;
    host->StartRoutine(CountFrames(&frames, &freed));
    EXPECT_EQ(frames, 1);  // ran at once up to its first wait
    h.Step(3);
    EXPECT_EQ(frames, 4);
    // A zero wait also resumes only on the next frame, and Until checks from then on.
    int zero = 0, until = 0;
    bool open = false;
    host->StartRoutine(WaitGame(0, &zero));
    // The lambda takes pointers as parameters because a coroutine copies its parameters into its
    // frame, while captures would stay in the closure, a temporary that is gone after this
    // statement.
    host->StartRoutine([](bool* o, int* done) -> Routine {
        co_await Until{[o] { return *o; }};
        ++*done;
    }(&open, &until));
    EXPECT_EQ(zero, 0);
    h.Step();
    EXPECT_EQ(zero, 1);
    // The condition was checked in this frame and was still false, so opening it now takes effect
    // in the next step.
    EXPECT_EQ(until, 0);
    open = true;
    h.Step();
    EXPECT_EQ(until, 1);
}

TEST(Routines, StoppingFromInsideARoutineEndsItAtItsNextWait) {
    Harness h;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->self = host->StartRoutine(SelfStop(host, &log));
    // The first step resumes the routine, which stops itself and logs "after stop"; the remaining
    // steps would log "never" if the stop were ignored.
    h.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after stop"}));
    EXPECT_FALSE(host->self.IsRunning());

    log.clear();
    int frames = 0;
    bool freed = false;
    RoutineHandle counter = host->StartRoutine(CountFrames(&frames, &freed));
    host->StartRoutine(StopsAll(host, &log));
    h.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"stopped all"}));
    EXPECT_TRUE(freed);
    EXPECT_FALSE(counter.IsRunning());
    // Zero shows that the routine that called StopAllRoutines was removed too, not just the
    // counter.
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST(Routines, StopByHandleAndWaitingOnAnotherRoutine) {
    Harness h;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    int frames = 0;
    bool freed = false;
    std::vector<std::string> log;
    RoutineHandle counter = host->StartRoutine(CountFrames(&frames, &freed));
    host->StartRoutine(AwaitHandle(counter, &log));
    h.Step(2);
    EXPECT_TRUE(log.empty());
    host->StopRoutine(counter);
    EXPECT_TRUE(freed);  // a waiting frame is freed at once
    // Three by now: one from the start and one for each of the two steps.
    const int at = frames;
    h.Step(2);
    EXPECT_EQ(frames, at);
    EXPECT_EQ(log, (std::vector<std::string>{"other finished"}));
}

TEST(Routines, DeactivatingOrDestroyingTheOwnerStopsThem) {
    Harness h;
    auto* a = SceneObject::Create("a");
    auto* host = a->AddComponent<Host>();
    int frames = 0;
    bool freed = false;
    host->StartRoutine(CountFrames(&frames, &freed));
    h.Step();
    // No step follows before the check, so the frame has to be freed inside SetActive itself.
    a->SetActive(false);
    EXPECT_TRUE(freed);
    a->SetActive(true);
    h.Step(2);
    EXPECT_EQ(frames, 2);  // not resumed by reactivation
    // Inactive objects cannot start routines.
    a->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(CountFrames(&frames, &freed)).IsRunning());
    a->SetActive(true);

    // A new flag is needed because the first one is already true and would prove nothing about
    // this routine.
    bool freed2 = false;
    int frames2 = 0;
    host->StartRoutine(CountFrames(&frames2, &freed2));
    host->Invoke("x", 0.1f, [] { FAIL() << "call of a destroyed component"; });
    Destroy(a);
    h.Step();
    EXPECT_TRUE(freed2);
    // Goes well past the 0.1 s delay, so the pending call would have fired and failed the test had
    // it outlived its component.
    h.StepSeconds(0.5);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST(ScheduledCalls, SeveralPendingUnderOneNameAreAllCancelledByName) {
    Harness h;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> fired;
    host->Invoke("Spawn", 0.1f, [&] { fired.push_back("spawn 0.1"); });
    host->Invoke("Spawn", 0.3f, [&] { fired.push_back("spawn 0.3"); });
    host->InvokeRepeating("Spawn", 0.05f, 0.1f, [&] { fired.push_back("spawn repeat"); });
    host->Invoke("Hide", 0.3f, [&] { fired.push_back("hide"); });
    EXPECT_TRUE(host->IsInvoking("Spawn"));
    // By 0.12 s the repeat due at 0.05 and the single call at 0.1 have fired, in order of due
    // time; the next repeat at 0.15 and the call at 0.3 are still pending.
    h.StepSeconds(0.12);
    EXPECT_EQ(fired, (std::vector<std::string>{"spawn repeat", "spawn 0.1"}));
    host->CancelInvoke("Spawn");
    EXPECT_FALSE(host->IsInvoking("Spawn"));
    EXPECT_TRUE(host->IsInvoking("Hide"));
    EXPECT_TRUE(host->IsInvoking());
    h.StepSeconds(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"spawn repeat", "spawn 0.1", "hide"}));
    EXPECT_FALSE(host->IsInvoking());
}

TEST(ScheduledCalls, NothingScheduledByADyingComponentEverRuns) {
    Harness h;
    lateCalls = 0;
    auto* o = SceneObject::Create("o");
    o->AddComponent<LateScheduler>();
    Destroy(o);
    h.StepSeconds(1);
    EXPECT_EQ(lateCalls, 0);
}

TEST(ScheduledCalls, RepeatingCallsRepeatUntilTheyCancelThemselvesAndMayScheduleMore) {
    Harness h;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    int ticks = 0, follow = 0;
    host->InvokeRepeating("Tick", 0, 0.1f, [&] {
        if (++ticks == 3) {
            host->CancelInvoke("Tick");
            // Must come after CancelInvoke: cancelling drops the calls pending under the name, so
            // in the other order this one would be lost as well.
            host->Invoke("Tick", 0.1f, [&] { ++follow; });  // same name, scheduled from inside
        }
    });
    // Ticks fall at about 0, 0.1 and 0.2 s and the follow-up at about 0.3 s, so one second leaves
    // room for extra ticks to show up.
    h.StepSeconds(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(follow, 1);
    EXPECT_FALSE(host->IsInvoking("Tick"));
}

TEST(Tasks, WhenAllWhenAnyAndAwaitingAResultFromAnotherThread) {
    Harness h;
    auto* host = SceneObject::Create("host")->AddComponent<Host>();
    std::vector<TaskSource<int>> src(3);
    std::vector<Task<int>> tasks;
    for (auto& s : src) tasks.push_back(s.task());
    Task<Unit> all = WhenAll(tasks);
    Task<size_t> any = WhenAny(tasks);
    int got = -1;
    host->StartRoutine(AwaitTask(tasks[2], &got));

    src[1].SetResult(10);
    EXPECT_FALSE(src[1].SetResult(11));  // first result wins
    h.Step();
    ASSERT_TRUE(any.IsCompleted());
    // The result is the index of the task that finished first, not its value: src[1] was set to
    // 10, yet this reads 1.
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_FALSE(all.IsCompleted());

    std::thread::id continuationThread;
    tasks[2].Then([&](const int&) { continuationThread = std::this_thread::get_id(); });
    // Sets the result off the main thread; joining before src[0] is set keeps the order of
    // completion fixed.
    std::thread worker([&] { src[2].SetResult(7); });
    worker.join();
    src[0].SetResult(1);
    h.Step(3);
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_EQ(got, 7);
    // The result came from the worker, but the continuation ran on the thread that steps the
    // frames.
    EXPECT_EQ(continuationThread, std::this_thread::get_id());
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompleted());
}
