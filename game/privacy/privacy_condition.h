#pragma once
// Start-up condition: the privacy service has loaded (its first answer or failure is handled).
// Optional, so a slow privacy server delays the start by at most the time-out. A run in which no
// privacy service was started (no start-up hook) has nothing to wait for.
#include "game/flow/abstract_condition.h"

namespace game::GDPRWrapper {

class PrivacyCondition : public AbstractCondition {
public:
    PrivacyCondition() { timeOutCondition = 12; }  // the request's own 10 s, and a little
    bool IsInited() override;
};

}  // namespace game::GDPRWrapper
