#pragma once
// Mirrors its toggle into a bool parameter of its animator while enabled.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Toggle;
}

namespace game {

class Animator;

class ToggleAnimation : public engine::Component {
public:
    std::string animationBoolKey = "IsOn";
    engine::Ref<Animator> animator;
    engine::Ref<engine::Toggle> toggle;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SubscriptionId toggleSub_ = 0;
};

}  // namespace game
