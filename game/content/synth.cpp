#include "game/content/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/content/one_pole_filter.h"

namespace game::content {

namespace {

size_t ToSamples(float seconds, int sampleRate) {
    return seconds > 0.0f ? static_cast<size_t>(seconds * static_cast<float>(sampleRate) + 0.5f) : 0;
}

// Exponential interpolation, for frequencies.
float Sweep(float from, float to, float x) {
    if (to <= 0.0f || from <= 0.0f || to == from) return from;
    return from * std::pow(to / from, x);
}

// Delay line with a feedback low pass, the body of the reverb.
class Comb {
public:
    explicit Comb(size_t length) : line_(std::max<size_t>(length, 1), 0.0f) {}
    float Process(float x, float feedback, float damping) {
        const float out = line_[pos_];
        store_ = out * (1.0f - damping) + store_ * damping;
        line_[pos_] = x + store_ * feedback;
        if (++pos_ == line_.size()) pos_ = 0;
        return out;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float store_ = 0.0f;
};

class AllPass {
public:
    explicit AllPass(size_t length) : line_(std::max<size_t>(length, 1), 0.0f) {}
    float Process(float x) {
        const float delayed = line_[pos_];
        line_[pos_] = x + delayed * 0.5f;
        if (++pos_ == line_.size()) pos_ = 0;
        return delayed - x;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
};

using FilterBank = std::array<OnePoleFilter, 4>;

// One control block of a voice: oscillator, filters and a linear gain ramp, added into `out`.
struct Voice {
    Oscillator osc;
    FilterBank lp, hp;
    int poles = 1;
    bool lowPass = false, highPass = false;
};

template <Waveform W>
void RenderBlock(Voice& voice, float dt, float gain, float gainStep, float* out, size_t n) {
    Oscillator& osc = voice.osc;
    const int poles = voice.poles;
    const bool lowPass = voice.lowPass, highPass = voice.highPass;
    FilterBank& lp = voice.lp;
    FilterBank& hp = voice.hp;
    for (size_t i = 0; i < n; ++i, gain += gainStep) {
        float v = osc.Step<W>(dt);
        if (lowPass)
            for (int k = 0; k < poles; ++k) v = lp[static_cast<size_t>(k)].LowPass(v);
        if (highPass)
            for (int k = 0; k < poles; ++k) v = hp[static_cast<size_t>(k)].HighPass(v);
        out[i] += v * gain;
    }
}

using BlockRenderer = void (*)(Voice&, float, float, float, float*, size_t);

BlockRenderer RendererFor(Waveform wave) {
    switch (wave) {
        case Waveform::Sine: return RenderBlock<Waveform::Sine>;
        case Waveform::Square: return RenderBlock<Waveform::Square>;
        case Waveform::Saw: return RenderBlock<Waveform::Saw>;
        case Waveform::Triangle: return RenderBlock<Waveform::Triangle>;
        case Waveform::Noise: return RenderBlock<Waveform::Noise>;
    }
    return RenderBlock<Waveform::Sine>;
}

}  // namespace

void AddTone(std::vector<float>& buffer, int sampleRate, float start, const ToneDesc& tone) {
    if (sampleRate <= 0 || tone.duration < 0.0f) return;
    const float rate = static_cast<float>(sampleRate);
    const size_t first = ToSamples(start, sampleRate);
    const float length = tone.envelope.Length(tone.duration);
    const size_t count = ToSamples(length, sampleRate);
    if (count == 0) return;
    if (buffer.size() < first + count) buffer.resize(first + count, 0.0f);

    Voice voice{Oscillator(tone.wave, tone.seed),
                {},
                {},
                std::clamp(tone.filterPoles, 1, 4),
                tone.lowPass > 0.0f,
                tone.highPass > 0.0f};
    voice.osc.SetPulseWidth(tone.pulseWidth);
    voice.osc.SetPhase(tone.phase);
    const BlockRenderer render = RendererFor(tone.wave);
    const bool sweepLp = tone.lowPass > 0.0f && tone.lowPassEnd > 0.0f;
    const bool sweepHp = tone.highPass > 0.0f && tone.highPassEnd > 0.0f;
    auto tune = [&](FilterBank& stages, float hz) {
        for (int k = 0; k < voice.poles; ++k) stages[static_cast<size_t>(k)].SetCutoff(hz, rate);
    };
    tune(voice.lp, tone.lowPass);
    tune(voice.hp, tone.highPass);
    const bool sweepPitch = tone.endFrequency > 0.0f && tone.duration > 0.0f;
    // Pitch, filter sweeps and the envelope move at a control rate (the envelope ramps linearly in
    // between): smooth to the ear and far cheaper than computing them for every sample.
    constexpr size_t kControlStep = 16;
    const float invRate = 1.0f / rate;
    float level = tone.envelope.Level(0.0f, tone.duration);
    float* out = buffer.data() + first;
    for (size_t block = 0; block < count; block += kControlStep) {
        const size_t end = std::min(count, block + kControlStep);
        const float t = static_cast<float>(block) * invRate;
        float f = sweepPitch ? Sweep(tone.frequency, tone.endFrequency, std::min(t / tone.duration, 1.0f))
                             : tone.frequency;
        if (tone.vibratoDepth != 0.0f)
            f *= 1.0f + 0.0578f * tone.vibratoDepth * FastSine(tone.vibratoRate * t);  // ~2^(d/12)
        if (sweepLp) tune(voice.lp, Sweep(tone.lowPass, tone.lowPassEnd, t / length));
        if (sweepHp) tune(voice.hp, Sweep(tone.highPass, tone.highPassEnd, t / length));
        const float next = tone.envelope.Level(static_cast<float>(end) * invRate, tone.duration);
        const float step = (next - level) * tone.gain / static_cast<float>(end - block);
        render(voice, std::clamp(f * invRate, 0.0f, 0.5f), level * tone.gain, step, out + block, end - block);
        level = next;
    }
}

void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void ApplyEcho(std::vector<float>& buffer, int sampleRate, float delay, float feedback, float wet,
               float tail) {
    const size_t d = ToSamples(delay, sampleRate);
    if (d == 0) return;
    buffer.resize(buffer.size() + ToSamples(tail, sampleRate), 0.0f);
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    // Only the last `d` inputs and echoes are kept, so a long piece needs no second full buffer.
    std::vector<float> inputs(d, 0.0f), echoes(d, 0.0f);
    size_t pos = 0;
    for (float& s : buffer) {
        const float echo = inputs[pos] + feedback * echoes[pos];
        inputs[pos] = s;
        echoes[pos] = echo;
        s += wet * echo;
        if (++pos == d) pos = 0;
    }
}

void ApplyReverb(std::vector<float>& buffer, int sampleRate, float room, float damping, float wet,
                 float tail) {
    if (sampleRate <= 0) return;
    buffer.resize(buffer.size() + ToSamples(tail, sampleRate), 0.0f);
    const float scale = static_cast<float>(sampleRate) / 44100.0f;
    auto len = [scale](int n) { return static_cast<size_t>(static_cast<float>(n) * scale); };
    std::array<Comb, 4> combs = {Comb(len(1116)), Comb(len(1277)), Comb(len(1356)), Comb(len(1491))};
    std::array<AllPass, 2> allPasses = {AllPass(len(556)), AllPass(len(341))};
    const float feedback = 0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f);
    const float damp = std::clamp(damping, 0.0f, 1.0f) * 0.5f;
    for (float& s : buffer) {
        const float in = s * 0.25f;
        float out = 0.0f;
        for (Comb& c : combs) out += c.Process(in, feedback, damp);
        for (AllPass& a : allPasses) out = a.Process(out);
        s += wet * out;
    }
}

void ApplyLowPass(std::vector<float>& buffer, int sampleRate, float hz) {
    OnePoleFilter f;
    f.SetCutoff(hz, static_cast<float>(sampleRate));
    for (float& s : buffer) s = f.LowPass(s);
}

void ApplyHighPass(std::vector<float>& buffer, int sampleRate, float hz) {
    OnePoleFilter f;
    f.SetCutoff(hz, static_cast<float>(sampleRate));
    for (float& s : buffer) s = f.HighPass(s);
}

void ApplyDrive(std::vector<float>& buffer, float drive) {
    if (drive <= 0.0f) return;
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : buffer) s = std::tanh(s * drive) * norm * 0.999f;
}

void ApplyFade(std::vector<float>& buffer, int sampleRate, float fadeIn, float fadeOut) {
    const size_t n = buffer.size();
    const size_t in = std::min(ToSamples(fadeIn, sampleRate), n);
    const size_t out = std::min(ToSamples(fadeOut, sampleRate), n);
    for (size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void TrimSilence(std::vector<float>& buffer, int sampleRate, float threshold) {
    size_t end = buffer.size();
    while (end > 0 && std::abs(buffer[end - 1]) < threshold) --end;
    const size_t keep = std::min(buffer.size(), end + ToSamples(0.005f, sampleRate));
    buffer.resize(keep);
    ApplyFade(buffer, sampleRate, 0.0f, 0.005f);
}

float Peak(const std::vector<float>& buffer) {
    float p = 0.0f;
    for (float s : buffer) p = std::max(p, std::abs(s));
    return p;
}

float Rms(const std::vector<float>& buffer) {
    if (buffer.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : buffer) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

float LoudestWindowRms(const std::vector<float>& buffer, int sampleRate, float window) {
    if (buffer.empty()) return 0.0f;
    const size_t w = std::clamp<size_t>(ToSamples(window, sampleRate), 1, buffer.size());
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        sum += static_cast<double>(buffer[i]) * buffer[i];
        if (i >= w) sum -= static_cast<double>(buffer[i - w]) * buffer[i - w];
        if (i + 1 >= w) best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(std::max(best, 0.0) / static_cast<double>(w)));
}

float PerceivedLoudness(const std::vector<float>& buffer, int sampleRate) {
    std::vector<float> weighted = buffer;
    ApplyHighPass(weighted, sampleRate, 150.0f);
    ApplyHighPass(weighted, sampleRate, 150.0f);
    return LoudestWindowRms(weighted, sampleRate, 0.05f);
}

void NormalizePeak(std::vector<float>& buffer, float target) {
    const float p = Peak(buffer);
    if (p <= 0.0f) return;
    const float g = target / p;
    for (float& s : buffer) s *= g;
}

void NormalizeLoudness(std::vector<float>& buffer, int sampleRate, float targetRms, float maxPeak) {
    const float p = Peak(buffer), r = PerceivedLoudness(buffer, sampleRate);
    if (p <= 0.0f || r <= 0.0f) return;
    const float g = std::min(targetRms / r, maxPeak / p);
    for (float& s : buffer) s *= g;
}

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

engine::AudioClipPtr MakeClip(std::string name, int sampleRate, std::vector<float> samples) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->frequency = sampleRate;
    clip->channels = 1;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace game::content
