#pragma once
// Places a UI rectangle one way on a wide screen and another on a tall one, and follows the
// window when it is turned or resized. A table layout on the same object may change its
// column count with the orientation too.
//   auto* r = panel->AddComponent<ResponsiveLayout>();
//   r->landscape = {.anchor = {0, 0.5f}, .pos = {170, 0}};
//   r->portrait = {.anchor = {0.5f, 1}, .pos = {0, -210}};
#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace game::ui {

struct RectPlacement {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pos{0, 0};
    glm::vec2 size{0, 0};   // zero: keep the size
    int tableColumns = -1;  // < 0: leave the table alone
};

class ResponsiveLayout : public engine::Component {
public:
    RectPlacement landscape;
    RectPlacement portrait;

    static bool IsPortrait();
    void Apply(bool portraitScreen);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    int applied_ = -1;  // 0 landscape, 1 portrait
};

}  // namespace game::ui
