#pragma once
// Base of the loading views: while enabled it receives the progress of either scene loader.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class BaseViewLoad : public engine::Component {
protected:
    virtual void OnUpdateProgressValue(float value) = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SubscriptionId progressSub_ = 0;
};

}  // namespace game
