#pragma once
// Tints its own image by its toggle: activeColor while on, disableColor while off.
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

namespace game {

class ToggleChangeColor : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    glm::vec4 activeColor{97 / 255.0f, 0, 154 / 255.0f, 96 / 255.0f};
    glm::vec4 disableColor{31 / 255.0f, 20 / 255.0f, 68 / 255.0f, 96 / 255.0f};
    engine::Ref<engine::Image> image;

    void ChangeColor(bool value);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId toggleSub_ = 0;
};

}  // namespace game
