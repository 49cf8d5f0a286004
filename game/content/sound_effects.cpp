/*
 * Builds short game sounds from layered tones and noise bursts. A recipe function writes its
 * layers into an empty buffer, then may run echo, reverb or drive over the mix, so a layer added
 * after those calls would miss them. The recipe table ties a name to each function, and the public
 * functions look up or walk that table. Render then trims silence and evens out loudness, which is
 * why gains inside a recipe matter mainly relative to each other.
 */
#include "game/content/sound_effects.h"

#include <functional>
#include <utility>

#include "game/content/synth.h"

namespace game::content {

namespace {

using Buffer = std::vector<float>;
// Every buffer here is written and processed at this one rate; a second rate in the same buffer
// would shift pitch and timing.
constexpr int R = kSoundSampleRate;
// Loudest 50 ms window of every effect; short clicks stop at the peak limit instead.
constexpr float kSoundLoudness = 0.2f;

// Fixes the sample rate for the recipes. Designated initialisers must follow the declaration order
// of ToneDesc, so keep the field order when editing a call.
void Tone(Buffer& b, float at, const ToneDesc& d) { AddTone(b, R, at, d); }

// A struck note that dies away: no sustain.
Adsr Struck(float decay, float release = 0.02f, float attack = 0.002f) {
    // The third value is the sustain level; at zero the note fades through its decay even while it
    // is held.
    return {attack, decay, 0.0f, release};
}

// A soft bell: near-harmonic partials, the higher ones dying first.
void Bell(Buffer& b, float at, float hz, float gain, float decay) {
    // Partial i fades over decay / (1 + 0.8 * i): a decay of 0.9 s gives about 0.9, 0.5, 0.35 and
    // 0.26 s. With a duration of 0 the release does all the fading. The ratios 3.01 and 4.17 are
    // slightly off whole numbers, which keeps the sound from turning into a plain organ tone.
    const float ratios[] = {1.0f, 2.0f, 3.01f, 4.17f};
    const float gains[] = {1.0f, 0.35f, 0.14f, 0.07f};
    for (int i = 0; i < 4; ++i)
        Tone(b, at,
             {.frequency = hz * ratios[i],
              .duration = 0.0f,
              .envelope = {0.002f, 0.0f, 0.0f, decay / (1.0f + 0.8f * static_cast<float>(i))},
              .gain = gain * gains[i]});
}

// A falling sine: the body of impacts and clunks.
void Thump(Buffer& b, float at, float from, float to, float length, float gain) {
    // Every time but the attack scales with length: 0.25 gives a duration of 0.1 s, a decay of
    // 0.15 s and a release of 0.1 s. The attack stays at 1 ms, so the onset is sharp at any
    // length.
    Tone(b, at,
         {.frequency = from,
          .endFrequency = to,
          .duration = length * 0.4f,
          .envelope = {0.001f, length * 0.6f, 0.0f, length * 0.4f},
          .gain = gain});
}

// Inharmonic square partials with a quick decay: struck metal.
void Clank(Buffer& b, float at, std::initializer_list<float> partials, float decay, float gain) {
    // The seed goes up with each partial, and the closing noise burst takes the next value: three
    // partials use 11, 12 and 13, and the burst 14.
    uint32_t seed = 11;
    for (float hz : partials) {
        Tone(b, at,
             {.wave = Waveform::Square,
              .frequency = hz,
              .duration = decay,
              .envelope = Struck(decay, 0.04f, 0.0005f),
              .gain = gain,
              .pulseWidth = 0.3f,
              .lowPass = 4500.0f,
              .seed = seed++});
    }
    // The burst is the moment of contact: very short, and 2.5 times as loud as one partial, so a
    // gain of 0.2 gives 0.5.
    Tone(b, at,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.02f,
          .envelope = Struck(0.02f, 0.01f, 0.0005f),
          .gain = gain * 2.5f,
          .highPass = 1500.0f,
          .seed = seed});
}

// ---- the effects ----

void Click(Buffer& b) {
    // A tick of high noise marks the contact, and the short falling sine below gives it a pitch.
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.001f,
          .envelope = Struck(0.004f, 0.002f, 0.0003f),
          .gain = 0.6f,
          .highPass = 2500.0f});
    Tone(b, 0.0f,
         {.frequency = 2600.0f,
          .endFrequency = 1500.0f,
          .duration = 0.008f,
          .envelope = Struck(0.012f, 0.006f, 0.0003f),
          .gain = 0.8f});
}

