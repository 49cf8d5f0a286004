#pragma once
// The content synthesizer's toolkit: notes rendered into mono float buffers, effects, mixing and
// loudness. Buffers grow as notes are added; every function works on a plain vector and a
// sample rate, keeps no state between calls and is safe on a worker thread.
//
//   std::vector<float> buf;
//   AddTone(buf, 44100, 0.0f, {.wave = Waveform::Square, .frequency = 880, .duration = 0.1f});
//   ApplyEcho(buf, 44100, 0.12f, 0.3f, 0.3f, 0.4f);
//   NormalizeLoudness(buf, 44100, 0.22f, 0.8f);
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/content/envelope.h"
#include "game/content/one_pole_filter.h"
#include "game/content/oscillator.h"

namespace game::content {

struct ToneDesc {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz at the end of the held time (exponential sweep); 0: none
    float duration = 0.2f;      // held seconds; the envelope's release follows
    Adsr envelope{};
    float gain = 1.0f;
    float pulseWidth = 0.5f;
    float lowPass = 0.0f;     // Hz at the start, 0: open
    float lowPassEnd = 0.0f;  // Hz at the end of the sound, 0: same as the start
    float highPass = 0.0f;
    float highPassEnd = 0.0f;
    int filterPoles = 1;        // 1..4 one-pole stages per filter: 6 dB per octave each
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float phase = 0.0f;         // start phase in cycles
    uint32_t seed = 1;          // noise stream
};

// Seconds to samples, rounded; 0 for no time.
size_t ToSamples(float seconds, int sampleRate);

// Renders the tone into `buffer` from `start` seconds on, adding to what is there.
void AddTone(std::vector<float>& buffer, int sampleRate, float start, const ToneDesc& tone);

// A tone made a piece at a time: each Render adds its next samples exactly as AddTone adds the
// whole tone, for sound made while it plays.
class ToneVoice {
public:
    ToneVoice(int sampleRate, const ToneDesc& tone);
    size_t length() const { return count_; }  // samples, 0 for a tone AddTone skips
    size_t rendered() const { return done_; }
    // Adds the next min(n, length() - rendered()) samples into out[0..].
    void Render(float* out, size_t n);

private:
    using FilterBank = std::array<OnePoleFilter, 4>;
    struct Voice {
        Oscillator osc;
        FilterBank lp, hp;
        int poles = 1;
        bool lowPass = false, highPass = false;
    };
    using BlockRenderer = float (*)(Voice&, float, float, float, float*, size_t);
    template <Waveform W>
    static float RenderBlock(Voice& v, float dt, float gain, float step, float* out, size_t n);
    void Tune(FilterBank& stages, float hz);
    void NextControlBlock();

    ToneDesc tone_;
    Voice voice_;
    BlockRenderer render_;
    float rate_, invRate_, length_;
    size_t count_ = 0, done_ = 0, blockEnd_ = 0;
    float level_ = 0, dt_ = 0, gain_ = 0, step_ = 0;
};

// The feedback delay of ApplyEcho, one sample at a time.
class EchoLine {
public:
    EchoLine(int sampleRate, float delay, float feedback, float wet);
    float Process(float s);
    void Reset();

private:
    std::vector<float> inputs_, echoes_;
    size_t pos_ = 0;
    float feedback_, wet_;
};

// The room of ApplyReverb, one sample at a time.
class Reverb {
public:
    Reverb(int sampleRate, float room, float damping, float wet);
    float Process(float s);
    void Reset();

private:
    struct Line {
        std::vector<float> samples;
        size_t pos = 0;
        float store = 0.0f;
    };
    std::array<Line, 4> combs_;
    std::array<Line, 2> allPasses_;
    float feedback_, damp_, wet_;
};

// Adds src * gain at sample `offset`, growing dst as needed.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain = 1.0f);

// Feedback delay; `tail` seconds of silence are added first so the repeats are not cut.
void ApplyEcho(std::vector<float>& buffer, int sampleRate, float delay, float feedback, float wet,
               float tail = 0.0f);
// Small room reverb (four damped combs, two all-passes); room and damping 0..1.
void ApplyReverb(std::vector<float>& buffer, int sampleRate, float room, float damping, float wet,
                 float tail = 0.0f);
void ApplyLowPass(std::vector<float>& buffer, int sampleRate, float hz);
void ApplyHighPass(std::vector<float>& buffer, int sampleRate, float hz);
// Soft saturation (tanh); drive 1 is mild, 4 crunchy. Keeps |x| < 1.
void ApplyDrive(std::vector<float>& buffer, float drive);
// Linear fades at both ends (seconds, clamped to the buffer).
void ApplyFade(std::vector<float>& buffer, int sampleRate, float fadeIn, float fadeOut);
// Drops the quiet end below `threshold` (keeping a short ramp so nothing clicks).
void TrimSilence(std::vector<float>& buffer, int sampleRate, float threshold = 1e-4f);

float Peak(const std::vector<float>& buffer);
float Rms(const std::vector<float>& buffer);
// RMS of the loudest window: a rough loudness that short and long sounds can share.
float LoudestWindowRms(const std::vector<float>& buffer, int sampleRate, float window = 0.05f);
// Loudest-window RMS after taking out the bass (two high-pass poles at 150 Hz): the ear hears a
// rumble as quieter than a beep of the same energy.
float PerceivedLoudness(const std::vector<float>& buffer, int sampleRate);
void NormalizePeak(std::vector<float>& buffer, float target);
// Scales to `targetRms` perceived loudness unless that would take the peak past `maxPeak`.
void NormalizeLoudness(std::vector<float>& buffer, int sampleRate, float targetRms, float maxPeak);

float MidiToHz(float note);
engine::AudioClipPtr MakeClip(std::string name, int sampleRate, std::vector<float> samples);

}  // namespace game::content
