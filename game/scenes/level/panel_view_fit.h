#pragma once
// Keeps the desk in view on narrow screens: the point the pad camera moves to backs away from
// the desk (and rises a little) as the screen gets narrower than 16:9, so all ten keys fit.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class PanelViewFit : public engine::Component {
public:
    glm::vec3 wide{0};                // position on a 16:9 (or wider) screen
    glm::vec3 narrowOffset{0, 0, 0};  // added on a 9:16 screen, in proportion between the two

    // The position for a screen of this width / height.
    glm::vec3 PositionFor(float aspect) const;

protected:
    void OnStart() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace game
