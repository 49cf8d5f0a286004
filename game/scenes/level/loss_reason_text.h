#pragma once
// The loss panel's line that says what ended the mission: when the panel opens it shows the
// translation of the level controller's loss reason (nothing when no reason was noted), and
// follows a change of language like any localized label.
#include "engine/core/component.h"

namespace game {

class LossReasonText : public engine::Component {
protected:
    void OnEnable() override;
};

}  // namespace game
