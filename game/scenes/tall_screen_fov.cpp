/*
 * Switches a camera's field of view between two values when the screen orientation changes,
 * starting with the first frame.
 */
#include "game/scenes/tall_screen_fov.h"

#include "engine/render/camera.h"
#include "game/scenes/responsive_layout.h"

namespace game::scenes {

void AspectCameraFit::OnStart() { OnUpdate(); }

void AspectCameraFit::OnUpdate() {
    const int now = ui::ResponsiveLayout::IsPortrait() ? 1 : 0;
    // Writes only on a change, so other code may adjust the field of view in between.
    if (now == applied_) return;
    applied_ = now;
    if (auto* cam = GetComponent<engine::Camera>()) cam->fieldOfView = now ? portraitFov : landscapeFov;
}

}  // namespace game::scenes
