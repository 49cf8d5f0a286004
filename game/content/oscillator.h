#pragma once
// A phase-accumulating oscillator for the content synthesizer. Square and saw are band-limited
// (polyBLEP) so high notes do not alias into hiss; sine reads a shared table.
#include <cstdint>

namespace game::content {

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
    float Next(float frequency, float sampleRate);

private:
    Waveform wave_;
    float phase_ = 0.0f;
    float pulseWidth_ = 0.5f;
    uint32_t noise_;
    float held_ = 0.0f;
};

// Table sine of a phase in cycles.
float FastSine(float phase);

}  // namespace game::content
