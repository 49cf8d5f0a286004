#pragma once
// Triangle mesh data shared by the content builders and the renderer. Counter-clockwise front
// faces, per-vertex normals; uvs and colours may be empty.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;  // three per triangle
    // Bumped on every change so the renderer re-uploads.
    uint32_t version = 1;

    size_t triangleCount() const { return indices.size() / 3; }
    void RecalculateNormals();
    // Axis-aligned bounds of the positions (both zero when empty).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
