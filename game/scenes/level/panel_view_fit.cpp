/*
 * Places its object by the screen's aspect at start and again on each update, so a resize or
 * rotation takes effect while running.
 */
#include "game/scenes/level/panel_view_fit.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/transform.h"

namespace game {

glm::vec3 PanelViewFit::PositionFor(float aspect) const {
    constexpr float kWide = 16.0f / 9.0f, kNarrow = 9.0f / 16.0f;
    // A square screen gives (1.778 - 1) / (1.778 - 0.5625) = 0.64 of the offset; the clamp holds
    // wider and narrower screens at the two end positions.
    const float t = std::clamp((kWide - aspect) / (kWide - kNarrow), 0.0f, 1.0f);
    return wide + narrowOffset * t;
}

void PanelViewFit::Apply() {
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    transform()->SetPosition(PositionFor(aspect));
}

}  // namespace game
