/*
 * Steps a 64-bit counter by a fixed amount and scrambles it into random numbers, so the counter is
 * the whole state. Integers, floats and chances each take one 32-bit draw, while HashSigned keeps
 * no state and mixes its inputs directly.
 */
#include "game/content/rng.h"

namespace game::content {

namespace {
uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Rng::Rng(uint64_t seed) : state_(seed) {}

uint32_t Rng::NextU32() { return static_cast<uint32_t>(SplitMix(state_) >> 32); }

// Dropping to 24 bits keeps the conversion exact, so the result can't round up to 1.
float Rng::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

int Rng::Range(int min, int maxExclusive) {
    // An empty range returns before drawing, so the stream does not advance.
    if (maxExclusive <= min) return min;
    const uint32_t span = static_cast<uint32_t>(maxExclusive - min);
    return min + static_cast<int>(NextU32() % span);
}

bool Rng::Chance(float probability) { return Value() < probability; }

float HashSigned(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x165667B1u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

}  // namespace game::content
