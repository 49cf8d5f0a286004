#pragma once
// Widens its camera's view on a tall screen so a scene framed for landscape still shows its
// subject between the panels. It only writes the field of view when the orientation changes,
// so stage logic that sets its own view later keeps it.
#include "engine/core/component.h"

namespace game::scenes {

class AspectCameraFit : public engine::Component {
public:
    float landscapeFov = 44;
    float portraitFov = 70;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    int applied_ = -1;
};

}  // namespace game::scenes