void Swipe(Buffer& b) {
    // Both cutoffs rise together, so the audible band slides from about 250-700 Hz up to 1800-7000
    // Hz, and that movement makes the swish. Attack plus decay equal the 0.16 s duration, so there
    // is no steady part.
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.16f,
          .envelope = {0.09f, 0.07f, 0.4f, 0.09f},
          .lowPass = 700.0f,
          .lowPassEnd = 7000.0f,
          .highPass = 250.0f,
          .highPassEnd = 1800.0f,
          .filterPoles = 2,
          .seed = 3});
}

void Button(Buffer& b) {
    Tone(b, 0.0f,
         {.frequency = 700.0f,
          .endFrequency = 460.0f,
          .duration = 0.04f,
          .envelope = Struck(0.06f, 0.02f, 0.001f)});
    // Exactly an octave above the sine at both ends of the glide, 1400 over 700 and 920 over 460,
    // so the two fall as one sound. It is shorter and quieter, brightening just the start.
    Tone(b, 0.0f,
         {.wave = Waveform::Triangle,
          .frequency = 1400.0f,
          .endFrequency = 920.0f,
          .duration = 0.02f,
          .envelope = Struck(0.035f, 0.01f, 0.001f),
          .gain = 0.3f});
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.001f,
          .envelope = Struck(0.004f, 0.002f, 0.0003f),
          .gain = 0.3f,
          .highPass = 3000.0f});
}

void ButtonGood(Buffer& b) {
    // Seven semitones apart, a rising fifth. The second note enters after 75 ms, while the first
    // is still fading.
    const float notes[] = {84.0f, 91.0f};
    for (int i = 0; i < 2; ++i) {
        const float hz = MidiToHz(notes[i]), at = 0.075f * static_cast<float>(i);
        Tone(b, at,
             {.wave = Waveform::Triangle,
              .frequency = hz,
              .duration = 0.05f,
              .envelope = Struck(0.14f, 0.05f),
              .gain = 0.8f});
        Tone(b, at,
             {.frequency = hz * 2.0f, .duration = 0.03f, .envelope = Struck(0.08f, 0.03f), .gain = 0.25f});
    }
    ApplyEcho(b, R, 0.09f, 0.25f, 0.22f, 0.3f);
}

void ButtonBad(Buffer& b) {
    // Two falling slides, the second lower than the first. It starts at 0.13 s, after the first
    // one's 0.09 s and its 0.03 s release, so they stay separate.
    const std::pair<float, float> steps[] = {{210.0f, 170.0f}, {165.0f, 125.0f}};
    for (int i = 0; i < 2; ++i) {
        const float at = 0.13f * static_cast<float>(i), length = i == 0 ? 0.09f : 0.15f;
        Tone(b, at,
             {.wave = Waveform::Square,
              .frequency = steps[i].first,
              .endFrequency = steps[i].second,
              .duration = length,
              .envelope = {0.002f, 0.03f, 0.7f, 0.03f},
              .gain = 0.6f,
              .lowPass = 1600.0f});
        // The saw runs 1.2 percent sharp of the square, about 2.5 Hz at 210 Hz, and the slow
        // beating between them makes the tone sour. Both ends use the same factor so the detuning
        // holds through the slide.
        Tone(b, at,
             {.wave = Waveform::Saw,
              .frequency = steps[i].first * 1.012f,
              .endFrequency = steps[i].second * 1.012f,
              .duration = length,
              .envelope = {0.002f, 0.03f, 0.7f, 0.03f},
              .gain = 0.3f,
              .lowPass = 1200.0f});
    }
}

