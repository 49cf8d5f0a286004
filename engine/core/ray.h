#pragma once
#include <glm/vec3.hpp>

namespace engine {

// A half-line from origin along direction (normalised by whoever builds it).
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, -1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
