/*
 * Hands one shared material to the listed renderers in order, skipping empty references.
 */
#include "game/rocket/color_customize.h"

#include "engine/render/mesh_renderer.h"

namespace game {

void ColorCustomize::SetMaterial(const engine::MaterialPtr& material) {
    for (auto& r : meshRenderers)
        if (r) r->SetSharedMaterial(material);
}

}  // namespace game
