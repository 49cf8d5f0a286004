#pragma once
// Start-up condition: the localized texts can be shown (the service has initialised).
#include "game/flow/abstract_condition.h"

namespace game {

class LocalizationCondition : public AbstractCondition {
public:
    LocalizationCondition() { isMandatory = true; }
    bool IsInited() override;
};

}  // namespace game
