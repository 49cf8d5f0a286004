/*
 * Derives smooth vertex normals and an axis-aligned box from a mesh's positions and indices.
 */
#include "engine/render/mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product is as long as twice the triangle's area, so adding it unnormalised
        // lets larger faces weigh more in a shared vertex.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float l = glm::length(n);
        // A vertex with no triangles, or only degenerate ones, sums to zero; it points up instead
        // of dividing into NaN.
        n = l > 1e-12f ? n / l : glm::vec3(0, 1, 0);
    }
    ++version;
}

glm::vec3 Mesh::BoundsMin() const {
    if (positions.empty()) return glm::vec3(0);
    glm::vec3 m = positions[0];
    for (auto& p : positions) m = glm::min(m, p);
    return m;
}

glm::vec3 Mesh::BoundsMax() const {
    if (positions.empty()) return glm::vec3(0);
    glm::vec3 m = positions[0];
    for (auto& p : positions) m = glm::max(m, p);
    return m;
}

}  // namespace engine
