/*
 * Lists live renderers and tracks whether each one's material is shared or its own. The own_ flag
 * carries that state: SetSharedMaterial clears it, and material() clones or creates only until it
 * is set, so later calls return the same object.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/render/render_hooks.h"

namespace engine {

std::vector<MeshRenderer*>& MeshRenderer::Registry() {
    static auto* renderers = new std::vector<MeshRenderer*>();
    return *renderers;
}

MeshRenderer::MeshRenderer() {
    Registry().push_back(this);
    RenderHooks::Ensure();
}

MeshRenderer::~MeshRenderer() { std::erase(Registry(), this); }

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    own_ = false;
}

const MaterialPtr& MeshRenderer::material() {
    if (!material_) {
        material_ = Material::Create();
        own_ = true;
    } else if (!own_) {
        material_ = material_->Clone();
        own_ = true;
    }
    return material_;
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
    material_ = std::move(m);
    // Null does not count as an own material, so the next material() call creates a new one.
    own_ = material_ != nullptr;
}

std::vector<MeshRenderer*> MeshRenderer::allVisible() {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : Registry())
        if (r->visible()) out.push_back(r);
    return out;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }

}  // namespace engine
