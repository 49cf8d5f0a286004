/*
 * Measures the generated sound effects and the synthesis helpers beneath them with simple signal
 * analysis instead of stored reference audio. Local helpers estimate brightness, crossing rate and
 * pitch, and the tests compare these between sounds or against wide limits, so a recipe can be
 * tuned without breaking them. Further tests cover the envelope, tone mixing and loudness scaling,
 * and writing a clip to a WAV file. The last two hold the sample-free effects to the frame counts
 * of the rendered ones.
 */
#include "game/content/sound_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "game/content/effect_lengths.h"
#include "game/content/synth.h"
#include "game/content/wav_writer.h"

using namespace game::content;

namespace {

// Share of the energy above `hz` (two high-pass poles), a rough brightness.
float Brightness(const std::vector<float>& s, int rate, float hz) {
    // Filters a copy, because the high-pass works in place and the caller's clip is shared with
    // later checks.
    std::vector<float> high = s;
    ApplyHighPass(high, rate, hz);
    ApplyHighPass(high, rate, hz);
    const float all = Rms(s);
    // Silence gives 0 instead of dividing zero by zero.
    return all > 0.0f ? Rms(high) / all : 0.0f;
}

// Dominant pitch over a slice, by counting upward zero crossings of the low-passed signal.
float CrossingRate(const std::vector<float>& s, int rate, size_t from, size_t to) {
    // Each upward crossing counts as one cycle, and the count is scaled to a second. For example,
    // 75 crossings in 6000 samples at 8000 Hz give 75 * 8000 / 6000 = 100 Hz. The loop starts at 1
    // or later because it reads the sample before, and `to` must be greater than `from`.
    int crossings = 0;
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.size()); ++i)
        crossings += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(to - from);
}

// Fundamental over a slice by autocorrelation: the shortest lag that correlates nearly as well as
// the best one (longer lags repeat at multiples of the period).
float Pitch(const std::vector<float>& s, int rate, float fromSeconds, float seconds) {
    const size_t from = static_cast<size_t>(fromSeconds * static_cast<float>(rate));
    const size_t n = static_cast<size_t>(seconds * static_cast<float>(rate));
    // Limits the search to about 60 to 2000 Hz. At 44100 Hz the integer divisions give lags from
    // 22 to 735 samples.
    const size_t minLag = static_cast<size_t>(rate / 2000), maxLag = static_cast<size_t>(rate / 60);
    // The slice is compared with a copy shifted by up to maxLag, so the clip must reach that far
    // beyond the slice. A clip too short for this returns 0.
    if (from + n + maxLag > s.size()) return 0.0f;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = from; i < from + n; ++i) {
            xy += s[i] * s[i + lag];
            xx += s[i] * s[i];
            yy += s[i + lag] * s[i + lag];
        }
        // Dividing by the energy of both windows keeps the result at 1 or below and makes up for a
        // sound that fades between them; otherwise longer lags of a decaying note would score too
        // low.
        r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
        best = std::max(best, r[lag]);
    }
    // A tone with a period of 100 samples also matches at 200 and 300, so the first lag within 7%
    // of the best is taken, giving 441 Hz at 44100 Hz. It must also be a local peak, or the rising
    // slope before the peak would return a lag that is too short. Testing for maxLag first avoids
    // reading past the end of r.
    for (size_t lag = minLag; lag <= maxLag; ++lag)
        if (r[lag] >= 0.93 * best && (lag == maxLag || r[lag] >= r[lag + 1]) && r[lag] >= r[lag - 1])
            return static_cast<float>(rate) / static_cast<float>(lag);
    return 0.0f;
}

}  // namespace

TEST(SoundEffects, EveryNamedSoundIsMadeAtOneLoudnessAndNeverClips) {
    // Order counts as well as spelling: the vectors are compared element by element, and clips are
    // matched to names by index below.
    const std::vector<std::string> expected = {
        "click",  "swipe",  "button",   "button_good", "button_bad", "win",        "lose",       "hit1",
        "hit2",   "hit3",   "red",      "fuel",        "cosmonaut",  "countdown1", "countdown2", "stage1",
        "stage2", "stage3", "station1", "station2",    "door1",      "door2"};
    const auto clips = MakeSoundEffects();
    ASSERT_EQ(SoundEffectNames(), expected);
    ASSERT_EQ(clips.size(), expected.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        const engine::AudioClip& c = *clips[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, expected[i]);
        EXPECT_EQ(c.frequency, 44100);
        EXPECT_EQ(c.channels, 1);
        // 200 frames are about 4.5 ms at 44100 Hz, enough to rule out an empty or stub clip.
        ASSERT_GT(c.frames(), 200u);
        EXPECT_LT(c.length(), 3.0f);
        for (float s : c.samples) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= kSoundPeak + 1e-4f);
        EXPECT_GT(Peak(c.samples), 0.2f);
        // Loudness is kept within about a factor of two across the effects, so no sound stands far
        // above the others. Peak alone would not show this, as a short click and a long rumble
        // with equal peaks sound very different.
        const float loudness = PerceivedLoudness(c.samples, c.frequency);
        EXPECT_GT(loudness, 0.1f);
        EXPECT_LT(loudness, 0.21f);
        // Starts and ends without a click.
        EXPECT_LT(std::abs(c.samples.front()), 0.05f);
        EXPECT_LT(std::abs(c.samples.back()), 1e-3f);
    }
}