void Win(Buffer& b) {
    // A rising major arpeggio, one note every 90 ms, so the last starts at 0.27 s and the chord
    // follows at 0.38 s.
    const float run[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (int i = 0; i < 4; ++i) {
        const float hz = MidiToHz(run[i]), at = 0.09f * static_cast<float>(i);
        Tone(b, at,
             {.wave = Waveform::Square,
              .frequency = hz,
              .duration = 0.07f,
              .envelope = {0.003f, 0.1f, 0.3f, 0.06f},
              .gain = 0.4f,
              .pulseWidth = 0.3f,
              .lowPass = 4500.0f});
        Tone(b, at,
             {.wave = Waveform::Triangle,
              .frequency = hz * 0.5f,
              .duration = 0.07f,
              .envelope = Struck(0.12f, 0.05f),
              .gain = 0.35f});
    }
    // The same major triad as the run, held with vibrato while its low pass closes from 5000 to
    // 1500 Hz. Each note has a triangle an octave below for body.
    for (float note : {84.0f, 88.0f, 91.0f}) {
        Tone(b, 0.38f,
             {.wave = Waveform::Square,
              .frequency = MidiToHz(note),
              .duration = 0.55f,
              .envelope = {0.01f, 0.2f, 0.6f, 0.35f},
              .gain = 0.25f,
              .pulseWidth = 0.25f,
              .lowPass = 5000.0f,
              .lowPassEnd = 1500.0f,
              .vibratoRate = 5.5f,
              .vibratoDepth = 0.15f});
        Tone(b, 0.38f,
             {.wave = Waveform::Triangle,
              .frequency = MidiToHz(note - 12.0f),
              .duration = 0.55f,
              .envelope = {0.01f, 0.2f, 0.6f, 0.35f},
              .gain = 0.2f});
    }
    // Four high notes from 0.42 to 0.60 s, laid over the start of the chord. With no duration and
    // no decay, their release is what is heard.
    const float sparkle[] = {96.0f, 100.0f, 103.0f, 108.0f};
    for (int i = 0; i < 4; ++i)
        Tone(b, 0.42f + 0.06f * static_cast<float>(i),
             {.frequency = MidiToHz(sparkle[i]),
              .duration = 0.0f,
              .envelope = Struck(0.0f, 0.12f),
              .gain = 0.15f});
    // Echo runs before reverb, so the repeats are reverberated as well.
    ApplyEcho(b, R, 0.13f, 0.3f, 0.25f, 0.5f);
    ApplyReverb(b, R, 0.5f, 0.5f, 0.15f, 0.4f);
}

void Lose(Buffer& b) {
    // Three semitone steps down, 0.28 s apart. Each note also sags by 1.5 percent, about a quarter
    // of a semitone.
    const float steps[] = {67.0f, 66.0f, 65.0f};
    for (int i = 0; i < 3; ++i) {
        const float hz = MidiToHz(steps[i]), at = 0.28f * static_cast<float>(i);
        Tone(b, at,
             {.wave = Waveform::Saw,
              .frequency = hz,
              .endFrequency = hz * 0.985f,
              .duration = 0.2f,
              .envelope = {0.01f, 0.1f, 0.7f, 0.06f},
              .gain = 0.45f,
              .lowPass = 1800.0f});
        Tone(b, at,
             {.wave = Waveform::Square,
              .frequency = hz * 0.5f,
              .duration = 0.2f,
              .envelope = {0.01f, 0.1f, 0.7f, 0.06f},
              .gain = 0.2f,
              .lowPass = 900.0f});
    }
    // The fourth step, at 0.84 s, keeps the 0.28 s spacing. It slides down four semitones, from 64
    // to 60, with vibrato and a closing filter.
    const float hz = MidiToHz(64.0f);
    Tone(b, 0.84f,
         {.wave = Waveform::Saw,
          .frequency = hz,
          .endFrequency = MidiToHz(60.0f),
          .duration = 0.75f,
          .envelope = {0.01f, 0.2f, 0.75f, 0.3f},
          .gain = 0.45f,
          .lowPass = 1800.0f,
          .lowPassEnd = 400.0f,
          .vibratoRate = 4.5f,
          .vibratoDepth = 0.3f});
    // Half the saw's frequency at the start and note 48 at the end keep this layer an octave below
    // the saw for the whole slide; change both ends together.
    Tone(b, 0.84f,
         {.wave = Waveform::Square,
          .frequency = hz * 0.5f,
          .endFrequency = MidiToHz(48.0f),
          .duration = 0.75f,
          .envelope = {0.01f, 0.2f, 0.75f, 0.3f},
          .gain = 0.2f,
          .lowPass = 900.0f,
          .lowPassEnd = 300.0f});
    ApplyReverb(b, R, 0.4f, 0.6f, 0.12f, 0.3f);
}

// Impacts and explosions: a falling thump, a burst of filtered noise and grit, driven hard.
void Hit1(Buffer& b) {
    Thump(b, 0.0f, 170.0f, 45.0f, 0.25f, 1.0f);
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.05f,
          .envelope = Struck(0.1f, 0.05f, 0.001f),
          .gain = 0.8f,
          .lowPass = 3500.0f,
          .lowPassEnd = 600.0f,
          .filterPoles = 2,
          .seed = 21});
    // Noise with a frequency holds each random value for a period, which gives coarse grit beside
    // the smooth noise above.
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 1800.0f,
          .duration = 0.03f,
          .envelope = Struck(0.06f, 0.03f, 0.001f),
          .gain = 0.5f,
          .seed = 22});
    // Drive comes last so that it distorts the summed layers together, not each one separately.
    ApplyDrive(b, 3.0f);
}

