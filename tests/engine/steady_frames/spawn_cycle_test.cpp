// Play that spawns and destroys objects, schedules calls, starts routines and subscribes to
// events must, once warmed up, run frames that allocate nothing: this executable counts every
// operator new.
#include <gtest/gtest.h>

#include <string>

#include "bench/counting_new.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
Event<>& Pulse() {
    static Event<> e;
    return e;
}

// A spawned part: it moves every frame, listens to an event while enabled, and leaves by itself
// after a short routine.
class Drifter : public Component {
public:
    int pulses = 0;

protected:
    void OnEnable() override {
        sub_ = Pulse().Subscribe([this] { ++pulses; });
    }
    void OnDisable() override { Pulse().Unsubscribe(sub_); }
    void OnStart() override { StartRoutine(Leave()); }
    void OnUpdate() override { transform()->Translate({0, 0, -0.1f}); }

private:
    Routine Leave() {
        co_await Seconds{0.25f};
        co_await NextFrame{};
        Destroy(gameObject());
    }
    SubscriptionId sub_ = 0;
};

SceneObject* MakeDebris() {
    auto* root = SceneObject::Create("Debris");  // names up to 15 bytes are held in place
    root->AddComponent<Drifter>();
    for (int i = 0; i < 5; ++i) {
        auto* part = SceneObject::Create("Part", root->transform());
        part->AddComponent<Drifter>();
    }
    return root;
}

// Spawns a piece every few frames from a repeating scheduled call, cancels and restarts a
// second call by name as it goes, and completes a task whose continuation is posted.
class Spawner : public Component {
public:
    int spawned = 0;
    int continued = 0;

protected:
    void OnStart() override {
        InvokeRepeating("SpawnDebrisPieceByName", 0, 0.05f, [this] {
            BuildScope build;
            Resources::Instantiate("Test/Debris");
            ++spawned;
            CancelInvoke("PulseTheFieldAgainNow");
            Invoke("PulseTheFieldAgainNow", 0.02f, [] { Pulse().Raise(); });
            TaskSource<int> done;
            done.task().Then([this](const int& v) { continued += v; });
            done.SetResult(1);
        });
    }
};
}  // namespace

TEST(SteadyFrames, SpawningAndDestroyingAllocateNothingOnceWarm) {
    Harness h;
    Resources::RegisterTemplate("Test/Debris", MakeDebris);
    auto* spawner = SceneObject::Create("Spawner")->AddComponent<Spawner>();
    h.StepSeconds(2);  // every kind of object has come and gone a few times
    ASSERT_GT(spawner->spawned, 20);

    const int before = spawner->spawned;
    const long long start = allocations.load();
    h.StepSeconds(2);
    EXPECT_EQ(allocations.load() - start, 0);
    EXPECT_GT(spawner->spawned - before, 20);             // the frames counted did spawn
    EXPECT_GE(spawner->continued, spawner->spawned - 1);  // and ran their tasks' continuations
    EXPECT_LT(World::ComponentCount(), 100u);             // and destroy: the field stays small
}
