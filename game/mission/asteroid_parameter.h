#pragma once
// One spawn point of SpawnAsteroids.
#include <glm/glm.hpp>

namespace game {

struct AsteroidParameter {
    glm::vec3 SpawnPos{0};
    float Koef = 1;
};

}  // namespace game