TEST(SoundEffects, EachSoundSuitsItsUse) {
    // Indexing the map with a name it lacks would insert a null clip, so the names used below have
    // to be among those made.
    std::map<std::string, engine::AudioClipPtr> by;
    for (auto& c : MakeSoundEffects()) by[c->name] = c;
    const int rate = kSoundSampleRate;
    // Short and dry against long and ringing.
    EXPECT_LT(by["click"]->length(), 0.05f);
    EXPECT_LT(by["button"]->length(), 0.2f);
    EXPECT_GT(by["win"]->length(), 1.0f);
    EXPECT_GT(by["stage1"]->length(), 1.0f);
    // Rumbles live in the bass, hisses in the treble.
    for (const char* rumble : {"stage1", "stage2", "stage3"}) {
        for (const char* hiss : {"door1", "door2", "swipe"}) {
            EXPECT_LT(2.0f * Brightness(by[rumble]->samples, rate, 1000.0f),
                      Brightness(by[hiss]->samples, rate, 1000.0f))
                << rumble << " vs " << hiss;
        }
    }
    // The countdown's last beep is higher and longer than the others.
    const auto& c1 = by["countdown1"]->samples;
    const auto& c2 = by["countdown2"]->samples;
    // The first 4000 samples, about 91 ms, lie near the start of both beeps, so their different
    // lengths do not affect the measured rates.
    EXPECT_GT(CrossingRate(c2, rate, 0, 4000), 1.5f * CrossingRate(c1, rate, 0, 4000));
    EXPECT_GT(c2.size(), c1.size());
    // The three hits are different variants, not copies.
    for (auto [a, b] : {std::pair{"hit1", "hit2"}, {"hit1", "hit3"}, {"hit2", "hit3"}}) {
        const auto& x = by[a]->samples;
        const auto& y = by[b]->samples;
        // The variants may differ in length, so only the part they share is averaged.
        size_t n = std::min(x.size(), y.size());
        double diff = 0;
        for (size_t i = 0; i < n; ++i) diff += std::abs(x[i] - y[i]);
        EXPECT_GT(diff / static_cast<double>(n), 0.02) << a << " vs " << b;
    }
}

TEST(SoundEffects, WinRisesAndLoseFalls) {
    const auto win = MakeSoundEffect("win"), lose = MakeSoundEffect("lose");
    const int rate = kSoundSampleRate;
    // Two 60 ms slices, one at the start and one from 0.28 s. With the extra lag the second reads
    // up to about 0.36 s.
    const float winFirst = Pitch(win->samples, rate, 0.0f, 0.06f),
                winLast = Pitch(win->samples, rate, 0.28f, 0.06f);
    EXPECT_GT(winLast, winFirst * 1.5f) << winFirst << " -> " << winLast;
    // The late slice needs the clip to last about 1.57 s: 1.45 plus 0.1 plus up to 735 samples of
    // lag.
    const float loseFirst = Pitch(lose->samples, rate, 0.02f, 0.1f),
                loseLast = Pitch(lose->samples, rate, 1.45f, 0.1f);
    EXPECT_LT(loseLast, loseFirst * 0.85f) << loseFirst << " -> " << loseLast;
}

TEST(SoundEffects, SameOutputEveryTimeAndNullForUnknownNames) {
    // Two separate calls must agree bit for bit, so any noise in a recipe has to start from the
    // same state each time.
    EXPECT_EQ(MakeSoundEffect("hit2")->samples, MakeSoundEffect("hit2")->samples);
    EXPECT_EQ(MakeSoundEffect("boom"), nullptr);
    EXPECT_EQ(MakeSoundEffect(""), nullptr);
}

