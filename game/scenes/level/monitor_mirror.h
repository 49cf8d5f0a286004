#pragma once
// Shows the symbol display's picture on the desk's 3D screen: the controller writes the sprite of
// the Image on this object; the MeshRenderer beside it draws that picture.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class MeshRenderer;
}  // namespace engine

namespace game {

class MonitorMirror : public engine::Component {
protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Image> image_;
    engine::Ref<engine::MeshRenderer> screen_;
};

}  // namespace game
