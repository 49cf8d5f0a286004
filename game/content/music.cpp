/*
 * Turns a composed score into an audio clip in one of two ways: rendering the whole piece into
 * buffers, or generating it block by block on demand. Both expand notes through the same
 * instrument table into a dry and an echo bus, then apply echo, reverb, drive for pieces outside
 * the menu mood, fades and a final level. The on-demand way first runs through the piece once or
 * twice to measure its levels and stores them in a plan that its generators share. The two chains
 * must change together, including note seeds and the order tones are added in, or a streamed piece
 * stops matching a rendered one.
 */
#include "game/content/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "game/content/music_composer.h"
#include "game/content/synth.h"

namespace game::content {

namespace {

constexpr float kMusicLoudness = 0.14f;  // whole-piece RMS every piece is brought to

// Dry voices go straight to the mix; echoed ones get the tempo-synced delay first.
struct Buses {
    std::vector<float> dry, echo;
};

// Twelve semitones double the frequency, so 440 Hz moved by 0.1 gives about 442.5 Hz.
float Detune(float hz, float semitones) { return hz * std::pow(2.0f, semitones / 12.0f); }

// The tones of a note, in order, each with whether it goes through the echo.
template <class Add> void ForEachTone(const NoteEvent& n, uint32_t seed, Add&& add) {
    // The callback runs synchronously, once per tone and in a fixed order, and the streaming path
    // numbers tones by that order.
    const float hz = MidiToHz(n.midi), v = n.velocity, held = n.duration;
    auto dry = [&](const ToneDesc& d) { add(false, d); };
    auto echo = [&](const ToneDesc& d) { add(true, d); };
    // Maps the seed to a start phase in [0, 1), so seed 100 gives 3/97, about 0.03. Only the Pad
    // saws use it; the noise tones take the seed itself.
    const float phase = static_cast<float>(seed % 97u) / 97.0f;
    switch (n.instrument) {
        case Instrument::Pad:
            // These offsets go to Detune as semitones. At 440 Hz the two saws land about 2 Hz
            // below and above the note and beat slowly against each other.
            for (float cents : {-0.08f, 0.08f})
                dry({.wave = Waveform::Saw,
                     .frequency = Detune(hz, cents),
                     .duration = held,
                     .envelope = {1.2f, 0.5f, 0.8f, 1.8f},
                     .gain = 0.06f * v,
                     .lowPass = 1100.0f,
                     .filterPoles = 2,
                     .phase = phase + cents});
            dry({.wave = Waveform::Triangle,
                 .frequency = hz,
                 .duration = held,
                 .envelope = {1.0f, 0.5f, 0.8f, 1.8f},
                 .gain = 0.05f * v});
            break;
        case Instrument::SubBass:
            dry({.frequency = hz, .duration = held, .envelope = {0.4f, 0.3f, 0.8f, 1.0f}, .gain = 0.22f * v});
            break;
        case Instrument::Pluck:
            echo({.wave = Waveform::Triangle,
                  .frequency = hz,
                  .duration = held,
                  .envelope = {0.003f, 0.25f, 0.15f, 0.4f},
                  .gain = 0.12f * v,
                  .lowPass = 3000.0f});
            echo({.frequency = hz * 2.0f,
                  .duration = held * 0.5f,
                  .envelope = {0.003f, 0.15f, 0.0f, 0.2f},
                  .gain = 0.04f * v});
            break;
        // The note's length is ignored here. The last envelope time is 2, 1, 0.67 and 0.5 seconds
        // for the four partials, so higher ones die away sooner, and the ratios 3.01 and 4.17 are
        // off the harmonic series, which gives the metallic colour.
        case Instrument::Bell: {
            const float ratios[] = {1.0f, 2.0f, 3.01f, 4.17f};
            const float gains[] = {1.0f, 0.35f, 0.14f, 0.07f};
            for (int i = 0; i < 4; ++i)
                echo({.frequency = hz * ratios[i],
                      .duration = 0.0f,
                      .envelope = {0.003f, 0.0f, 0.0f, 2.0f / (1.0f + static_cast<float>(i))},
                      .gain = 0.1f * v * gains[i]});
            break;
        }
        case Instrument::Bass:
            dry({.wave = Waveform::Saw,
                 .frequency = hz,
                 .duration = held,
                 .envelope = {0.003f, 0.15f, 0.6f, 0.05f},
                 .gain = 0.16f * v,
                 .lowPass = 1600.0f,
                 .lowPassEnd = 250.0f,
                 .filterPoles = 2});
            dry({.wave = Waveform::Square,
                 .frequency = hz,
                 .duration = held,
                 .envelope = {0.003f, 0.15f, 0.6f, 0.05f},
                 .gain = 0.08f * v,
                 .lowPass = 600.0f,
                 .filterPoles = 2});
            break;
        case Instrument::Lead:
            echo({.wave = Waveform::Square,
                  .frequency = hz,
                  .duration = held,
                  .envelope = {0.01f, 0.1f, 0.75f, 0.08f},
                  .gain = 0.07f * v,
                  .pulseWidth = 0.3f,
                  .lowPass = 3200.0f,
                  .vibratoRate = 5.5f,
                  .vibratoDepth = 0.12f});
            // A quieter saw 0.1 semitone sharp thickens the square above.
            echo({.wave = Waveform::Saw,
                  .frequency = Detune(hz, 0.1f),
                  .duration = held,
                  .envelope = {0.01f, 0.1f, 0.75f, 0.08f},
                  .gain = 0.04f * v,
                  .lowPass = 2500.0f});
            break;
        // From here down the drums ignore the note's pitch and length; only velocity and, for the
        // noise tones, the seed change the sound.
        case Instrument::Kick:
            dry({.frequency = 150.0f,
                 .endFrequency = 45.0f,
                 .duration = 0.07f,
                 .envelope = {0.001f, 0.25f, 0.0f, 0.1f},
                 .gain = 0.5f * v});
            dry({.wave = Waveform::Noise,
                 .frequency = 0.0f,
                 .duration = 0.002f,
                 .envelope = {0.0005f, 0.004f, 0.0f, 0.002f},
                 .gain = 0.1f * v,
                 .highPass = 2000.0f,
                 .seed = seed});
            break;
        case Instrument::Snare:
            dry({.wave = Waveform::Triangle,
                 .frequency = 190.0f,
                 .endFrequency = 160.0f,
                 .duration = 0.03f,
                 .envelope = {0.001f, 0.1f, 0.0f, 0.04f},
                 .gain = 0.2f * v});
            dry({.wave = Waveform::Noise,
                 .frequency = 0.0f,
                 .duration = 0.02f,
                 .envelope = {0.001f, 0.18f, 0.0f, 0.06f},
                 .gain = 0.25f * v,
                 .lowPass = 7000.0f,
                 .highPass = 800.0f,
                 .seed = seed});
            break;
        case Instrument::HiHat:
            dry({.wave = Waveform::Noise,
                 .frequency = 0.0f,
                 .duration = 0.005f,
                 .envelope = {0.001f, 0.04f, 0.0f, 0.02f},
                 .gain = 0.12f * v,
                 .highPass = 7000.0f,
                 .filterPoles = 2,
                 .seed = seed});
            break;
        case Instrument::OpenHat:
            dry({.wave = Waveform::Noise,
                 .frequency = 0.0f,
                 .duration = 0.1f,
                 .envelope = {0.002f, 0.2f, 0.2f, 0.1f},
                 .gain = 0.09f * v,
                 .highPass = 6000.0f,
                 .filterPoles = 2,
                 .seed = seed});
            break;
        case Instrument::Crash:
            dry({.wave = Waveform::Noise,
                 .frequency = 0.0f,
                 .duration = 0.05f,
                 .envelope = {0.002f, 1.2f, 0.0f, 0.4f},
                 .gain = 0.12f * v,
                 .highPass = 3000.0f,
                 .seed = seed});
            break;
    }
}

void RenderNote(Buses& bus, int rate, const NoteEvent& n, uint32_t seed) {
    ForEachTone(n, seed, [&](bool echoed, const ToneDesc& d) {
        AddTone(echoed ? bus.echo : bus.dry, rate, n.start, d);
    });
}

// The note's index in the score, not its place in start order, makes the seed, so both ways of
// rendering give a note the same noise. Score seed 3 and note 10 give 3 * 7919 + 10 = 23767;
// overflow simply wraps.
uint32_t NoteSeed(const MusicScore& score, size_t note) {
    return score.seed * 7919u + static_cast<uint32_t>(note);
}
// These settings are shared by RenderMusic and MusicGenerator, so a change here reaches both
// chains.
float EchoFeedback(bool menu) { return menu ? 0.45f : 0.3f; }
float ReverbRoom(bool menu) { return menu ? 0.85f : 0.5f; }
float ReverbWet(bool menu) { return menu ? 0.35f : 0.08f; }
// A preview gets the short fade whatever the mood.
float FadeOutSeconds(bool menu, bool preview) { return preview ? 0.5f : (menu ? 3.0f : 1.5f); }
constexpr float kFadeIn = 0.02f, kDrive = 1.8f;

// A whole piece as RenderMusic makes it, and what its sample-by-sample making needs to know.
struct MusicPlan {
    // MakeStreamedMusicPiece fills the plan in stages: notes, length and fades first, then
    // peakGain, then loudness. Each measuring pass reads what the earlier stages set, so that
    // order matters. Afterwards generators only read it.
    MusicScore score;
    int rate = kMusicSampleRate;
    size_t length = 0;              // samples
    std::vector<uint32_t> byStart;  // notes that sound, by first sample (then by index)
    size_t fadeIn = 0, fadeOut = 0;
    float peakGain = 1.0f;  // driving pieces: to a peak of 1 before the drive
    float loudness = 1.0f;  // the final level
    // Stays false for a silent piece, which has no level to scale from.
    bool scaleLoudness = false;
    bool menu() const { return score.mood == MusicMood::Menu; }
    size_t FirstSample(uint32_t note) const { return ToSamples(score.notes[note].start, rate); }
};

// Makes a piece's samples in order, holding only the tones sounding now and the effects' short
// delay lines. Every step is the one RenderMusic takes over the whole buffer, in the same order,
// so the samples are the same.
class MusicGenerator : public engine::ClipGenerator {
public:
    // How far along the chain the samples are taken: the loudness passes look at the middle.
    enum class Stage { AfterReverb, AfterFade, Final };