void Hit2(Buffer& b) {
    // Higher and lighter than the thump of Hit1, leaving room for the metal partials that give
    // this hit its character.
    Thump(b, 0.0f, 260.0f, 80.0f, 0.2f, 0.8f);
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 3000.0f,
          .duration = 0.06f,
          .envelope = Struck(0.15f, 0.06f, 0.001f),
          .gain = 0.6f,
          .lowPass = 6000.0f,
          .seed = 31});
    Clank(b, 0.0f, {523.0f, 797.0f, 1187.0f}, 0.25f, 0.16f);
    ApplyDrive(b, 2.0f);
}

void Hit3(Buffer& b) {
    // The lowest and longest thump of the three hits, under noise that closes down to 200 Hz.
    Thump(b, 0.0f, 120.0f, 32.0f, 0.45f, 1.0f);
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.15f,
          .envelope = Struck(0.25f, 0.1f),
          .gain = 0.9f,
          .lowPass = 1200.0f,
          .lowPassEnd = 200.0f,
          .filterPoles = 2,
          .seed = 41});
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 500.0f,
          .duration = 0.1f,
          .envelope = Struck(0.2f, 0.08f),
          .gain = 0.4f,
          .lowPass = 2500.0f,
          .seed = 42});
    // Debris rattling after the blast.
    const float debris[] = {0.09f, 0.16f, 0.24f, 0.31f};
    // Gains fall from 0.35 to 0.20 and the gaps are slightly uneven, so the pieces seem to
    // scatter. Separate seeds, 43 to 46, keep the clicks from being copies of one another.
    for (int i = 0; i < 4; ++i)
        Tone(b, debris[i],
             {.wave = Waveform::Noise,
              .frequency = 0.0f,
              .duration = 0.003f,
              .envelope = Struck(0.015f, 0.005f, 0.0005f),
              .gain = 0.35f - 0.05f * static_cast<float>(i),
              .lowPass = 5000.0f,
              .highPass = 1500.0f,
              .seed = 43u + static_cast<uint32_t>(i)});
    ApplyDrive(b, 4.0f);
}

void Red(Buffer& b) {
    const float tones[] = {880.0f, 660.0f};
    // The first beep's 0.07 s and 0.02 s release end before the second starts at 0.1 s, leaving a
    // short gap between them.
    for (int i = 0; i < 2; ++i)
        Tone(b, 0.1f * static_cast<float>(i),
             {.wave = Waveform::Square,
              .frequency = tones[i],
              .duration = 0.07f,
              .envelope = {0.002f, 0.02f, 0.8f, 0.02f},
              .gain = 0.5f,
              .lowPass = 3500.0f});
}

