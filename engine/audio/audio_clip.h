#pragma once
// Decoded sound: interleaved float samples in [-1, 1] (or 16-bit ones, or a generator of them).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Samples made while they play (long procedural clips), so they need not be held.
class ClipGenerator {
public:
    virtual ~ClipGenerator() = default;
    // Back to frame 0.
    virtual void Restart() = 0;
    // The next `count` samples (frames * channels) in 16 bits, as Pcm16At gives held ones; 0 past
    // the end.
    virtual void Generate(int16_t* out, size_t count) = 0;
};

struct AudioClip {
    std::string name;
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;  // frames * channels
    // The samples as a device plays them, held instead of `samples` by long clips that are only
    // played (music): half the memory, and the same sound.
    std::vector<int16_t> pcm16;
    // Frames of silence held by length only (no samples stored), for runs nobody hears.
    size_t silentFrames = 0;
    // Set for a clip made while it plays: a generator of its samples for each voice, and its length.
    std::function<std::unique_ptr<ClipGenerator>()> makeGenerator;
    size_t generatedFrames = 0;

    size_t frames() const {
        const size_t stored = !samples.empty() ? samples.size() : pcm16.size();
        if (stored == 0) return makeGenerator ? generatedFrames : silentFrames;
        return channels > 0 ? stored / static_cast<size_t>(channels) : 0;
    }
    static int16_t ToPcm16(float s) {
        if (!std::isfinite(s)) s = 0;
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    }
    // Sample `at` (frame * channels + channel) in 16 bits; 0 past the end.
    int16_t Pcm16At(size_t at) const {
        if (!samples.empty()) return at < samples.size() ? ToPcm16(samples[at]) : 0;
        return at < pcm16.size() ? pcm16[at] : 0;
    }
    // Moves the float samples into pcm16.
    void KeepAs16Bit() {
        pcm16.resize(samples.size());
        std::transform(samples.begin(), samples.end(), pcm16.begin(), ToPcm16);
        std::vector<float>().swap(samples);
    }
    // Seconds.
    float length() const {
        return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.0f;
    }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
