/*
 * Keeps one process-wide generator state that every draw advances, so the results depend on the
 * seed and on the order of calls. The integer, float and sphere helpers all reduce to NextU64, and
 * adding a draw anywhere shifts what later callers get.
 */
#include "engine/core/random.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64.
uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
// k must be 1 to 63, since shifting a 64-bit value by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    // SplitMix advances the local seed on each call, so the four words differ and even seed 0
    // gives a usable state.
    for (auto& v : s) v = SplitMix(seed);
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so the stream does not move.
    if (maxExclusive <= min) return min;
    // Widening first keeps the subtraction from overflowing int; Range(3, 7) has span 4 and gives
    // 3 to 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive so that max itself can come out.
    const double u = static_cast<double>(NextU64() % ((1ull << 24) + 1)) / static_cast<double>(1ull << 24);
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
// 1.
float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>(1ull << 24); }

glm::vec3 Random::OnUnitSphere() {
    // Equal steps in z cut equal areas from a sphere, so a uniform z and angle cover it evenly.
    const float z = Range(-1.0f, 1.0f);
    const float a = Value() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root evens out the density: a draw of
// 0.125 gives radius 0.5.
glm::vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

}  // namespace engine
