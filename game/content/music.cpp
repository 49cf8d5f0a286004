#include "game/content/music.h"

#include <algorithm>
#include <cmath>

#include "game/content/music_composer.h"
#include "game/content/synth.h"

namespace game::content {

namespace {

constexpr float kMusicLoudness = 0.14f;  // whole-piece RMS every piece is brought to

// Dry voices go straight to the mix; echoed ones get the tempo-synced delay first.
struct Buses {
    std::vector<float> dry, echo;
};

float Detune(float hz, float semitones) { return hz * std::pow(2.0f, semitones / 12.0f); }

void RenderNote(Buses& bus, int rate, const NoteEvent& n, uint32_t seed) {
    const float hz = MidiToHz(n.midi), v = n.velocity, held = n.duration;
    auto dry = [&](const ToneDesc& d) { AddTone(bus.dry, rate, n.start, d); };
    auto echo = [&](const ToneDesc& d) { AddTone(bus.echo, rate, n.start, d); };
    const float phase = static_cast<float>(seed % 97u) / 97.0f;
    switch (n.instrument) {
        case Instrument::Pad:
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
            echo({.wave = Waveform::Saw,
                  .frequency = Detune(hz, 0.1f),
                  .duration = held,
                  .envelope = {0.01f, 0.1f, 0.75f, 0.08f},
                  .gain = 0.04f * v,
                  .lowPass = 2500.0f});
            break;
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
    const bool preview = maxSeconds > 0.0f && maxSeconds < score.seconds;
    const float seconds = preview ? maxSeconds : score.seconds;
    const size_t length = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
    Buses bus;
    bus.dry.reserve(length + static_cast<size_t>(sampleRate) * 6);
    bus.echo.reserve(bus.dry.capacity());
    for (size_t i = 0; i < score.notes.size(); ++i) {
        if (score.notes[i].start >= seconds) continue;
        RenderNote(bus, sampleRate, score.notes[i], score.seed * 7919u + static_cast<uint32_t>(i));
    }
    bus.dry.resize(length, 0.0f);
    bus.echo.resize(length, 0.0f);

    const float beat = 60.0f / score.bpm;
    const bool menu = score.mood == MusicMood::Menu;
    ApplyEcho(bus.echo, sampleRate, 0.75f * beat, menu ? 0.45f : 0.3f, menu ? 0.45f : 0.3f);
    MixInto(bus.dry, bus.echo, 0);
    ApplyReverb(bus.dry, sampleRate, menu ? 0.85f : 0.5f, 0.5f, menu ? 0.35f : 0.08f);
    if (!menu) {
        // Round off the drum transients so the driving pieces reach the same loudness as the calm ones.
        NormalizePeak(bus.dry, 1.0f);
        ApplyDrive(bus.dry, 1.8f);
    }
    ApplyFade(bus.dry, sampleRate, 0.02f, preview ? 0.5f : (menu ? 3.0f : 1.5f));
    NormalizeMusic(bus.dry);
    return MakeClip(std::move(name), sampleRate, std::move(bus.dry));
}

engine::AudioClipPtr MakeMusicPiece(MusicMood mood, int index, float maxSeconds) {
    const MusicScore score = ComposeMusic(mood, MusicPieceSeed(mood, index));
    return RenderMusic(score, MusicPieceName(mood, index), kMusicSampleRate, maxSeconds);
}

engine::AudioClipPtr MakeSilentMusicPiece(MusicMood mood, int index) {
    const MusicScore score = ComposeMusic(mood, MusicPieceSeed(mood, index));
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = MusicPieceName(mood, index);
    clip->frequency = kMusicSampleRate;
    clip->channels = 1;
    clip->silentFrames = static_cast<size_t>(score.seconds * static_cast<float>(kMusicSampleRate));
    return clip;
}

std::vector<engine::AudioClipPtr> MakeMusic(MusicMood mood) {
    std::vector<engine::AudioClipPtr> pieces;
    for (int i = 0; i < kMusicPiecesPerMood; ++i) pieces.push_back(MakeMusicPiece(mood, i));
    return pieces;
}

}  // namespace game::content
