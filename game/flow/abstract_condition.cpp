/*
 * Waits for a condition by polling it, with a captured shared_ptr that keeps the condition alive
 * for as long as the poll runs.
 */
#include "game/flow/abstract_condition.h"

#include "game/flow/frame_tasks.h"

namespace game {

engine::Task<bool> AbstractCondition::InitConditionAwaitor() {
    std::shared_ptr<AbstractCondition> self = shared_from_this();
    return FrameTasks::PollUntil([self] { return self->hadCallbackOccurs || self->IsInited(); });
}

void AbstractCondition::InvokeOnInitCondition() {
    hadCallbackOccurs = true;
    OnInitCondition.Raise();
}

}  // namespace game
