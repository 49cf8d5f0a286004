/*
 * Copies the texture of an Image's sprite to the mesh material beside it, comparing on each update
 * so a changed sprite carries over.
 */
#include "game/scenes/level/monitor_mirror.h"

#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"

namespace game {

void MonitorMirror::OnStart() {
    image_ = GetComponent<engine::Image>();
    screen_ = GetComponent<engine::MeshRenderer>();
}

void MonitorMirror::OnUpdate() {
    engine::Image* image = image_.Get();
    engine::MeshRenderer* screen = screen_.Get();
    if (!image || !screen) return;
    // Without a sprite the picture is null, and that is copied too, so the old texture doesn't
    // linger.
    engine::TexturePtr picture = image->sprite ? image->sprite->texture : nullptr;
    if (screen->material()->texture != picture) screen->material()->texture = picture;
}

}  // namespace game