void Fuel(Buffer& b) {
    Tone(b, 0.0f,
         {.frequency = 160.0f,
          .endFrequency = 560.0f,
          .duration = 0.09f,
          .envelope = {0.004f, 0.08f, 0.2f, 0.04f}});
    // A second rising blip starts at 0.08 s, before the first one's 0.09 s are over, so the two
    // run together like a gulp.
    Tone(b, 0.08f,
         {.frequency = 240.0f,
          .endFrequency = 760.0f,
          .duration = 0.06f,
          .envelope = {0.003f, 0.05f, 0.1f, 0.03f},
          .gain = 0.6f});
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.08f,
          .envelope = {0.01f, 0.1f, 0.0f, 0.05f},
          .gain = 0.3f,
          .lowPass = 500.0f,
          .filterPoles = 2,
          .seed = 51});
}

void Cosmonaut(Buffer& b) {
    // Rises by a fifth and then a fourth, an octave in total. Each bell is softer and shorter than
    // the one before.
    Bell(b, 0.0f, MidiToHz(88.0f), 1.0f, 0.9f);
    Bell(b, 0.1f, MidiToHz(95.0f), 0.8f, 0.8f);
    Bell(b, 0.2f, MidiToHz(100.0f), 0.5f, 0.7f);
    ApplyEcho(b, R, 0.14f, 0.25f, 0.2f, 0.3f);
    ApplyReverb(b, R, 0.5f, 0.5f, 0.15f, 0.3f);
}

void Beep(Buffer& b, float hz, float length) {
    Tone(b, 0.0f,
         {.frequency = hz, .duration = length, .envelope = {0.002f, 0.03f, 0.8f, 0.04f}, .gain = 0.9f});
    // A faint square at the same pitch adds an edge to the sine without changing the note.
    Tone(b, 0.0f,
         {.wave = Waveform::Square,
          .frequency = hz,
          .duration = length,
          .envelope = {0.002f, 0.03f, 0.8f, 0.04f},
          .gain = 0.1f,
          .lowPass = 3000.0f});
}

void Countdown1(Buffer& b) { Beep(b, 880.0f, 0.13f); }
// An octave above the first countdown and about three times as long, so the final signal stands
// out from the counts. These wrappers exist because the recipe table needs functions that take
// just a buffer.
void Countdown2(Buffer& b) { Beep(b, 1760.0f, 0.4f); }

// Stage separations: pyro bolts clank, then the rumble of the spent stage falling away.
void Rumble(Buffer& b, float at, float length, float fromHz, float toHz, uint32_t seed) {
    // Uses seed and seed + 1 for its two layers, so a caller's other noise should start at seed +
    // 2, as Stage2 does with 71 and 73. This layer is broad noise whose cutoff falls from fromHz
    // to toHz, which sounds like distance growing.
    Tone(b, at,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = length,
          .envelope = {0.02f, 0.4f, 0.5f, length * 0.7f},
          .gain = 1.2f,
          .lowPass = fromHz,
          .lowPassEnd = toHz,
          .filterPoles = 3,
          .seed = seed});
    // Coarse noise held at 120 Hz puts a crackle under the smooth rumble.
    Tone(b, at,
         {.wave = Waveform::Noise,
          .frequency = 120.0f,
          .duration = length,
          .envelope = {0.02f, 0.4f, 0.5f, length * 0.7f},
          .gain = 0.5f,
          .lowPass = 600.0f,
          .filterPoles = 2,
          .seed = seed + 1});
}

void Stage1(Buffer& b) {
    // The bolts go first; the rumble waits 20 ms so that it doesn't cover the metallic attack.
    Clank(b, 0.0f, {310.0f, 467.0f, 733.0f}, 0.25f, 0.2f);
    Rumble(b, 0.02f, 1.0f, 1400.0f, 120.0f, 61);
    Thump(b, 0.0f, 70.0f, 32.0f, 0.9f, 0.8f);
    ApplyDrive(b, 1.5f);
}

