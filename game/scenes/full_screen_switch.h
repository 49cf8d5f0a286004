#pragma once
// The settings' full-screen switch: shows its on or off button as the screen stands, so F11
// shows there too.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game::ui {

class FullScreenSwitch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> on, off;

protected:
    void OnUpdate() override;
};

}  // namespace game::ui
