#include "game/scenes/level/monitor_mirror.h"

#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"

namespace game {

void MonitorMirror::OnUpdate() {
    auto* image = GetComponent<engine::Image>();
    auto* screen = GetComponent<engine::MeshRenderer>();
    if (!image || !screen) return;
    engine::TexturePtr picture = image->sprite ? image->sprite->texture : nullptr;
    if (screen->material()->texture != picture) screen->material()->texture = picture;
}

}  // namespace game
