/*
 * Holds the oscillator parts kept out of the inline sample path: set-up, the shared sine table and
 * the noise source. The constructor builds the table, and Step in the header reads it.
 */
#include "game/content/oscillator.h"

namespace game::content {

namespace detail {
// The extra last entry lets interpolation read i + 1 at i = 4095.
const std::array<float, kSineTableSize + 1>& SineTable() {
    static const std::array<float, kSineTableSize + 1> table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[static_cast<size_t>(i)] =
                static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineTableSize));
        return t;
    }();
    return table;
}
}  // namespace detail

Oscillator::Oscillator(Waveform wave, uint32_t seed) : wave_(wave), noise_(seed * 2654435761u + 1u) {
    detail::SineTable();  // built once, before any worker reads it
}

void Oscillator::SetPulseWidth(float width) { pulseWidth_ = std::clamp(width, 0.05f, 0.95f); }

void Oscillator::SetPhase(float phase) { phase_ = phase - std::floor(phase); }

float Oscillator::NextNoise(bool wrapped, float dt) {
    if (wrapped || dt <= 0.0f || dt >= 0.5f) {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        // The top 24 bits fit a float exactly, giving values in [-1, 1).
        held_ = static_cast<float>(noise_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    return held_;
}

}  // namespace game::content
