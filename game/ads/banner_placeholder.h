#pragma once
// Editor builds only: a labelled strip at the bottom of the screen that follows the banner
// visibility the screens ask for, since no banner SDK exists on desktop.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class BannerPlaceholder : public engine::Component {
public:
    engine::Ref<engine::SceneObject> strip;

protected:
    void OnUpdate() override;
};

}  // namespace game
