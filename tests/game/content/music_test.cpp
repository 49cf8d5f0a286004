/*
 * Checks the music composer through two kinds of evidence: the score, which is cheap to read in
 * full, and the audio made from it. A mood and a seed give a score of timed notes, and that score
 * is rendered to a clip, streamed in blocks or held as a length without samples. The tests ask
 * that the built-in pieces suit their mood, differ from one another and stay within the peak
 * limit. They also ask that equal seeds repeat exactly and that the streamed and silent forms
 * agree with the rendered one.
 */
#include "game/content/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/content/music_composer.h"
#include "game/content/synth.h"

using namespace game::content;

namespace {

struct Piece {
    MusicMood mood;
    int index;
};
const Piece kPieces[] = {
    {MusicMood::Menu, 0}, {MusicMood::Menu, 1}, {MusicMood::Game, 0}, {MusicMood::Game, 1}};

bool Has(const MusicScore& s, Instrument i) {
    return std::any_of(s.notes.begin(), s.notes.end(), [i](const NoteEvent& n) { return n.instrument == i; });
}

// Short renders keep the Debug test run quick; the full pieces are checked through their scores.
constexpr float kPreviewSeconds = 5.0f;

}  // namespace

// Works on scores alone, so whole pieces can be checked without rendering a sample. The tempo
// limits leave a gap between the moods: menu pieces stay under 90 bpm and have no drums, game
// pieces go over 110 bpm and need both drums.
TEST(Music, BuiltInPiecesLastOneToTwoMinutesAndSuitTheirMood) {
    for (const Piece& p : kPieces) {
        const MusicScore s = ComposeMusic(p.mood, MusicPieceSeed(p.mood, p.index));
        SCOPED_TRACE(MusicPieceName(p.mood, p.index));
        EXPECT_GE(s.seconds, 60.0f);
        EXPECT_LE(s.seconds, 120.0f);
        ASSERT_FALSE(s.notes.empty());
        for (const NoteEvent& n : s.notes) {
            ASSERT_GE(n.start, 0.0f);
            // Strict, so a note has to end before the piece does. The renderer cuts notes that run
            // over, which would otherwise hide a composing mistake.
            ASSERT_LT(n.start + n.duration, s.seconds);
            ASSERT_GE(n.velocity, 0.0f);
            ASSERT_LE(n.velocity, 1.0f);
        }
        if (p.mood == MusicMood::Menu) {
            EXPECT_LT(s.bpm, 90.0f);
            EXPECT_TRUE(Has(s, Instrument::Pad) && Has(s, Instrument::Pluck));
            EXPECT_FALSE(Has(s, Instrument::Kick) || Has(s, Instrument::Snare));
        } else {
            EXPECT_GT(s.bpm, 110.0f);
            EXPECT_TRUE(Has(s, Instrument::Kick) && Has(s, Instrument::Snare) && Has(s, Instrument::Bass) &&
                        Has(s, Instrument::Lead));
        }
    }
    EXPECT_EQ(MusicPieceName(MusicMood::Menu, 0), "menu_1");
    EXPECT_EQ(MusicPieceName(MusicMood::Game, 1), "game_2");
}

