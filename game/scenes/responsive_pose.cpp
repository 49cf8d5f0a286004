/*
 * Repositions an object when the orientation changes; enabling resets applied_ to -1, which
 * matches neither orientation, so the pose is applied at once.
 */
#include "game/scenes/responsive_pose.h"

#include "engine/core/transform.h"
#include "game/scenes/responsive_layout.h"

namespace game::scenes {

void ResponsivePose::OnUpdate() {
    const int now = ui::ResponsiveLayout::IsPortrait() ? 1 : 0;
    if (now == applied_) return;
    applied_ = now;
    engine::Transform* t = transform();
    // Moved before LookAt, because the direction to the target depends on it.
    t->SetLocalPosition(now ? portraitPosition : landscapePosition);
    const std::optional<glm::vec3>& look = now ? portraitLookAt : landscapeLookAt;
    if (look) t->LookAt(t->parent() ? t->parent()->TransformPoint(*look) : *look);
}

}  // namespace game::scenes
