#pragma once
// Shows one set of objects while a video is available and another while none is.
//   view->readyObject = {videoButton};  view->notReadyObject = {unavailableLabel};
//   view->SetIsEditorReady(false);
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class RewardReadyView : public engine::Component {
public:
    bool isEditorReady = true;
    engine::Event<> onChangeStatus;
    std::vector<engine::Ref<engine::SceneObject>> readyObject;
    std::vector<engine::Ref<engine::SceneObject>> notReadyObject;

    bool IsEditorReady() const { return isEditorReady; }
    // A change stores the value and raises onChangeStatus; the same value does nothing.
    void SetIsEditorReady(bool ready);
    bool IsReady() const { return isEditorReady; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    engine::SubscriptionId refreshSub_ = 0;
};

}  // namespace game
