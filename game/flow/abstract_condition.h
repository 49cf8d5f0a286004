#pragma once
// One start-up condition: a service that must (mandatory) or should (optional, up to a
// time-out) be ready before the first real scene is shown. Conditions are shared data, not
// scene objects:
//   class ConsentCondition : public AbstractCondition { bool IsInited() override { ... } };
//   auto c = std::make_shared<ConsentCondition>();  c->isMandatory = true;
// A condition may also report readiness itself with InvokeOnInitCondition().
#include <memory>

#include "engine/core/event.h"
#include "engine/core/task.h"

namespace game {

class AbstractCondition : public std::enable_shared_from_this<AbstractCondition> {
public:
    virtual ~AbstractCondition() = default;

    bool isMandatory = false;
    // Seconds an optional condition may be waited for.
    float timeOutCondition = 0;
    engine::Event<> OnInitCondition;
    // Readiness was reported or the wait was cancelled; never cleared.
    bool hadCallbackOccurs = false;

    bool IsManadatory() const { return isMandatory; }
    float TimeOutCondition() const { return timeOutCondition; }

    // Whether the service behind the condition is ready.
    virtual bool IsInited() = 0;
    // Completes once IsInited() or hadCallbackOccurs holds (checked now, then once per frame);
    // false when the check threw. The condition must be owned by a shared_ptr.
    engine::Task<bool> InitConditionAwaitor();
    void InvokeOnInitCondition();
    // Ends the condition's wait.
    void CancelTask() { hadCallbackOccurs = true; }
};

}  // namespace game
