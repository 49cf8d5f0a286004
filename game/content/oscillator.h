#pragma once
// A phase-accumulating oscillator for the content synthesizer. Square and saw are band-limited
// (polyBLEP) so high notes do not alias into hiss; sine reads a shared table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game::content {

namespace detail {
constexpr int kSineTableSize = 4096;
const std::array<float, kSineTableSize + 1>& SineTable();

// Correction that rounds off a unit step at phase 0 spread over one sample.
inline float PolyBlep(float t, float dt) {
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
}  // namespace detail

// Table sine of a phase in cycles.
inline float FastSine(float phase) {
    phase -= std::floor(phase);
    const float x = phase * detail::kSineTableSize;
    const int i = std::min(static_cast<int>(x), detail::kSineTableSize - 1);
    const float f = x - static_cast<float>(i);
    const auto& t = detail::SineTable();
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

class Oscillator {
public:
    explicit Oscillator(Waveform wave = Waveform::Sine, uint32_t seed = 1);

    // Duty cycle of the square wave, clamped to 0.05..0.95.
    void SetPulseWidth(float width);
    // Start phase in cycles (0..1).
    void SetPhase(float phase);
    // The next sample in [-1, 1]. Noise is white at frequency 0 (or at or above Nyquist); below
    // that it holds each random value for one period, a pitched, crunchy noise.
    // Inline: it runs once per sample of every voice.
    float Next(float frequency, float sampleRate);
    // The same for a waveform known at compile time and a phase step (frequency / sample rate,
    // 0..0.5) worked out beforehand, for inner loops.
    template <Waveform W> float Step(float dt);

private:
    float NextNoise(bool wrapped, float dt);

    Waveform wave_;
    float phase_ = 0.0f;
    float pulseWidth_ = 0.5f;
    uint32_t noise_;
    float held_ = 0.0f;
};

template <Waveform W> inline float Oscillator::Step(float dt) {
    const float p = phase_;
    phase_ += dt;
    const bool wrapped = phase_ >= 1.0f;
    if (wrapped) phase_ -= 1.0f;
    if constexpr (W == Waveform::Sine) {
        const float x = p * detail::kSineTableSize;  // p is in [0, 1): no wrapping needed
        const int i = std::min(static_cast<int>(x), detail::kSineTableSize - 1);
        const auto& t = detail::SineTable();
        return t[static_cast<size_t>(i)] +
               (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * (x - static_cast<float>(i));
    } else if constexpr (W == Waveform::Saw) {
        return 2.0f * p - 1.0f - detail::PolyBlep(p, dt);
    } else if constexpr (W == Waveform::Square) {
        float q = p - pulseWidth_;
        if (q < 0.0f) q += 1.0f;
        return (p < pulseWidth_ ? 1.0f : -1.0f) + detail::PolyBlep(p, dt) - detail::PolyBlep(q, dt);
    } else if constexpr (W == Waveform::Triangle) {
        return 1.0f - 4.0f * std::abs(p - 0.5f);
    } else {
        return NextNoise(wrapped, dt);
    }
}

inline float Oscillator::Next(float frequency, float sampleRate) {
    const float dt = std::clamp(frequency / sampleRate, 0.0f, 0.5f);
    switch (wave_) {
        case Waveform::Sine: return Step<Waveform::Sine>(dt);
        case Waveform::Saw: return Step<Waveform::Saw>(dt);
        case Waveform::Square: return Step<Waveform::Square>(dt);
        case Waveform::Triangle: return Step<Waveform::Triangle>(dt);
        case Waveform::Noise: return Step<Waveform::Noise>(dt);
    }
    return 0.0f;
}

}  // namespace game::content
