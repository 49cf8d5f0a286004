/*
 * Turns tone descriptions into mono float samples, then shapes and measures them. AddTone builds a
 * ToneVoice, which works in short control blocks: each block sets pitch, filters and a gain ramp,
 * and the renderer picked for the waveform adds the samples to the buffer. EchoLine and Reverb
 * carry their state from sample to sample, while ApplyEcho and ApplyReverb run a fresh one over a
 * whole buffer. The normalizers measure the finished buffer and scale it by a single gain, so an
 * effect applied after them changes the level again.
 */
#include "game/content/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/content/one_pole_filter.h"

namespace game::content {

// Adding 0.5 before the cast rounds to the nearest sample: 0.1 s at 44100 Hz gives 4410. Negative
// or NaN times fail the comparison and give 0.
size_t ToSamples(float seconds, int sampleRate) {
    return seconds > 0.0f ? static_cast<size_t>(seconds * static_cast<float>(sampleRate) + 0.5f) : 0;
}

namespace {

// Exponential interpolation, for frequencies.
float Sweep(float from, float to, float x) {
    // A ratio needs two positive ends, so otherwise the start value is held. From 400 to 100 at x
    // = 0.5 the result is 200, equal musical steps in equal times.
    if (to <= 0.0f || from <= 0.0f || to == from) return from;
    return from * std::pow(to / from, x);
}

}  // namespace

// One instance per waveform keeps the choice of wave out of the sample loop. The gain is returned
// so that a block split over two Render calls continues its ramp where it stopped.
template <Waveform W>
float ToneVoice::RenderBlock(Voice& voice, float dt, float gain, float gainStep, float* out, size_t n) {
    Oscillator& osc = voice.osc;
    const int poles = voice.poles;
    const bool lowPass = voice.lowPass, highPass = voice.highPass;
    FilterBank& lp = voice.lp;
    FilterBank& hp = voice.hp;
    for (size_t i = 0; i < n; ++i, gain += gainStep) {
        float v = osc.Step<W>(dt);
        // The stages run in series, each with its own memory, so every added pole steepens the
        // slope.
        if (lowPass)
            for (int k = 0; k < poles; ++k) v = lp[static_cast<size_t>(k)].LowPass(v);
        if (highPass)
            for (int k = 0; k < poles; ++k) v = hp[static_cast<size_t>(k)].HighPass(v);
        out[i] += v * gain;
    }
    return gain;
}

ToneVoice::ToneVoice(int sampleRate, const ToneDesc& tone)
    : tone_(tone),
      voice_{Oscillator(tone.wave, tone.seed),
             {},
             {},
             std::clamp(tone.filterPoles, 1, 4),
             tone.lowPass > 0.0f,
             tone.highPass > 0.0f},
      rate_(static_cast<float>(sampleRate)),
      invRate_(sampleRate > 0 ? 1.0f / static_cast<float>(sampleRate) : 0.0f),
      length_(tone.envelope.Length(tone.duration)) {
    switch (tone.wave) {
        case Waveform::Sine: render_ = RenderBlock<Waveform::Sine>; break;
        case Waveform::Square: render_ = RenderBlock<Waveform::Square>; break;
        case Waveform::Saw: render_ = RenderBlock<Waveform::Saw>; break;
        case Waveform::Triangle: render_ = RenderBlock<Waveform::Triangle>; break;
        case Waveform::Noise: render_ = RenderBlock<Waveform::Noise>; break;
        default: render_ = RenderBlock<Waveform::Sine>; break;
    }
    // Leaves count_ at 0, so Render adds nothing and AddTone skips the tone.
    if (sampleRate <= 0 || tone.duration < 0.0f) return;
    count_ = ToSamples(length_, sampleRate);
    voice_.osc.SetPulseWidth(tone.pulseWidth);
    voice_.osc.SetPhase(tone.phase);
    Tune(voice_.lp, tone.lowPass);
    Tune(voice_.hp, tone.highPass);
    // The first control block ramps from this level to the one at its end, so it must be set
    // before any rendering.
    level_ = tone.envelope.Level(0.0f, tone.duration);
}

void ToneVoice::Tune(FilterBank& stages, float hz) {
    for (int k = 0; k < voice_.poles; ++k) stages[static_cast<size_t>(k)].SetCutoff(hz, rate_);
}

// Pitch, filter sweeps and the envelope move at a control rate (the envelope ramps linearly in
// between): smooth to the ear and far cheaper than computing them for every sample.
void ToneVoice::NextControlBlock() {
    constexpr size_t kControlStep = 16;
    const ToneDesc& tone = tone_;
    // Reached only when done_ equals the old blockEnd_ and is below count_, so the block holds at
    // least one sample and length_ is above zero for the divisions below.
    const size_t block = done_;
    const size_t end = std::min(count_, block + kControlStep);
    const float t = static_cast<float>(block) * invRate_;
    // The pitch arrives at its end value when the held time is over and stays there through the
    // release, while the filter sweeps below stretch over the whole sound.
    const bool sweepPitch = tone.endFrequency > 0.0f && tone.duration > 0.0f;
    float f = sweepPitch ? Sweep(tone.frequency, tone.endFrequency, std::min(t / tone.duration, 1.0f))
                         : tone.frequency;
    if (tone.vibratoDepth != 0.0f)
        f *= 1.0f + 0.0578f * tone.vibratoDepth * FastSine(tone.vibratoRate * t);  // ~2^(d/12)
    if (tone.lowPass > 0.0f && tone.lowPassEnd > 0.0f)
        Tune(voice_.lp, Sweep(tone.lowPass, tone.lowPassEnd, t / length_));
    if (tone.highPass > 0.0f && tone.highPassEnd > 0.0f)
        Tune(voice_.hp, Sweep(tone.highPass, tone.highPassEnd, t / length_));
    const float next = tone.envelope.Level(static_cast<float>(end) * invRate_, tone.duration);
    // Dividing by the real block size lets a shorter last block still land on its target level.
    step_ = (next - level_) * tone.gain / static_cast<float>(end - block);
    // Cycles per sample, held at half a cycle: at 44100 Hz a pitch above 22050 Hz is rendered as
    // 22050 Hz.
    dt_ = std::clamp(f * invRate_, 0.0f, 0.5f);
    gain_ = level_ * tone.gain;
    // The next block starts from the level this one ends on, which keeps the envelope free of
    // jumps.
    level_ = next;
    blockEnd_ = end;
}

// Calls of different sizes give the same samples because blocks are counted from the start of the
// tone, not of the call. With two calls of 10, the first takes 10 samples of block 0..16; the
// second takes the remaining 6, then 4 of the next block.
void ToneVoice::Render(float* out, size_t n) {
    const size_t until = std::min(count_, done_ + n);
    while (done_ < until) {
        if (done_ == blockEnd_) NextControlBlock();
        const size_t take = std::min(blockEnd_, until) - done_;
        gain_ = render_(voice_, dt_, gain_, step_, out, take);
        out += take;
        done_ += take;
    }
}

void AddTone(std::vector<float>& buffer, int sampleRate, float start, const ToneDesc& tone) {
    ToneVoice voice(sampleRate, tone);
    if (voice.length() == 0) return;
    const size_t first = ToSamples(start, sampleRate);
    // Growing may move the storage, so the write pointer is taken only afterwards. A negative
    // start counts as 0.
    if (buffer.size() < first + voice.length()) buffer.resize(first + voice.length(), 0.0f);
    voice.Render(buffer.data() + first, voice.length());
}

void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

// Feedback stays at or below 0.95 so that the repeats die away instead of building up.
EchoLine::EchoLine(int sampleRate, float delay, float feedback, float wet)
    : inputs_(ToSamples(delay, sampleRate), 0.0f),
      echoes_(inputs_.size(), 0.0f),
      feedback_(std::clamp(feedback, 0.0f, 0.95f)),
      wet_(wet) {}

// Only the last `delay` inputs and echoes are kept, so a long piece needs no second full buffer.
float EchoLine::Process(float s) {
    if (inputs_.empty()) return s;
    // The slot at pos_ was written one full delay ago, so it is read before being overwritten.
    // With feedback 0.5 and wet 0.5, a single 1.0 comes back as 0.5 after one delay and 0.25 after
    // two.
    const float echo = inputs_[pos_] + feedback_ * echoes_[pos_];
    inputs_[pos_] = s;
    echoes_[pos_] = echo;
    if (++pos_ == inputs_.size()) pos_ = 0;
    return s + wet_ * echo;
}

void EchoLine::Reset() {
    std::fill(inputs_.begin(), inputs_.end(), 0.0f);
    std::fill(echoes_.begin(), echoes_.end(), 0.0f);
    pos_ = 0;
}

void ApplyEcho(std::vector<float>& buffer, int sampleRate, float delay, float feedback, float wet,
               float tail) {
    // A delay that rounds to no samples leaves the buffer alone, without even adding the tail.
    if (ToSamples(delay, sampleRate) == 0) return;
    buffer.resize(buffer.size() + ToSamples(tail, sampleRate), 0.0f);
    EchoLine line(sampleRate, delay, feedback, wet);
    for (float& s : buffer) s = line.Process(s);
}

// Room maps to a comb feedback of 0.7 to 0.98, below 1 so the sound decays; damping maps to 0 to
// 0.5.
Reverb::Reverb(int sampleRate, float room, float damping, float wet)
    : feedback_(0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f)),
      damp_(std::clamp(damping, 0.0f, 1.0f) * 0.5f),
      wet_(wet) {
    const float scale = static_cast<float>(std::max(sampleRate, 0)) / 44100.0f;
    // The line lengths are meant for 44100 Hz and scale with the rate: 1116 becomes 558 at 22050
    // Hz. At least one sample is kept because Process indexes each line without checking for an
    // empty one.
    auto len = [scale](int n) {
        return std::max<size_t>(static_cast<size_t>(static_cast<float>(n) * scale), 1);
    };
    const int combs[] = {1116, 1277, 1356, 1491}, allPasses[] = {556, 341};
    for (size_t i = 0; i < combs_.size(); ++i) combs_[i].samples.assign(len(combs[i]), 0.0f);
    for (size_t i = 0; i < allPasses_.size(); ++i) allPasses_[i].samples.assign(len(allPasses[i]), 0.0f);
}

