#pragma once
// A button that asks the start-up loader for a scene; only its first click loads.
//   auto* b = obj->AddComponent<ButtonLoadView>();   // next to a Button
//   b->NextSceneId = SceneNameInfo("Menu");
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/flow/scene_name_info.h"

namespace engine {
class Button;
}

namespace game {

class ButtonLoadView : public engine::Component {
public:
    SceneNameInfo NextSceneId;
    engine::Ref<engine::Button> button;
    bool isLocked = false;

    virtual void OnButtonLevelClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId clickSub_ = 0;
};

}  // namespace game
