#pragma once
// Seedable random source shared by the game (one stream, so --seed reproduces a run).
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], both ends inclusive.
    static float Range(float min, float max);
    // Float in [0, 1).
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static uint64_t NextU64();
};

}  // namespace engine
