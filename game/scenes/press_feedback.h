#pragma once
// Makes a widget answer the pointer: it grows a little under the pointer and sinks while
// pressed, on real time so it works in a paused game too.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Selectable;
}

namespace game::ui {

class PressFeedback : public engine::Component {
public:
    float hoverScale = 1.05f;
    float pressScale = 0.93f;
    float speed = 18;  // per second

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Selectable> target_;
    float scale_ = 1;
};

}  // namespace game::ui
