#pragma once
// What happens when the player presses the close cross of the bottom banner.
#include "engine/core/component.h"

namespace game {

class AbstractBottomCrossHandler : public engine::Component {
public:
    virtual void CrossButtonClicked() = 0;
};

}  // namespace game