TEST(Music, PiecesDifferFromEachOtherAndRenderCleanly) {
    std::vector<engine::AudioClipPtr> clips;
    std::vector<MusicScore> scores;
    for (const Piece& p : kPieces) {
        scores.push_back(ComposeMusic(p.mood, MusicPieceSeed(p.mood, p.index)));
        clips.push_back(MakeMusicPiece(p.mood, p.index, kPreviewSeconds));
        const engine::AudioClip& c = *clips.back();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, MusicPieceName(p.mood, p.index));
        EXPECT_EQ(c.frequency, kMusicSampleRate);
        EXPECT_EQ(c.channels, 1);
        EXPECT_EQ(c.frames(), static_cast<size_t>(kPreviewSeconds * kMusicSampleRate));
        // The extra 1e-4 leaves room for float rounding when samples are scaled to the peak. The
        // finite check matters on its own because NaN can slip through other measurements.
        for (float s : c.samples) ASSERT_TRUE(std::isfinite(s) && std::abs(s) <= kMusicPeak + 1e-4f);
        EXPECT_GT(Rms(c.samples), 0.05f);
        EXPECT_NEAR(c.samples.back(), 0.0f, 1e-3f);  // faded out, so a cut preview does not click
    }
    // Compares each pair once, as j stays below i: four pieces give six pairs.
    for (size_t i = 0; i < clips.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            const auto& a = clips[i]->samples;
            const auto& b = clips[j]->samples;
            double diff = 0;
            for (size_t k = 0; k < a.size(); ++k) diff += std::abs(a[k] - b[k]);
            // The mean absolute difference per sample must pass 0.03, so two pieces that differ in
            // a few notes only would still count as alike.
            EXPECT_GT(diff / static_cast<double>(a.size()), 0.03)
                << clips[i]->name << " sounds like " << clips[j]->name;
            // Sharing the tempo or the root note is allowed; only a pair that shares both fails.
            const bool sameFrame = scores[i].bpm == scores[j].bpm && scores[i].rootMidi == scores[j].rootMidi;
            EXPECT_FALSE(sameFrame) << clips[i]->name << " and " << clips[j]->name << " share tempo and key";
        }
    }
}

TEST(Music, SameSeedGivesTheSamePieceAndOtherSeedsAnother) {
    const MusicScore a = ComposeMusic(MusicMood::Game, 77), b = ComposeMusic(MusicMood::Game, 77);
    ASSERT_EQ(a.notes.size(), b.notes.size());
    for (size_t i = 0; i < a.notes.size(); ++i) {
        // Exact float comparison is intended: the same seed has to repeat the same arithmetic, not
        // just come close.
        ASSERT_EQ(a.notes[i].start, b.notes[i].start);
        ASSERT_EQ(a.notes[i].midi, b.notes[i].midi);
    }
    const MusicScore c = ComposeMusic(MusicMood::Game, 78);
    // One difference is enough, since two seeds may well land on the same tempo or the same note
    // count.
    EXPECT_TRUE(c.bpm != a.bpm || c.notes.size() != a.notes.size());
    EXPECT_EQ(RenderMusic(a, "x", kMusicSampleRate, 2.0f)->samples,
              RenderMusic(b, "x", kMusicSampleRate, 2.0f)->samples);
}

TEST(Music, RenderingFollowsTheScoreLength) {
    MusicScore s;
    s.mood = MusicMood::Game;
    s.bpm = 120.0f;
    s.seconds = 2.0f;
    // The fields are instrument, start, duration, midi note and velocity. With the score 2 seconds
    // long, the kick fits, the lead would last until 3.5 s and the bass would begin at 5 s.
    s.notes = {{Instrument::Kick, 0.0f, 0.5f, 0.0f, 1.0f},
               {Instrument::Lead, 0.5f, 3.0f, 72.0f, 1.0f},  // runs past the end: cut, not extending the clip
               {Instrument::Bass, 5.0f, 1.0f, 40.0f, 1.0f}};  // starts after the end: dropped
    const auto clip = RenderMusic(s, "tiny", 11025);
    EXPECT_EQ(clip->frequency, 11025);
    // 2 seconds at 11025 Hz is 22050 frames, so the length comes from the score's seconds and not
    // from its last note.
    EXPECT_EQ(clip->frames(), 2u * 11025u);
    EXPECT_GT(Peak(clip->samples), 0.1f);
    EXPECT_LE(Peak(clip->samples), kMusicPeak + 1e-4f);

    // A score with no notes still gives a clip of its stated length, and scaling to the peak must
    // leave its zeros at exactly zero.
    MusicScore empty;
    empty.seconds = 1.0f;
    const auto silent = RenderMusic(empty, "silence");
    EXPECT_EQ(silent->frames(), static_cast<size_t>(kMusicSampleRate));
    EXPECT_EQ(Peak(silent->samples), 0.0f);
}

