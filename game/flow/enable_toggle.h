#pragma once
// Switches its toggle on each time it is enabled.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Toggle;
}

namespace game {

class EnableToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;

protected:
    void OnEnable() override;
};

}  // namespace game
