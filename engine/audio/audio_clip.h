#pragma once
// Decoded sound: interleaved float samples in [-1, 1].
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;  // frames * channels
    // Frames of silence held by length only (no samples stored), for runs nobody hears.
    size_t silentFrames = 0;

    size_t frames() const {
        if (samples.empty()) return silentFrames;
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    // Seconds.
    float length() const {
        return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.0f;
    }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
