/*
 * Joins the start-up waits into one task. ConditionsInitAwaitor starts a mandatory branch, an
 * optional branch and a time-out together, then completes when the mandatory branch is done and
 * either of the other two has finished. Each branch calls Pending for itself, so a condition that
 * is ready by then adds no wait. Only the mandatory branch can make the result false.
 */
#include "game/flow/conditions_before_load.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/flow/frame_tasks.h"

namespace game {

namespace {
// All of the tasks; false if any of them was false.
engine::Task<bool> AllOf(const std::vector<engine::Task<bool>>& tasks) {
    // The callbacks share the source, the count and the result because they may run after this
    // call returns. The source completes when the count reaches zero, so one false task does not
    // cut the others short.
    auto src = std::make_shared<engine::TaskSource<bool>>();
    auto left = std::make_shared<size_t>(tasks.size());
    auto ok = std::make_shared<bool>(true);
    // With no tasks no callback would ever run, so the result is set here.
    if (tasks.empty()) src->SetResult(true);
    for (auto& t : tasks)
        t.Then([src, left, ok](const bool& v) {
            *ok = *ok && v;
            if (--*left == 0) src->SetResult(*ok);
        });
    return src->task();
}

bool NearlyZero(float v) {
    // For ordinary values the relative part is far below |v|, so in effect only zero and the
    // tiniest denormals pass; a time-out of 0.001 s is still a real wait.
    const float tolerance = std::max(1e-6f * std::fabs(v), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(v) < tolerance;
}
}  // namespace

std::vector<std::shared_ptr<AbstractCondition>> ConditionsBeforeLoad::Pending(bool mandatory) const {
    std::vector<std::shared_ptr<AbstractCondition>> out;
    for (const auto& c : conditions) {
        if (!c || c->IsManadatory() != mandatory) continue;
        bool ready = false;
        try {
            ready = c->IsInited();
        } catch (...) {
            ready = false;  // its own wait reports the failure
        }
        if (!ready) out.push_back(c);
    }
    return out;
}

engine::Task<bool> ConditionsBeforeLoad::MandatoryInitConditions() {
    std::vector<engine::Task<bool>> waits;
    for (auto& c : Pending(true)) waits.push_back(c->InitConditionAwaitor());
    // This delay enforces the minimum wait even when no mandatory condition is pending.
    waits.push_back(FrameTasks::RealDelay(mainTimeOut));
    return AllOf(waits);
}

engine::Task<bool> ConditionsBeforeLoad::OptioanlConditionsAwaitor() {
    std::vector<engine::Task<bool>> waits;
    for (auto& c : Pending(false)) waits.push_back(c->InitConditionAwaitor());
    // A failed optional condition still counts as the optional branch being done.
    auto src = std::make_shared<engine::TaskSource<bool>>();
    AllOf(waits).Then([src](const bool&) { src->SetResult(true); });
    return src->task();
}

engine::Task<bool> ConditionsBeforeLoad::TimeoutConditions() {
    auto pending = Pending(false);
    if (pending.empty()) return engine::Task<bool>::FromResult(true);
    // One limit serves all pending optional conditions: time-outs of 2 and 5 s give both of them 5
    // s.
    float largest = 0;
    for (auto& c : pending) largest = std::max(largest, c->TimeOutCondition());
    // Zero: give the optional conditions one frame and leave them checking in the background.
    if (NearlyZero(largest)) return FrameTasks::NextFrame();
    auto src = std::make_shared<engine::TaskSource<bool>>();
    FrameTasks::RealDelay(largest).Then([src, pending](const bool&) {
        // Cancelling sets hadCallbackOccurs, so a condition still being polled ends its wait at
        // the next check.
        for (auto& c : pending) c->CancelTask();
        src->SetResult(true);
    });
    return src->task();
}

engine::Task<bool> ConditionsBeforeLoad::ConditionsInitAwaitor() {
    engine::Task<bool> mandatory = MandatoryInitConditions();
    engine::Task<bool> optional = OptioanlConditionsAwaitor();
    engine::Task<bool> timeout = TimeoutConditions();

    struct Join {
        engine::TaskSource<bool> src;
        bool mandatoryDone = false, mandatoryOk = true, optionalDone = false;
        void Check() {
            if (mandatoryDone && optionalDone) src.SetResult(mandatoryOk);
        }
    };
    auto join = std::make_shared<Join>();
    mandatory.Then([join](const bool& ok) {
        join->mandatoryDone = true;
        join->mandatoryOk = ok;
        join->Check();
    });
    auto either = [join](const bool&) {
        join->optionalDone = true;
        join->Check();
    };
    optional.Then(either);
    timeout.Then(either);
    return join->src.task();
}

}  // namespace game
