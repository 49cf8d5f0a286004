#pragma once
// A loading bar: the fill of the image on its object eases toward the highest progress
// reported so far (0.5 at first, so the bar moves at once), on real time.
#include "engine/core/ref.h"
#include "game/flow/base_view_load.h"

namespace engine {
class Image;
}

namespace game {

class ViewLoad : public BaseViewLoad {
public:
    float target() const { return _target; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnUpdateProgressValue(float value) override;

private:
    engine::Ref<engine::Image> _imageView;
    float _target = 0.5f;
    engine::SubscriptionId startedSub_ = 0;
};

}  // namespace game
