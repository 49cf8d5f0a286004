#include "game/content/oscillator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game::content {

namespace {

constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTableSize));
        return t;
    }();
    return table;
}

// Correction that rounds off a unit step at phase 0 spread over one sample.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float FastSine(float phase) {
    phase -= std::floor(phase);
    const float x = phase * kTableSize;
    const int i = std::min(static_cast<int>(x), kTableSize - 1);
    const float f = x - static_cast<float>(i);
    const auto& t = SineTable();
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

Oscillator::Oscillator(Waveform wave, uint32_t seed) : wave_(wave), noise_(seed * 2654435761u + 1u) {
    SineTable();
}

void Oscillator::SetPulseWidth(float width) { pulseWidth_ = std::clamp(width, 0.05f, 0.95f); }

void Oscillator::SetPhase(float phase) { phase_ = phase - std::floor(phase); }

float Oscillator::Next(float frequency, float sampleRate) {
    const float dt = std::clamp(frequency / sampleRate, 0.0f, 0.5f);
    const float p = phase_;
    phase_ += dt;
    const bool wrapped = phase_ >= 1.0f;
    if (wrapped) phase_ -= 1.0f;
    switch (wave_) {
        case Waveform::Sine: return FastSine(p);
        case Waveform::Saw: return 2.0f * p - 1.0f - PolyBlep(p, dt);
        case Waveform::Square: {
            float v = p < pulseWidth_ ? 1.0f : -1.0f;
            float q = p - pulseWidth_;
            if (q < 0.0f) q += 1.0f;
            return v + PolyBlep(p, dt) - PolyBlep(q, dt);
        }
        case Waveform::Triangle: return 1.0f - 4.0f * std::abs(p - 0.5f);
        case Waveform::Noise: {
            if (wrapped || dt <= 0.0f || dt >= 0.5f) {
                noise_ ^= noise_ << 13;
                noise_ ^= noise_ >> 17;
                noise_ ^= noise_ << 5;
                held_ = static_cast<float>(noise_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
            }
            return held_;
        }
    }
    return 0.0f;
}

}  // namespace game::content
