#pragma once
// Hides another object while it is enabled, and shows it again when disabled.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class ObjectHider : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hiddenObject;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
