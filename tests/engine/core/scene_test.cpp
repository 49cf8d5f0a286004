/*
 * Checks scene switching, background loading and activation by registering small scenes in a build
 * list and stepping the Harness. Recorder components append their lifecycle events to a shared
 * journal, which shows the order in which the old scene goes and the new one is built. For
 * background loads, a Gate holds the preparation at chosen points so that progress can be read
 * while the worker stands still. A requested load takes effect during a later step, so the tests
 * compare the state before and after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
// Shared by every Recorder, so a test clears it just before the part whose events it wants to
// compare.
std::vector<std::string> journal;

class Recorder : public Component {
protected:
    void OnCreate() override { journal.push_back(name() + ":create"); }
    void OnStart() override { journal.push_back(name() + ":start"); }
    void OnDestroy() override { journal.push_back(name() + ":destroy"); }
};

// Lets the test release a background preparation one step at a time.
struct Gate {
    std::mutex mu;
    std::condition_variable cv;
    // Only grows, so an Open that comes before the matching Wait is not lost: Wait(2) returns at
    // once if Open has already been called twice.
    int opened = 0;
    void Open() {
        std::lock_guard lock(mu);
        ++opened;
        cv.notify_all();
    }
    void Wait(int step) {
        std::unique_lock lock(mu);
        // The predicate is checked under the lock, so a spurious wake-up or a notification for an
        // earlier step just goes back to waiting.
        cv.wait(lock, [&] { return opened >= step; });
    }
};

// Real-time bound for waiting on the worker thread; never reached unless something hangs.
template <class Pred> bool WaitFor(Pred pred) {
    // The steady clock is used so that a change of the system time can neither shorten nor stretch
    // the limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

void BuildWithRecorder(const char* objectName) { SceneObject::Create(objectName)->AddComponent<Recorder>(); }
}  // namespace

TEST(Scenes, SwitchingDestroysTheOldSceneButNotSurvivors) {
    Harness h;
    journal.clear();
    SceneManager::SetBuildList({
        {.name = "first",
         .build =
             [](Scene&) {
                 BuildWithRecorder("local");
                 auto* keeper = SceneObject::Create("keeper");
                 keeper->AddComponent<Recorder>();
                 SceneObject::Create("keeperChild", keeper->transform())->AddComponent<Recorder>();
                 // Only the parent is marked; the child is expected to survive because it hangs
                 // below it.
                 DontDestroyOnLoad(keeper);
             }},
        {.name = "second", .aliases = {"Second"}, .build = [](Scene&) { BuildWithRecorder("fresh"); }},
    });
    std::vector<std::string> loaded;
    const SubscriptionId sub =
        SceneManager::sceneLoaded().Subscribe([&](Scene* s) { loaded.push_back(s->name()); });

    SceneManager::LoadScene("first");
    h.Step();
    // Held as Ref rather than raw pointers, so that after the switch they can be tested for
    // emptiness without touching a destroyed object.
    Ref<SceneObject> local = SceneObject::Find("local");
    Ref<SceneObject> keeper = SceneObject::Find("keeper");
    Ref<SceneObject> keeperChild = SceneObject::Find("keeperChild");
    ASSERT_TRUE(local && keeper && keeperChild);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "first");

    SceneManager::LoadScene("Second");  // by alias; takes effect at the start of the next frame
    EXPECT_TRUE(local);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "first");
    // Drops the events of the first scene, so the journal then holds the switch alone.
    journal.clear();
    h.Step();
    EXPECT_FALSE(local);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(keeperChild);
    EXPECT_EQ(keeperChild->transform()->parent(), keeper->transform());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_TRUE(SceneObject::Find("fresh"));
    // The old object is destroyed before the new scene is built, and neither the keeper nor its
    // child leaves a line.
    EXPECT_EQ(journal, (std::vector<std::string>{"local:destroy", "fresh:create", "fresh:start"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"first", "second"}));

    // Unknown targets are refused and leave the scene alone.
    EXPECT_FALSE(SceneManager::CanLoad("third"));
    // The list has indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_FALSE(SceneManager::CanLoad(2));
    SceneManager::LoadScene("third");
    SceneManager::LoadScene(7);
    EXPECT_EQ(SceneManager::LoadSceneAsync("third"), nullptr);
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
    EXPECT_TRUE(SceneObject::Find("fresh"));
    // The handler refers to the local vector, so it is removed before that goes out of scope.
    SceneManager::sceneLoaded().Unsubscribe(sub);
}

TEST(Scenes, BackgroundLoadReportsProgressAndHoldsActivationUntilAllowed) {
    Harness h;
    SceneManager::SetPrepareOnMainThread(false);  // the preparation runs on a worker here
    journal.clear();
    Gate gate;
    std::thread::id buildThread;
    // Whatever happens, the worker is released and joined before the gate goes.
    struct Release {
        Gate& g;
        ~Release() {
            // Two openings cover both waits of the preparation, whichever one the worker is
            // blocked in.
            for (int i = 0; i < 2; ++i) g.Open();
            SceneManager::Reset();
            // The listed functions capture this test's locals by reference, so the list is emptied
            // while those still exist.
            SceneManager::SetBuildList({});
        }
    } release{gate};
    SceneManager::SetBuildList({
        {.name = "menu", .build = [](Scene&) { BuildWithRecorder("menuObject"); }},
        {.name = "level",
         .build =
             [&](Scene&) {
                 buildThread = std::this_thread::get_id();
                 BuildWithRecorder("levelObject");
             },
         .prepare =
             [&](const std::function<void(float)>& progress) {
                 // The two waits split the preparation in three: nothing reported, half reported,
                 // and complete.
                 gate.Wait(1);
                 progress(0.5f);
                 gate.Wait(2);
                 progress(1.0f);
             }},
    });
    SceneManager::LoadScene("menu");
    h.Step();

    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync("level");
    ASSERT_TRUE(op);
    // Set before the first step, so the load cannot activate before the test has looked at the
    // held state.
    op->SetAllowSceneActivation(false);
    bool completedEvent = false;
    op->completed().Subscribe([&](AsyncOperation*) { completedEvent = true; });
    bool awaited = false;
    auto* waiter = SceneObject::Create("waiter");
    // Without this the waiter would go with the menu scene, and its routine would be stopped
    // before the load completes.
    DontDestroyOnLoad(waiter);
    waiter->AddComponent<Recorder>()->StartRoutine(
        [](std::shared_ptr<AsyncOperation> o, bool* done) -> Routine {
            co_await o;
            *done = true;
        }(op, &awaited));

    h.Step(3);
    EXPECT_EQ(op->progress(), 0.0f);  // preparation is waiting on the gate
    gate.Open();
    // Preparation fills the first 0.9 of the progress, so a reported 0.5 reads as 0.5 * 0.9 = 0.45
    // and a reported 1.0 as 0.9. The value is polled without stepping, so it has to arrive
    // straight from the worker.
    ASSERT_TRUE(WaitFor([&] { return op->progress() >= 0.45f; }));
    // The worker is now blocked at the second wait, so the value cannot move on between the two
    // reads.
    EXPECT_FLOAT_EQ(op->progress(), 0.45f);
    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return op->progress() >= 0.9f; }));

    // Prepared, but held: the menu keeps running and nothing of the level exists yet.
    h.Step(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "menu");
    EXPECT_TRUE(SceneObject::Find("menuObject"));
    EXPECT_FALSE(SceneObject::Find("levelObject"));
    EXPECT_FALSE(awaited);

    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(completedEvent);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "level");
    EXPECT_FALSE(SceneObject::Find("menuObject"));
    EXPECT_TRUE(SceneObject::Find("levelObject"));
    EXPECT_EQ(buildThread, std::this_thread::get_id());  // the tree is built on the main thread
    // Gives the routine that awaits the operation one more frame in which to resume.
    h.Step();
    EXPECT_TRUE(awaited);
}

TEST(Scenes, ABackgroundLoadWithoutPreparationActivatesOnTheNextFrame) {
    Harness h;
    // Scene "a" has neither a build nor a prepare function; it takes index 0, so that "b" is
    // loaded by index 1.
    SceneManager::SetBuildList(
        {{.name = "a"}, {.name = "b", .build = [](Scene&) { BuildWithRecorder("bObject"); }}});
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Even with nothing to prepare, the call itself does not switch scenes; the next step does.
    EXPECT_FALSE(op->isDone());
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "b");
    EXPECT_EQ(SceneManager::BuildIndexOf("b"), 1);
    EXPECT_EQ(SceneManager::NameOf(0), "a");
}

// Headless runs prepare on the main thread, in the frame that starts the load, so a run's frame
// count never depends on a worker's speed; activation still waits for permission.
TEST(Scenes, PreparationOnTheMainThreadFinishesInTheStartingFrame) {
    Harness h;
    SceneManager::SetPrepareOnMainThread(true);
    std::thread::id preparedOn;
    SceneManager::SetBuildList(
        {{.name = "a"}, {.name = "b", .prepare = [&](const std::function<void(float)>& progress) {
                             preparedOn = std::this_thread::get_id();
                             // Reports only half, yet progress reads 0.9 afterwards: returning
                             // from the function completes the preparation, whatever was last
                             // reported.
                             progress(0.5f);
                         }}});
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Has to precede the step, since preparation ends within that frame and an allowed load could
    // activate at once.
    op->SetAllowSceneActivation(false);
    h.Step();
    EXPECT_EQ(preparedOn, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "b");
}