void Stage2(Buffer& b) {
    Clank(b, 0.0f, {420.0f, 611.0f, 1013.0f}, 0.22f, 0.2f);
    Rumble(b, 0.02f, 0.8f, 1800.0f, 160.0f, 71);
    // A band of hiss between 2500 and 9000 Hz sets this stage apart from the darker Stage1.
    Tone(b, 0.02f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.5f,
          .envelope = {0.01f, 0.3f, 0.3f, 0.3f},
          .gain = 0.15f,
          .lowPass = 9000.0f,
          .highPass = 2500.0f,
          .seed = 73});
    Thump(b, 0.0f, 80.0f, 38.0f, 0.7f, 0.8f);
    ApplyDrive(b, 1.5f);
}

void Stage3(Buffer& b) {
    Clank(b, 0.0f, {280.0f, 433.0f, 701.0f}, 0.25f, 0.2f);
    // A second, higher clank 0.11 s later suggests bolts letting go one after another. The rumble
    // and thump below are the longest and lowest of the three stages.
    Clank(b, 0.11f, {350.0f, 520.0f, 860.0f}, 0.25f, 0.18f);
    Rumble(b, 0.02f, 1.3f, 1000.0f, 90.0f, 81);
    Thump(b, 0.0f, 55.0f, 28.0f, 1.1f, 0.9f);
    ApplyDrive(b, 2.0f);
}

// The capsule meets the station: a heavy latch clunk with a short servo whine.
void Station1(Buffer& b) {
    Thump(b, 0.0f, 140.0f, 50.0f, 0.35f, 1.0f);
    Clank(b, 0.0f, {190.0f, 287.0f, 455.0f, 612.0f}, 0.35f, 0.14f);
    // The motor starts after the first impact and rises by half its pitch, from 220 to 330 Hz.
    Tone(b, 0.12f,
         {.wave = Waveform::Saw,
          .frequency = 220.0f,
          .endFrequency = 330.0f,
          .duration = 0.35f,
          .envelope = {0.05f, 0.1f, 0.6f, 0.12f},
          .gain = 0.18f,
          .lowPass = 1400.0f});
    // The closing latch at 0.5 s falls in the motor's release, which starts at 0.47 s, so the
    // movement seems to end with it.
    Clank(b, 0.5f, {610.0f, 930.0f}, 0.12f, 0.1f);
    ApplyReverb(b, R, 0.6f, 0.4f, 0.18f, 0.4f);
}

// Docking confirmed: two sonar-like pings and a rising signal.
void Station2(Buffer& b) {
    // The pings are at 1320 and 1760 Hz, and the tone under them slides from 440 to 660 Hz. All
    // four are multiples of 220 Hz, so the pings and the ends of the slide agree in pitch.
    Bell(b, 0.0f, 1320.0f, 0.7f, 0.5f);
    Bell(b, 0.32f, 1760.0f, 0.7f, 0.7f);
    Tone(b, 0.0f,
         {.wave = Waveform::Triangle,
          .frequency = 440.0f,
          .endFrequency = 660.0f,
          .duration = 0.5f,
          .envelope = {0.1f, 0.2f, 0.5f, 0.2f},
          .gain = 0.2f});
    ApplyEcho(b, R, 0.16f, 0.35f, 0.3f, 0.5f);
}

// The bay doors start to swing: a pneumatic hiss over a motor hum.
void Door1(Buffer& b) {
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.9f,
          .envelope = {0.04f, 0.2f, 0.6f, 0.5f},
          .gain = 0.8f,
          .lowPass = 9000.0f,
          .lowPassEnd = 4000.0f,
          .highPass = 1500.0f,
          .seed = 91});
    // The hum swells over 0.15 s and climbs slightly, like a motor taking up load, while the hiss
    // is there almost at once.
    Tone(b, 0.0f,
         {.wave = Waveform::Saw,
          .frequency = 95.0f,
          .endFrequency = 110.0f,
          .duration = 1.0f,
          .envelope = {0.15f, 0.2f, 0.7f, 0.4f},
          .gain = 0.25f,
          .lowPass = 500.0f});
    Thump(b, 0.0f, 90.0f, 60.0f, 0.15f, 0.4f);
}

