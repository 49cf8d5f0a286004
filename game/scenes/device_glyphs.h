#pragma once
// The controls a hint names, in the look of the device the player used last: the gesture
// picture (a hand) for touch and the mouse, key caps for the keyboard, button glyphs for a game
// controller. Switches as soon as another device is used.
//   MakeDeviceGlyphs(hint, {380, 0}, {"Space"}, {"A"}, handIcon);
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game::ui {

class DeviceGlyphs : public engine::Component {
public:
    engine::Ref<engine::SceneObject> touch, keyboard, gamepad;

    // Shows the row of the device used last.
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
    void OnUpdate() override { Refresh(); }
};

// Key caps ("Space", "←") and pad glyphs ("A", "B", "▶") centred at `pos` below `parent`;
// `touch` (may be null) is what shows for touch and the mouse.
DeviceGlyphs* MakeDeviceGlyphs(engine::Transform* parent, glm::vec2 pos, const std::vector<std::string>& keys,
                               const std::vector<std::string>& pad, engine::SceneObject* touch);

}  // namespace game::ui
