#pragma once
// Small seeded random stream for content generation. Independent of engine::Random so that content
// built on a worker thread never touches the game's shared stream, and one seed always gives the
// same meshes, sprites and sounds on every platform.
#include <cstdint>

namespace game::content {

class Rng {
public:
    explicit Rng(uint64_t seed = 1);

    uint32_t NextU32();
    // Float in [0, 1).
    float Value();
    // Float in [min, max).
    float Range(float min, float max);
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    bool Chance(float probability);
    // Float in [-1, 1).
    float Signed() { return Value() * 2.0f - 1.0f; }

private:
    uint64_t state_;
};

// Stateless hash of a lattice point: the same inputs always give the same value in [-1, 1].
float HashSigned(int x, int y, int z, uint32_t seed);

}  // namespace game::content
