#include "game/scenes/responsive_pose.h"

#include "engine/core/transform.h"
#include "game/scenes/responsive_layout.h"

namespace game::scenes {

void ResponsivePose::OnUpdate() {
    const int now = ui::ResponsiveLayout::IsPortrait() ? 1 : 0;
    if (now == applied_) return;
    applied_ = now;
    transform()->SetLocalPosition(now ? portraitPosition : landscapePosition);
}

}  // namespace game::scenes
