#pragma once
// The start-up conditions of the start-up loading scene. The load may proceed once every
// mandatory condition is ready, at least mainTimeOut real seconds have passed, and either every
// optional condition is ready or the largest optional time-out has run out (then the optional
// ones are cancelled). Readiness is sampled when the waits are formed.
//   auto* c = obj->AddComponent<ConditionsBeforeLoad>();
//   c->conditions.push_back(std::make_shared<LocalizationCondition>());
//   co_await c->ConditionsInitAwaitor();      // false when a mandatory check failed
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "game/flow/abstract_condition.h"

namespace game {

class ConditionsBeforeLoad : public engine::Component {
public:
    std::vector<std::shared_ptr<AbstractCondition>> conditions;
    float mainTimeOut = 3;

    virtual engine::Task<bool> ConditionsInitAwaitor();

protected:
    engine::Task<bool> MandatoryInitConditions();
    engine::Task<bool> OptioanlConditionsAwaitor();
    engine::Task<bool> TimeoutConditions();
    // Conditions of one kind that are not ready at this moment.
    std::vector<std::shared_ptr<AbstractCondition>> Pending(bool mandatory) const;
};

}  // namespace game
