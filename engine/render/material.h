#pragma once
// Surface look of a mesh, shared by every renderer that holds the same pointer.
//   auto red = Material::Create("Red", {1, 0, 0, 1});
//   renderer->SetSharedMaterial(red);          // changes to `red` show on all its renderers
//   renderer->material()->color.a = 0.5f;      // this renderer only (a private copy)
// A material whose colour alpha is below 1 is drawn as transparent even without the flag,
// so alpha fades work on any material.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

struct Material;
using MaterialPtr = std::shared_ptr<Material>;

struct Material {
    std::string name;
    glm::vec4 color{1};        // RGB times the texture; A is opacity
    glm::vec3 emission{0};     // added after lighting, unaffected by lights and fog
    bool transparent = false;  // blended, drawn after opaque geometry, back to front
    bool unlit = false;        // colour as is, no lighting
    TexturePtr texture;        // optional, modulates colour through the mesh uvs

    static MaterialPtr Create(std::string name = "Material", glm::vec4 color = glm::vec4(1));
    // A separate material with the same values (the texture stays shared).
    MaterialPtr Clone() const;
    // Drawn in the transparent pass: flagged, or colour alpha below 1.
    bool IsTransparent() const { return transparent || color.a < 1.0f; }
};

}  // namespace engine