    // The echo delay is three quarters of a beat: at 120 bpm, 0.75 * 0.5 = 0.375 seconds. The
    // initialisers of echo_ and reverb_ read plan_, so plan_ must stay declared before them.
    explicit MusicGenerator(std::shared_ptr<const MusicPlan> plan, Stage stage = Stage::Final)
        : plan_(std::move(plan)),
          stage_(stage),
          echo_(plan_->rate, 0.75f * (60.0f / plan_->score.bpm), EchoFeedback(plan_->menu()),
                EchoFeedback(plan_->menu())),
          reverb_(plan_->rate, ReverbRoom(plan_->menu()), 0.5f, ReverbWet(plan_->menu())) {
        sounding_.reserve(256);
    }

    // Clears all that carries over from one block to the next, including the echo and reverb
    // tails; otherwise the end of the last run would ring into the new start.
    void Restart() override {
        pos_ = 0;
        nextNote_ = 0;
        sounding_.clear();
        echo_.Reset();
        reverb_.Reset();
    }

    void Generate(int16_t* out, size_t count) override {
        std::array<float, kBlock> block;
        while (count > 0) {
            // Make's scratch buses hold kBlock samples, so longer requests are split: 1200 samples
            // become 512, 512 and 176.
            const size_t n = std::min(count, kBlock);
            Make(block.data(), n);
            for (size_t i = 0; i < n; ++i) out[i] = engine::AudioClip::ToPcm16(block[i]);
            out += n;
            count -= n;
        }
    }

