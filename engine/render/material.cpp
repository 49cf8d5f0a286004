/*
 * Makes materials on the heap, either from a name and colour or as a renamed copy whose later
 * edits leave the source alone.
 */
#include "engine/render/material.h"

namespace engine {

MaterialPtr Material::Create(std::string name, glm::vec4 color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

MaterialPtr Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

}  // namespace engine
