#pragma once
// One-pole low/high pass: 6 dB per octave, cheap enough to retune every few samples for sweeps.
#include <algorithm>
#include <cmath>

namespace game::content {

class OnePoleFilter {
public:
    // A cutoff of 0 or less (or at Nyquist and above) passes the signal unchanged.
    void SetCutoff(float hz, float sampleRate) {
        a_ = hz > 0.0f && hz < sampleRate * 0.5f ? std::exp(-6.2831853f * hz / sampleRate) : 0.0f;
    }
    float LowPass(float x) {
        z_ = x + a_ * (z_ - x);
        return z_;
    }
    float HighPass(float x) { return a_ > 0.0f ? x - LowPass(x) : x; }
    void Reset(float value = 0.0f) { z_ = value; }

private:
    float a_ = 0.0f;
    float z_ = 0.0f;
};

}  // namespace game::content