// Four damped combs (delay lines with a feedback low pass) into two all-passes.
float Reverb::Process(float s) {
    // The four comb outputs are summed, so each is fed a quarter of the input.
    const float in = s * 0.25f;
    float out = 0.0f;
    for (Line& c : combs_) {
        const float delayed = c.samples[c.pos];
        // The low pass sits inside the feedback loop, so high frequencies lose more on each pass
        // and the tail grows duller as it fades.
        c.store = delayed * (1.0f - damp_) + c.store * damp_;
        c.samples[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.samples.size()) c.pos = 0;
        out += delayed;
    }
    for (Line& a : allPasses_) {
        const float delayed = a.samples[a.pos];
        a.samples[a.pos] = out + delayed * 0.5f;
        if (++a.pos == a.samples.size()) a.pos = 0;
        // Uses the value of out from before this stage, which the line above has already stored
        // with its feedback.
        out = delayed - out;
    }
    return s + wet_ * out;
}

void Reverb::Reset() {
    auto clear = [](Line& l) {
        std::fill(l.samples.begin(), l.samples.end(), 0.0f);
        l.pos = 0;
        l.store = 0.0f;
    };
    for (Line& l : combs_) clear(l);
    for (Line& l : allPasses_) clear(l);
}

void ApplyReverb(std::vector<float>& buffer, int sampleRate, float room, float damping, float wet,
                 float tail) {
    if (sampleRate <= 0) return;
    buffer.resize(buffer.size() + ToSamples(tail, sampleRate), 0.0f);
    Reverb reverb(sampleRate, room, damping, wet);
    for (float& s : buffer) s = reverb.Process(s);
}