    // The next n <= kBlock samples as floats, at this generator's stage; 0 past the end.
    void Make(float* out, size_t n);
    static constexpr size_t kBlock = 512;

private:
    struct Sounding {
        uint64_t order;  // note index, then tone index: the order RenderMusic adds them in
        bool echoed;
        size_t first;  // the tone's first sample
        ToneVoice voice;
    };
    void StartNotesBefore(size_t end);

    std::shared_ptr<const MusicPlan> plan_;
    Stage stage_;
    size_t pos_ = 0, nextNote_ = 0;
    std::vector<Sounding> sounding_;
    EchoLine echo_;
    Reverb reverb_;
    std::array<float, kBlock> dry_{}, echoed_{};
};

// Starts the notes whose first sample lies before end. byStart is sorted by first sample, so the
// loop can stop at the first later note, and nextNote_ stays there for the next block, so no note
// starts twice in one run.
void MusicGenerator::StartNotesBefore(size_t end) {
    const MusicPlan& p = *plan_;
    for (; nextNote_ < p.byStart.size(); ++nextNote_) {
        const uint32_t note = p.byStart[nextNote_];
        const size_t first = p.FirstSample(note);
        if (first >= end) break;
        uint64_t tone = 0;
        ForEachTone(p.score.notes[note], NoteSeed(p.score, note), [&](bool echoed, const ToneDesc& d) {
            // The note index sits above an 8-bit tone number, so note 5, tone 2 gets 5 * 256 + 2 =
            // 1282. A note may therefore have at most 256 tones before keys run into the next
            // note's.
            Sounding s{(static_cast<uint64_t>(note) << 8) | tone++, echoed, first, ToneVoice(p.rate, d)};
            if (s.voice.length() == 0) return;
            // Notes arrive by start time but must be summed by score index. Float addition gives
            // slightly different results in a different order, so the list is kept sorted by key.
            auto at = std::upper_bound(sounding_.begin(), sounding_.end(), s.order,
                                       [](uint64_t o, const Sounding& x) { return o < x.order; });
            sounding_.insert(at, std::move(s));
        });
    }
}

void MusicGenerator::Make(float* out, size_t n) {
    const MusicPlan& p = *plan_;
    const size_t end = std::min(pos_ + n, p.length);
    std::fill(out, out + n, 0.0f);
    // Past the end the output is already zeroed, and neither the position nor the effects move on.
    if (pos_ >= end) return;
    const size_t count = end - pos_;
    std::fill(dry_.begin(), dry_.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    std::fill(echoed_.begin(), echoed_.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    StartNotesBefore(end);
    for (Sounding& s : sounding_) {
        // With pos_ 1024 and end 1536, a tone whose first sample is 1300 starts 276 samples into
        // the bus and has 236 to fill. If it lasts longer, its next sample is 1536, the start of
        // the next block.
        const size_t at = s.first + s.voice.rendered();  // >= pos_: a tone is made without gaps
        if (at >= end) continue;
        float* bus = (s.echoed ? echoed_.data() : dry_.data()) + (at - pos_);
        s.voice.Render(bus, end - at);
    }
    // Finished tones must go now: in the next block their position would lie before pos_ and the
    // bus offset would underflow. erase_if keeps the remaining order, which the sorted insert
    // relies on.
    std::erase_if(sounding_, [&](const Sounding& s) {
        return s.voice.rendered() == s.voice.length() || s.first + s.voice.rendered() >= p.length;
    });
    const bool drive = !p.menu();
    // Scales the curve so that an input of 1 comes out at 0.999 once the last factor is applied.
    // Quieter samples are lifted relative to the peak: 0.5 becomes about 0.76.
    const float norm = 1.0f / std::tanh(kDrive);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = pos_ + i;
        float d = dry_[i];
        // The echo runs on every sample, even when its bus is silent, because its tail outlasts
        // the notes.
        d += echo_.Process(echoed_[i]) * 1.0f;
        d = reverb_.Process(d);
        if (stage_ != Stage::AfterReverb) {
            if (drive) {
                d *= p.peakGain;
                d = std::tanh(d * kDrive) * norm * 0.999f;
            }
            // The first sample is silent. A zero fade length never enters this branch, so nothing
            // is divided by zero.
            if (at < p.fadeIn) d *= static_cast<float>(at) / static_cast<float>(p.fadeIn);
            // With length 1000 and fadeOut 100, sample 900 is scaled by 0.99 and sample 999 by 0.
            // A zero fadeOut never meets the condition, as at stays below length.
            if (at + p.fadeOut >= p.length)
                d *= static_cast<float>(p.length - 1 - at) / static_cast<float>(p.fadeOut);
            if (stage_ == Stage::Final && p.scaleLoudness) d *= p.loudness;
        }
        out[i] = d;
    }
    pos_ = end;
}

// Takes the smaller of two gains, so the peak limit wins over loudness. An RMS of 0.07 asks for a
// gain of 2, but a piece with high peaks gets less and stays quieter than the target. Silence is
// left as it is.
void NormalizeMusic(std::vector<float>& samples) {
    const float rms = Rms(samples), peak = Peak(samples);
    if (rms <= 0.0f || peak <= 0.0f) return;
    const float g = std::min(kMusicLoudness / rms, kMusicPeak / peak);
    for (float& s : samples) s *= g;
}

}  // namespace

std::string MusicPieceName(MusicMood mood, int index) {
    return std::string(mood == MusicMood::Menu ? "menu_" : "game_") + std::to_string(index + 1);
}

// An index outside the range takes the nearest piece's seed. If kMusicPiecesPerMood grows, both
// tables need new entries, since the language fills missing ones with 0.
uint32_t MusicPieceSeed(MusicMood mood, int index) {
    // Chosen so the pieces of a mood differ in mode, key and tempo.
    static constexpr uint32_t menu[kMusicPiecesPerMood] = {3, 8};
    static constexpr uint32_t game[kMusicPiecesPerMood] = {5, 12};
    const int i = std::clamp(index, 0, kMusicPiecesPerMood - 1);
    return mood == MusicMood::Menu ? menu[i] : game[i];
}

engine::AudioClipPtr RenderMusic(const MusicScore& score, std::string name, int sampleRate,
                                 float maxSeconds) {
    if (sampleRate <= 0) sampleRate = kMusicSampleRate;
    // Only a positive limit shorter than the piece makes a preview; zero, negative or longer
    // values render it whole. A preview's level is set from the excerpt alone.
    const bool preview = maxSeconds > 0.0f && maxSeconds < score.seconds;
    const float seconds = preview ? maxSeconds : score.seconds;
    const size_t length = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
    Buses bus;
    bus.dry.reserve(length + static_cast<size_t>(sampleRate) * 6);
    bus.echo.reserve(bus.dry.capacity());
    for (size_t i = 0; i < score.notes.size(); ++i) {
        // Skipped notes still count in the index, so the others keep their seeds in a preview.
        if (score.notes[i].start >= seconds) continue;
        RenderNote(bus, sampleRate, score.notes[i], NoteSeed(score, i));
    }
    // Cuts off tails that ring past the end and pads a short bus, so both have the same length
    // before mixing.
    bus.dry.resize(length, 0.0f);
    bus.echo.resize(length, 0.0f);

    const float beat = 60.0f / score.bpm;
    const bool menu = score.mood == MusicMood::Menu;
    ApplyEcho(bus.echo, sampleRate, 0.75f * beat, EchoFeedback(menu), EchoFeedback(menu));
    MixInto(bus.dry, bus.echo, 0);
    ApplyReverb(bus.dry, sampleRate, ReverbRoom(menu), 0.5f, ReverbWet(menu));
    if (!menu) {
        // Round off the drum transients so the driving pieces reach the same loudness as the calm ones.
        NormalizePeak(bus.dry, 1.0f);
        ApplyDrive(bus.dry, kDrive);
    }
    // Fading comes before the level is measured, so the fades count towards the loudness; the
    // AfterFade stage measures at the same point.
    ApplyFade(bus.dry, sampleRate, kFadeIn, FadeOutSeconds(menu, preview));
    NormalizeMusic(bus.dry);
    return MakeClip(std::move(name), sampleRate, std::move(bus.dry));
}

engine::AudioClipPtr MakeMusicPiece(MusicMood mood, int index, float maxSeconds) {
    const MusicScore score = ComposeMusic(mood, MusicPieceSeed(mood, index));
    return RenderMusic(score, MusicPieceName(mood, index), kMusicSampleRate, maxSeconds);
}

// Still composes the score, because the clip's length comes from it, but renders no samples.
engine::AudioClipPtr MakeSilentMusicPiece(MusicMood mood, int index) {
    const MusicScore score = ComposeMusic(mood, MusicPieceSeed(mood, index));
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = MusicPieceName(mood, index);
    clip->frequency = kMusicSampleRate;
    clip->channels = 1;
    clip->silentFrames = static_cast<size_t>(score.seconds * static_cast<float>(kMusicSampleRate));
    return clip;
}

engine::AudioClipPtr MakeStreamedMusicPiece(MusicMood mood, int index) {
    auto plan = std::make_shared<MusicPlan>();
    plan->score = ComposeMusic(mood, MusicPieceSeed(mood, index));
    const MusicScore& score = plan->score;
    plan->length = static_cast<size_t>(score.seconds * static_cast<float>(plan->rate));
    for (uint32_t i = 0; i < score.notes.size(); ++i)
        if (score.notes[i].start < score.seconds) plan->byStart.push_back(i);
    // Indices were pushed in rising order, so the stable sort leaves notes with the same first
    // sample in score order.
    std::stable_sort(plan->byStart.begin(), plan->byStart.end(),
                     [&](uint32_t a, uint32_t b) { return plan->FirstSample(a) < plan->FirstSample(b); });
    // Both fades are capped at the piece's length, so a very short piece fades over all of its
    // samples.
    plan->fadeIn = std::min(ToSamples(kFadeIn, plan->rate), plan->length);
    plan->fadeOut = std::min(ToSamples(FadeOutSeconds(plan->menu(), false), plan->rate), plan->length);
    // The whole-piece levels, from passes that make the piece and keep only their sums.
    auto pass = [&](MusicGenerator::Stage stage, auto&& take) {
        // A new generator starts from the first sample and sees the levels set in the plan so far.
        MusicGenerator g(plan, stage);
        std::array<float, MusicGenerator::kBlock> block;
        for (size_t at = 0; at < plan->length; at += block.size()) {
            const size_t n = std::min(block.size(), plan->length - at);
            g.Make(block.data(), n);
            for (size_t i = 0; i < n; ++i) take(block[i]);
        }
    };
    // Menu pieces skip this pass because peakGain is used only ahead of the drive.
    if (!plan->menu()) {
        float peak = 0.0f;
        pass(MusicGenerator::Stage::AfterReverb, [&](float s) { peak = std::max(peak, std::abs(s)); });
        if (peak > 0.0f) plan->peakGain = 1.0f / peak;
    }
    float peak = 0.0f;
    double sum = 0.0;
    pass(MusicGenerator::Stage::AfterFade, [&](float s) {
        peak = std::max(peak, std::abs(s));
        // Summed in double, as a float total would lose small squares over millions of samples.
        sum += static_cast<double>(s) * s;
    });
    const float rms =
        plan->length ? static_cast<float>(std::sqrt(sum / static_cast<double>(plan->length))) : 0.0f;
    plan->scaleLoudness = rms > 0.0f && peak > 0.0f;
    // The same rule as NormalizeMusic; keep the two in step.
    if (plan->scaleLoudness) plan->loudness = std::min(kMusicLoudness / rms, kMusicPeak / peak);

    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = MusicPieceName(mood, index);
    clip->frequency = plan->rate;
    clip->channels = 1;
    clip->generatedFrames = plan->length;
    // Each call gives a generator with its own position and effect state. The captured pointer
    // keeps the shared plan alive as long as the clip or a generator needs it.
    clip->makeGenerator = [plan]() -> std::unique_ptr<engine::ClipGenerator> {
        return std::make_unique<MusicGenerator>(plan);
    };
    return clip;
}

// Renders every piece of the mood in full before returning.
std::vector<engine::AudioClipPtr> MakeMusic(MusicMood mood) {
    std::vector<engine::AudioClipPtr> pieces;
    for (int i = 0; i < kMusicPiecesPerMood; ++i) pieces.push_back(MakeMusicPiece(mood, i));
    return pieces;
}

}  // namespace game::content
