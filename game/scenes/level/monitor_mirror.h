#pragma once
// Shows the symbol display's picture on the desk's 3D screen: the controller writes the sprite of
// the Image on this object; the MeshRenderer beside it draws that picture.
#include "engine/core/component.h"

namespace game {

class MonitorMirror : public engine::Component {
protected:
    void OnUpdate() override;
};

}  // namespace game
