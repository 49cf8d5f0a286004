#pragma once
// Shows and hides its overlay object when the block managers say so.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class BlockView : public engine::Component {
public:
    engine::Ref<engine::SceneObject> view;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SubscriptionId sub_ = 0;
};

}  // namespace game