// The filter is new on each call, so a sound filtered in separate pieces would restart at every
// seam.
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
    // Dividing by tanh(drive) brings an input of 1 back to full scale, and 0.999 keeps it just
    // under. A drive of 0 would divide by zero, hence the early return.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : buffer) s = std::tanh(s * drive) * norm * 0.999f;
}

void ApplyFade(std::vector<float>& buffer, int sampleRate, float fadeIn, float fadeOut) {
    const size_t n = buffer.size();
    const size_t in = std::min(ToSamples(fadeIn, sampleRate), n);
    const size_t out = std::min(ToSamples(fadeOut, sampleRate), n);
    // A four-sample fade multiplies by 0, 0.25, 0.5 and 0.75; the fade out mirrors this, so the
    // very last sample becomes 0. Where both fades overlap, their factors multiply.
    for (size_t i = 0; i < in; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void TrimSilence(std::vector<float>& buffer, int sampleRate, float threshold) {
    size_t end = buffer.size();
    while (end > 0 && std::abs(buffer[end - 1]) < threshold) --end;
    // Keeps up to 5 ms past the last sample that reaches the threshold, room for the fade of the
    // same length that follows.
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
    // Summed in double, since adding many small squares to a large float total would lose them.
    double sum = 0.0;
    for (float s : buffer) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

// Slides the window by adding the newest square and dropping the one that leaves, so the cost does
// not depend on window length. A sound shorter than the window is measured whole.
float LoudestWindowRms(const std::vector<float>& buffer, int sampleRate, float window) {
    if (buffer.empty()) return 0.0f;
    const size_t w = std::clamp<size_t>(ToSamples(window, sampleRate), 1, buffer.size());
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < buffer.size(); ++i) {
        sum += static_cast<double>(buffer[i]) * buffer[i];
        if (i >= w) sum -= static_cast<double>(buffer[i - w]) * buffer[i - w];
        // Counts only full windows; partial sums at the start are passed over.
        if (i + 1 >= w) best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(std::max(best, 0.0) / static_cast<double>(w)));
}

float PerceivedLoudness(const std::vector<float>& buffer, int sampleRate) {
    // The filters work in place, so the caller's sound is spared by measuring a copy.
    std::vector<float> weighted = buffer;
    ApplyHighPass(weighted, sampleRate, 150.0f);
    ApplyHighPass(weighted, sampleRate, 150.0f);
    return LoudestWindowRms(weighted, sampleRate, 0.05f);
}

void NormalizePeak(std::vector<float>& buffer, float target) {
    const float p = Peak(buffer);
    // Silence has no peak to scale from and stays as it is.
    if (p <= 0.0f) return;
    const float g = target / p;
    for (float& s : buffer) s *= g;
}

void NormalizeLoudness(std::vector<float>& buffer, int sampleRate, float targetRms, float maxPeak) {
    const float p = Peak(buffer), r = PerceivedLoudness(buffer, sampleRate);
    if (p <= 0.0f || r <= 0.0f) return;
    // The smaller gain wins. For a loudness of 0.1 and a peak of 0.5 with targets 0.22 and 0.8,
    // the gains are 2.2 and 1.6, so 1.6 is used and the loudness ends at 0.16.
    const float g = std::min(targetRms / r, maxPeak / p);
    for (float& s : buffer) s *= g;
}

// Note 69 is 440 Hz and each 12 notes double it: 81 gives 880 Hz, 57 gives 220 Hz.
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
