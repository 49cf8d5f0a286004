#pragma once
// Draws a mesh at its object's world pose with one material.
//   auto* r = obj->AddComponent<MeshRenderer>();
//   r->mesh = cubeMesh;                  // MeshPtr, shared freely
//   r->SetSharedMaterial(steel);         // shared: edits to steel show on every renderer using it
//   r->material()->color = {0, 1, 0, 1}; // first call clones steel into a copy for this renderer
//   r->SetMaterial(paint);               // this exact material, taken as the renderer's own
// Drawn only while the component is enabled and its object active. A renderer without a mesh
// draws nothing; one without a material draws white.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    MeshPtr mesh;

    const MaterialPtr& sharedMaterial() const { return material_; }
    // Assigns a material that may be shared; a later material() makes a private copy of it.
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own material: on first access (after a shared one was set) the shared
    // material is cloned and the copy replaces it here only. Without any material a new white
    // one is created.
    const MaterialPtr& material();
    // Assigns m as this renderer's own material: material() then returns m itself, no copy.
    void SetMaterial(MaterialPtr m);
    // Whether material() has already given this renderer its own copy.
    bool hasOwnMaterial() const { return own_; }

    bool visible() const { return isActiveAndEnabled() && !IsPendingDestroy(); }

    // Renderers that draw this frame, in creation order.
    static std::vector<MeshRenderer*> allVisible();
    static const std::vector<MeshRenderer*>& all();

private:
    static std::vector<MeshRenderer*>& Registry();
    MaterialPtr material_;
    bool own_ = false;
};

}  // namespace engine