// A piece composed for a run without an audio device has the rendered piece's name, rate and length,
// and no samples.
TEST(Music, SilentPieceMatchesTheRenderedOneInAllButSound) {
    const auto silent = MakeSilentMusicPiece(MusicMood::Menu, 1);
    const MusicScore score = ComposeMusic(MusicMood::Menu, MusicPieceSeed(MusicMood::Menu, 1));
    EXPECT_EQ(silent->name, MusicPieceName(MusicMood::Menu, 1));
    EXPECT_EQ(silent->frequency, kMusicSampleRate);
    // Uses the same truncating cast as a frame count must, so a fractional last frame is dropped
    // and not rounded up.
    EXPECT_EQ(silent->frames(), static_cast<size_t>(score.seconds * static_cast<float>(kMusicSampleRate)));
    EXPECT_GT(silent->length(), 60.0f);
    EXPECT_TRUE(silent->samples.empty());  // held by its length only
}

// A piece made while it plays gives the rendered piece's 16-bit samples one for one, whatever the
// sizes it is asked for, again after a restart, and silence past its end.
TEST(Music, AStreamedPieceGivesTheRenderedSamples) {
    // Entries 1 and 2 are the second menu piece and the first game piece, so both moods are
    // streamed.
    for (const Piece& p : {kPieces[1], kPieces[2]}) {
        SCOPED_TRACE(MusicPieceName(p.mood, p.index));
        auto whole = MakeMusicPiece(p.mood, p.index);
        // The stream makes 16-bit samples, so the float rendering is converted first to allow an
        // exact comparison.
        whole->KeepAs16Bit();
        const auto streamed = MakeStreamedMusicPiece(p.mood, p.index);
        ASSERT_TRUE(streamed->makeGenerator);
        EXPECT_TRUE(streamed->samples.empty() && streamed->pcm16.empty());
        EXPECT_EQ(streamed->name, whole->name);
        EXPECT_EQ(streamed->frequency, whole->frequency);
        ASSERT_EQ(streamed->frames(), whole->frames());

        auto gen = streamed->makeGenerator();
        // Filled with 1 and made 100 samples longer than the piece: the tail reads as zero only if
        // the generator really writes silence there.
        std::vector<int16_t> made(whole->pcm16.size() + 100, 1);
        const size_t sizes[] = {1, 7, 333, 4096, 16, 515};
        // The uneven sizes cycle, putting block edges at 0, 1, 8, 341, 4437, 4453, 4968 and so on,
        // so state lost between calls would show. The last block is cut to what is left of the
        // buffer.
        for (size_t at = 0, k = 0; at < made.size(); ++k) {
            const size_t n = std::min(sizes[k % std::size(sizes)], made.size() - at);
            gen->Generate(made.data() + at, n);
            at += n;
        }
        // Counts mismatches and reports once, where a check per sample could print millions of
        // failures.
        size_t differ = 0;
        for (size_t i = 0; i < whole->pcm16.size(); ++i) differ += made[i] != whole->pcm16[i];
        EXPECT_EQ(differ, 0u);
        EXPECT_TRUE(std::all_of(made.end() - 100, made.end(), [](int16_t s) { return s == 0; }));
        EXPECT_GT(*std::max_element(made.begin(), made.end()), 8000);  // not silence throughout

        // The generator has run past its end by now, so this shows that a restart clears the
        // finished state too. The 44100 samples come in a single block, and the piece must be at
        // least that long for the comparison.
        gen->Restart();
        std::vector<int16_t> again(44100);
        gen->Generate(again.data(), again.size());
        EXPECT_TRUE(std::equal(again.begin(), again.end(), whole->pcm16.begin()));
    }
}