TEST(Synth, EnvelopeToneAndNormalisationBehave) {
    // Attack 0.01 s, decay 0.1 s, sustain level 0.5, release 0.2 s; the second argument of Level
    // is how long the note is held.
    const Adsr e{0.01f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.Level(-0.1f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.Level(0.005f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.Level(0.01f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(e.Level(0.5f, 1.0f), 0.5f);
    // Held for 1 s, the note is halfway through its release at 1.1 s. The level is a quarter of
    // the sustain, 0.125, where a straight line would give half of it.
    EXPECT_NEAR(e.Level(1.1f, 1.0f), 0.5f * 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(e.Level(1.3f, 1.0f), 0.0f);
    // With no hold time at all the attack still has to finish before the release begins, or
    // percussive notes would be silent.
    const Adsr struck{0.01f, 0.0f, 0.0f, 0.1f};
    EXPECT_FLOAT_EQ(struck.Level(0.01f, 0.0f), 1.0f);  // a struck note still peaks
    EXPECT_GT(struck.Level(0.05f, 0.0f), 0.0f);

    std::vector<float> buf;
    AddTone(buf, 8000, 0.5f,
            {.wave = Waveform::Square, .frequency = 100.0f, .duration = 1.0f, .envelope = e});
    // The buffer grows to fit the tone: 0.5 s start, 1 s duration and 0.2 s release make 1.7 s, or
    // 13600 samples.
    ASSERT_EQ(buf.size(), static_cast<size_t>(8000 * 1.7f));
    EXPECT_EQ(buf[100], 0.0f);                                        // before the start
    EXPECT_NEAR(CrossingRate(buf, 8000, 6000, 12000), 100.0f, 3.0f);  // the pitch asked for
    // Mixed into the same buffer from its start. The gain of 5 must push the peak over 1, so
    // mixing itself does not clip.
    AddTone(buf, 8000, 0.0f, {.frequency = 1000.0f, .duration = 0.1f, .gain = 5.0f});
    EXPECT_GT(Peak(buf), 1.0f);
    NormalizeLoudness(buf, 8000, 10.0f, 0.8f);
    EXPECT_NEAR(Peak(buf), 0.8f, 1e-5f);  // the peak limit wins over a loudness it cannot reach

    std::vector<float> sweep;
    AddTone(sweep, 8000, 0.0f, {.frequency = 200.0f, .endFrequency = 800.0f, .duration = 1.0f});
    // Compares the last fifth of a second with the first. A glide by equal ratios averages roughly
    // 230 Hz and then 700 Hz, just over three times as high; a straight-line glide would average
    // 260 and 740 Hz, about 2.8 times, and fail.
    EXPECT_GT(CrossingRate(sweep, 8000, 6400, 8000), 3.0f * CrossingRate(sweep, 8000, 0, 1600));
    std::vector<float> silent(100, 0.0f);
    NormalizeLoudness(silent, 8000, 0.2f, 0.8f);  // nothing to scale, nothing broken
    EXPECT_EQ(Peak(silent), 0.0f);
}

TEST(WavWriter, WritesPlayablePcmAndRefusesBadClips) {
    const auto clip = MakeSoundEffect("click");
    // The variable may be unset, and building a string from a null pointer is undefined, hence the
    // fallback.
    const char* dir = std::getenv("RM_TEST_TMP");
    const std::string path = std::string(dir ? dir : "/tmp") + "/content_click.wav";
    std::string error;
    ASSERT_TRUE(WriteWav(*clip, path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header followed by two bytes for each 16-bit mono sample.
    ASSERT_EQ(bytes.size(), 44 + clip->samples.size() * 2);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 4), "WAVE");
    std::remove(path.c_str());

    // A clip without samples has to be refused with a reason, not written as a bare header.
    engine::AudioClip empty;
    EXPECT_FALSE(WriteWav(empty, path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteWav(*clip, "/nonexistent-dir/x.wav", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// Held by length only, an effect is exactly as long as its rendering.
TEST(SoundEffects, SilentEffectsAreAsLongAsRenderedOnes) {
    for (const std::string& name : SoundEffectNames()) {
        const auto full = MakeSoundEffect(name), silent = MakeSilentSoundEffect(name);
        // Stops at the first missing clip, since the checks below dereference both.
        ASSERT_TRUE(full && silent) << name;
        EXPECT_EQ(silent->name, full->name);
        EXPECT_EQ(silent->frequency, full->frequency);
        EXPECT_EQ(silent->frames(), full->frames()) << name;
        EXPECT_GT(silent->frames(), 0u) << name;
        EXPECT_TRUE(silent->samples.empty()) << name;
    }
    EXPECT_EQ(MakeSilentSoundEffect("no-such-sound"), nullptr);
}

// The build works the lengths out once; each must be the rendering's, so a recipe changed
// without the table following it shows here.
TEST(SoundEffects, TheBuildsLengthsAreTheRenderedOnes) {
    for (const std::string& name : SoundEffectNames()) {
        const auto full = MakeSoundEffect(name), built = BuiltSilentSoundEffect(name);
        ASSERT_TRUE(built) << name;
        EXPECT_EQ(built->name, full->name);
        EXPECT_EQ(built->frequency, full->frequency);
        EXPECT_EQ(built->channels, full->channels);
        EXPECT_EQ(built->frames(), full->frames()) << name;
        // Neither sample form may be filled: frames() has to come from the stored length alone.
        EXPECT_TRUE(built->samples.empty() && built->pcm16.empty()) << name;
    }
    EXPECT_EQ(BuiltSilentSoundEffect("no-such-sound"), nullptr);
    EXPECT_EQ(BuiltSilentSoundEffect(""), nullptr);
}