// The doors shut: a short hiss, then a solid thunk.
void Door2(Buffer& b) {
    Tone(b, 0.0f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.25f,
          .envelope = {0.02f, 0.1f, 0.6f, 0.12f},
          .gain = 0.7f,
          .lowPass = 7000.0f,
          .lowPassEnd = 2000.0f,
          .highPass = 1200.0f,
          .seed = 95});
    // The thump, the noise and the clank share the start time of 0.3 s and must move together to
    // be heard as one impact. It lands in the hiss's release, which begins at 0.25 s.
    Thump(b, 0.3f, 120.0f, 45.0f, 0.3f, 1.0f);
    Tone(b, 0.3f,
         {.wave = Waveform::Noise,
          .frequency = 0.0f,
          .duration = 0.02f,
          .envelope = Struck(0.08f, 0.04f, 0.001f),
          .gain = 0.6f,
          .lowPass = 900.0f,
          .filterPoles = 2,
          .seed = 96});
    Clank(b, 0.3f, {240.0f, 371.0f}, 0.15f, 0.08f);
}

// A plain function pointer is enough, as the recipes carry no state.
struct Recipe {
    const char* name;
    void (*make)(Buffer&);
};

// The order here is the order of both SoundEffectNames and MakeSoundEffects, so their indices
// match. Names must be unique, because lookup stops at the first match.
const Recipe kRecipes[] = {
    {"click", Click},
    {"swipe", Swipe},
    {"button", Button},
    {"button_good", ButtonGood},
    {"button_bad", ButtonBad},
    {"win", Win},
    {"lose", Lose},
    {"hit1", Hit1},
    {"hit2", Hit2},
    {"hit3", Hit3},
    {"red", Red},
    {"fuel", Fuel},
    {"cosmonaut", Cosmonaut},
    {"countdown1", Countdown1},
    {"countdown2", Countdown2},
    {"stage1", Stage1},
    {"stage2", Stage2},
    {"stage3", Stage3},
    {"station1", Station1},
    {"station2", Station2},
    {"door1", Door1},
    {"door2", Door2},
};

engine::AudioClipPtr Render(const Recipe& r) {
    Buffer b;
    r.make(b);
    // Trimming first keeps the loudness step working on the sound that is kept.
    TrimSilence(b, R);
    NormalizeLoudness(b, R, kSoundLoudness, kSoundPeak);
    return MakeClip(r.name, R, std::move(b));
}

// Runs the full recipe and the same trim as Render to learn the frame count, then drops the
// samples. A change to the recipe or trim steps in Render has to be made here too, or the silent
// clip's length will differ.
engine::AudioClipPtr RenderSilent(const Recipe& r) {
    Buffer b;
    r.make(b);
    TrimSilence(b, R);
    auto clip = MakeClip(r.name, R, {});
    // The clip has an empty sample buffer, so its length is carried in this count.
    clip->silentFrames = b.size();
    return clip;
}

}  // namespace

const std::vector<std::string>& SoundEffectNames() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Recipe& r : kRecipes) n.emplace_back(r.name);
        return n;
    }();
    return names;
}

// Renders afresh on each call, with no cache. An unknown name gives a null pointer, so callers
// that take names from data must check for it.
engine::AudioClipPtr MakeSoundEffect(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return Render(r);
    return nullptr;
}

// Follows the same lookup and null rule as MakeSoundEffect, so the two accept the same names.
engine::AudioClipPtr MakeSilentSoundEffect(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return RenderSilent(r);
    return nullptr;
}

std::vector<engine::AudioClipPtr> MakeSoundEffects() {
    std::vector<engine::AudioClipPtr> clips;
    for (const Recipe& r : kRecipes) clips.push_back(Render(r));
    return clips;
}

}  // namespace game::content
