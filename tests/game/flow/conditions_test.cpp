// The start-up conditions: the minimum wait, mandatory conditions without limit, the largest
// optional time-out for all optional ones, zero time-outs, self-reported readiness and failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/core.h"
#include "game/flow/abstract_condition.h"
#include "game/flow/conditions_before_load.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;

namespace {

// A condition whose answer a test supplies as a function. Left alone it is never ready, and it
// counts how often it is asked.
struct Scripted : AbstractCondition {
    std::function<bool()> ready = [] { return false; };
    int checks = 0;
    bool IsInited() override {
        // Counted before `ready` runs, so a check that throws is counted too.
        ++checks;
        return ready();
    }
};

std::shared_ptr<Scripted> Condition(bool mandatory, float timeout = 0, std::function<bool()> ready = {}) {
    auto c = std::make_shared<Scripted>();
    c->isMandatory = mandatory;
    c->timeOutCondition = timeout;
    // An empty function must not replace the never-ready default, since calling it would throw
    // `std::bad_function_call`.
    if (ready) c->ready = std::move(ready);
    return c;
}

class Conditions : public ::testing::Test {
protected:
    // Only builds and fills the component; the test starts the wait itself through
    // `ConditionsInitAwaitor`.
    ConditionsBeforeLoad* Make(std::vector<std::shared_ptr<Scripted>> list, float mainTimeOut = 3) {
        auto* c = SceneObject::Create("Conditions")->AddComponent<ConditionsBeforeLoad>();
        for (auto& s : list) c->conditions.push_back(s);
        c->mainTimeOut = mainTimeOut;
        return c;
    }
    // Real seconds until the task completes (each hand-over between tasks takes a frame).
    double Wait(const Task<bool>& t, int maxFrames = 1500) {
        const double t0 = Time::realtimeSinceStartup();
        EXPECT_TRUE(h.StepUntil([&] { return t.IsCompleted(); }, maxFrames));
        return Time::realtimeSinceStartup() - t0;
    }
    testing_support::Harness h;
};

TEST_F(Conditions, WithNoConditionsTheWaitIsTheMinimumTime) {
    // Checks the component's own default, because `Make` overwrites it with its parameter, which
    // happens to be 3 as well.
    EXPECT_FLOAT_EQ(SceneObject::Create("c")->AddComponent<ConditionsBeforeLoad>()->mainTimeOut, 3);
    auto t = Make({})->ConditionsInitAwaitor();
    EXPECT_NEAR(Wait(t), 3.0, 0.1);
    EXPECT_TRUE(t.Result());
}

TEST_F(Conditions, AMandatoryConditionIsAwaitedPastTheMinimumWithoutLimit) {
    // 5.0 is a reading of the clock while `Wait` returns elapsed time; they agree because the
    // clock is near zero when the test starts.
    auto late = Condition(true, 0, [] { return Time::realtimeSinceStartup() >= 5.0; });
    auto t = Make({late})->ConditionsInitAwaitor();
    EXPECT_NEAR(Wait(t), 5.0, 0.1);

    // The time-out of 0 is no limit for a mandatory condition: 30 s pass with a minimum of 1 s and
    // the wait is still open.
    auto never = Condition(true);
    auto blocked = Make({never}, 1)->ConditionsInitAwaitor();
    h.StepSeconds(30);
    EXPECT_FALSE(blocked.IsCompleted());
    EXPECT_FALSE(never->hadCallbackOccurs);
}

TEST_F(Conditions, TheLargestOptionalTimeOutEndsEveryOptionalWaitAndCancelsThem) {
    // Neither ever becomes ready. The shared limit is the larger of 2 and 6, so `a` does not end
    // the wait at 2 s, and at 6 s both are marked through `hadCallbackOccurs`.
    auto a = Condition(false, 2);
    auto b = Condition(false, 6);
    auto t = Make({a, b}, 1)->ConditionsInitAwaitor();
    EXPECT_NEAR(Wait(t), 6.0, 0.1);
    EXPECT_TRUE(a->hadCallbackOccurs);
    EXPECT_TRUE(b->hadCallbackOccurs);
}

TEST_F(Conditions, OptionalConditionsWithZeroTimeOutsAreNotWaitedForAndKeepChecking) {
    auto a = Condition(false, 0);
    auto b = Condition(false, 0);
    // The minimum and the largest time-out are both 0, so the task has to complete within the few
    // frames allowed below. The conditions are not cancelled, which is why their checks go on.
    auto t = Make({a, b}, 0)->ConditionsInitAwaitor();
    Wait(t, 5);
    EXPECT_FALSE(a->hadCallbackOccurs);
    const int checks = a->checks;
    h.Step(3);
    EXPECT_GT(a->checks, checks);  // still asked once per frame in the background
}

TEST_F(Conditions, ReadyOptionalConditionsEndTheWaitBeforeTheirTimeOut) {
    auto soon = Condition(false, 10, [] { return Time::realtimeSinceStartup() >= 2.0; });
    auto ready = Condition(false, 10, [] { return true; });  // ready when sampled: not awaited at all
    // The minimum of 1 s is over before `soon` turns ready at 2 s, and its limit of 10 s is never
    // reached, so the wait ends at 2 s without a cancel.
    auto t = Make({soon, ready}, 1)->ConditionsInitAwaitor();
    EXPECT_NEAR(Wait(t), 2.0, 0.1);
    EXPECT_FALSE(soon->hadCallbackOccurs);
    const int checks = ready->checks;
    h.Step(3);
    EXPECT_EQ(ready->checks, checks);  // sampled when the waits formed, never polled
}

TEST_F(Conditions, AConditionThatReportsItselfEndsItsWaitAtTheNextCheck) {
    auto c = Condition(true);
    int raised = 0;
    c->OnInitCondition.Subscribe([&] { ++raised; });
    // Awaits the condition directly. `IsInited` stays false throughout, so only the self-report
    // below can end this wait.
    auto wait = c->InitConditionAwaitor();
    h.Step(3);
    EXPECT_FALSE(wait.IsCompleted());
    c->InvokeOnInitCondition();
    EXPECT_EQ(raised, 1);
    // The event is raised at once, but the waiting task needs frames to notice it.
    h.Step(2);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(wait.Result());
}

TEST_F(Conditions, AFailingCheckCompletesItsWaitAsFailedAfterTheMinimum) {
    // The exception must not escape from the wait: a failed mandatory condition turns the result
    // false, and the minimum of 2 s still applies.
    auto broken = Condition(true, 0, []() -> bool { throw std::runtime_error("down"); });
    auto t = Make({broken}, 2)->ConditionsInitAwaitor();
    EXPECT_NEAR(Wait(t), 2.0, 0.1);
    EXPECT_FALSE(t.Result());

    auto optionalBroken = Condition(false, 5, []() -> bool { throw std::runtime_error("down"); });
    auto t2 = Make({optionalBroken}, 0)->ConditionsInitAwaitor();
    // Ten frames are far less than the 5 s time-out, so the failure itself ends the wait.
    Wait(t2, 10);  // a failed optional wait still counts as done
    EXPECT_TRUE(t2.Result());
}

}  // namespace
