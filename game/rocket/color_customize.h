#pragma once
// Recolours a special rocket: every listed renderer takes the same material.
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "game/rocket/abstract_customize.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ColorCustomize : public AbstractCustomize {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;

    // Every renderer of the list, in order, takes `material` itself (shared, not copied).
    void SetMaterial(const engine::MaterialPtr& material);
};

}  // namespace game
