#pragma once
// Small silent clips and a blank audio world per test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/core/core.h"
#include "tests/support/harness.h"

namespace audio_test {

// Silent; a low rate keeps two-minute pieces small.
inline engine::AudioClipPtr Clip(const std::string& name, float seconds, int frequency = 200) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->frequency = frequency;
    c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(frequency)), 0.0f);
    return c;
}

inline engine::HeadlessAudioBackend& Headless() {
    return dynamic_cast<engine::HeadlessAudioBackend&>(engine::AudioSystem::backend());
}

// The gain the source's main voice gets from its volume, mute flag and the listener.
inline float Gain(const engine::AudioSource& s) { return engine::AudioSystem::ParamsFor(s, 1).gain; }

// A blank engine and an empty clip library (which outlives engine resets).
class AudioTest : public ::testing::Test {
protected:
    AudioTest() { engine::ClipLibrary::Clear(); }
    ~AudioTest() override { engine::ClipLibrary::Clear(); }
    testing_support::Harness h;
};

}  // namespace audio_test
