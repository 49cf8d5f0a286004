#pragma once
// Shows one of two icons for a volume slider on the same object: _enableIcon while the value is
// above 0, _disableIcon at 0 (or below).
//   auto* v = sliderObj->AddComponent<VolumeSliderIconView>();
//   v->_enableIcon = speakerOn; v->_disableIcon = speakerOff;
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"

namespace game {

class VolumeSliderIconView : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _enableIcon;
    engine::Ref<engine::SceneObject> _disableIcon;
    engine::Ref<engine::Slider> _slider;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Refresh(float value);
    engine::SubscriptionId sub_ = 0;
};

}  // namespace game
