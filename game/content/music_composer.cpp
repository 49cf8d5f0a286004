/*
 * Turns a mood and a seed into a timed note list. One random stream makes the choices in sequence:
 * mode, root and tempo first, then progressions and patterns, then the notes themselves, so
 * adding, removing or moving a draw changes what follows it. Menu and Game lay out bars and hand
 * chord degrees to helper methods, which turn degrees into pitches and append through Add. Add
 * converts beats to seconds with the current tempo, so scale_, rootMidi and bpm must be set before
 * the first note. Notes are appended layer by layer, not sorted by start time.
 */
#include "game/content/music_composer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/content/rng.h"

namespace game::content {

namespace {

using Scale = std::array<int, 7>;
using Progression = std::vector<int>;  // scale degrees, one per chord

// The scale holds semitones above the root for seven degrees, and progressions index it from 0:
// degree 4 of the major scale is the chord built 7 semitones up.
struct Mode {
    Scale scale;
    // Only degrees whose triads are major or minor, so every chord has a perfect fifth.
    std::vector<Progression> progressions;
};

// Each progression avoids the mode's diminished triad: degree 6 in major, 3 in lydian, 5 in
// dorian, 1 in minor. All have four chords, which fixes the length of a menu piece.
const std::vector<Mode>& MenuModes() {
    static const std::vector<Mode> modes = {
        {{0, 2, 4, 5, 7, 9, 11},
         {{0, 5, 3, 4}, {0, 3, 5, 4}, {0, 4, 5, 3}, {3, 0, 4, 5}, {0, 2, 3, 3}}},            // major
        {{0, 2, 4, 6, 7, 9, 11}, {{0, 1, 0, 1}, {0, 1, 4, 5}, {0, 5, 1, 4}, {5, 4, 1, 0}}},  // lydian
        {{0, 2, 3, 5, 7, 9, 10}, {{0, 3, 0, 3}, {0, 6, 3, 0}, {0, 2, 3, 6}, {0, 1, 3, 0}}},  // dorian
        {{0, 2, 3, 5, 7, 8, 10}, {{0, 5, 2, 6}, {0, 3, 5, 6}, {0, 5, 3, 6}, {5, 6, 0, 0}}},  // minor
    };
    return modes;
}

// Mixolydian avoids degree 2 for the same reason. It matters more here, because the bass patterns
// add a fixed 7 semitones to the chord root. Four chords per progression also keep the sections of
// Game starting on the first chord.
const std::vector<Mode>& GameModes() {
    static const std::vector<Mode> modes = {
        {{0, 2, 3, 5, 7, 8, 10},
         {{0, 5, 2, 6}, {0, 6, 5, 6}, {0, 3, 4, 0}, {0, 5, 3, 4}, {5, 6, 0, 0}}},            // minor
        {{0, 2, 3, 5, 7, 9, 10}, {{0, 3, 0, 6}, {0, 6, 3, 0}, {0, 2, 3, 0}, {0, 1, 6, 0}}},  // dorian
        {{0, 2, 4, 5, 7, 9, 10}, {{0, 6, 3, 0}, {0, 4, 6, 3}, {0, 6, 4, 0}}},                // mixolydian
    };
    return modes;
}

// Pitch of a scale degree (any integer, octaves included) above `root`.
int DegreeToMidi(const Scale& s, int root, int degree) {
    // Division rounds down, not toward zero, so the index stays in 0..6 for negative degrees: -1
    // gives octave -1 and index 6, the seventh just below the root, and -7 gives octave -1 and
    // index 0.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return root + s[static_cast<size_t>(degree - octave * 7)] + 12 * octave;
}

// Uniform choice; repeating an item in the list gives it more weight. The list must not be empty,
// and the result refers into it, so the list has to outlive the reference.
template <class T> const T& Pick(Rng& rng, const std::vector<T>& items) {
    return items[static_cast<size_t>(rng.Range(0, static_cast<int>(items.size())))];
}

// Two different progressions of the mode (the second one rotated when the mode has only one).
std::pair<Progression, Progression> PickProgressions(Rng& rng, const Mode& mode) {
    const int n = static_cast<int>(mode.progressions.size());
    const int a = rng.Range(0, n);
    // The step added to a is 1..n-1, so b can't land on a when there are at least two
    // progressions: with n = 5, a = 3 and a step of 4, b is 7 % 5 = 2.
    const int b = (a + rng.Range(1, std::max(n, 2))) % n;
    return {mode.progressions[static_cast<size_t>(a)], mode.progressions[static_cast<size_t>(b)]};
}

// A two-bar melodic cell on a sixteenth grid, in scale steps above the chord's root.
struct MotifNote {
    int step, length, offset;
};

// Walks the 32 sixteenths of two bars, adding notes or rests while the pitch offset wanders by
// small steps. Step 0 is never a rest, so the motif holds at least one note.
std::vector<MotifNote> MakeMotif(Rng& rng) {
    std::vector<MotifNote> motif;
    const std::vector<int> lengths = {2, 2, 2, 4, 4, 1, 1, 3, 6};
    const std::vector<int> moves = {-2, -1, -1, 1, 1, 2, 0, 3, -3};
    int offset = Pick(rng, std::vector<int>{0, 2, 4});
    for (int step = 0; step < 32;) {
        // Cutting the length to what is left makes the last note or rest end exactly at step 32.
        const int length = std::min(Pick(rng, lengths), 32 - step);
        if (step > 0 && rng.Chance(0.18f)) {
            step += length;
            continue;
        }
        motif.push_back({step, length, offset});
        step += length;
        offset = std::clamp(offset + Pick(rng, moves), -2, 9);
        // Runs after the clamp, so an offset of 9 can become 10 here. Step multiples of 8 are half
        // bars, and an odd offset is moved to an even neighbour there.
        if (step % 8 == 0 && offset % 2 != 0) offset += rng.Chance(0.5f) ? 1 : -1;  // chord tone on the beat
    }
    return motif;
}

// Only B uses the second progression, bass pattern and motif; the other sections share the first
// set, so A2 returns to the material of A.
enum Section { Intro, A, B, Break, A2, Outro };

// What a driving piece keeps from bar to bar.
struct GameStyle {
    std::vector<int> kicks;         // sixteenth steps of the bar
    std::vector<int> bassA, bassB;  // eighths, semitones above the chord root (-1 rests)
    bool sixteenthHats = false;
    std::vector<MotifNote> motifA, motifB;
};

// One bar's position and harmony, passed to the drum, bass and lead writers. The progression is a
// reference to a local of Game, so a GameBar must not outlive that call.
struct GameBar {
    Section section;
    int index;  // bar within its section
    bool last;  // last bar of its section
    int bar;
    const Progression& progression;
    int degree;  // the bar's chord
    float beat;  // first beat of the bar
};

class Composer {
public:
    // The mood shifts the generator's start, so one seed gives menu and game different streams.
    Composer(MusicMood mood, uint32_t seed) : rng_(0xC0FFEEull * (static_cast<uint64_t>(mood) + 1) + seed) {
        score_.mood = mood;
        score_.seed = seed;
    }

    MusicScore Menu();
    MusicScore Game();

private:
    float Beat() const { return 60.0f / score_.bpm; }
    // Converts at the tempo in force when called: at 120 bpm, beat 4 is stored as 2.0 s. Changing
    // bpm later would not move notes already added.
    void Add(Instrument instrument, float beat, float beats, float midi, float velocity) {
        score_.notes.push_back(
            {instrument, beat * Beat(), beats * Beat(), midi, std::clamp(velocity, 0.0f, 1.0f)});
    }
    // Lowers the velocity by up to 12 percent, never raises it, and uses one draw from the stream.
    float Humanize(float velocity) { return velocity * rng_.Range(0.88f, 1.0f); }
    // Chord tones of a degree, voiced into the octave band starting at `low`.
    std::vector<int> Voicing(int degree, int low, bool seventh) const;
    void Pad(float beat, float beats, int degree, float velocity, bool seventh);
    void Arpeggio(Instrument voice, float beat, float beats, float step, int degree, int low,
                  const std::vector<int>& pattern, float velocity, float skipChance);
    void DrumBar(const GameStyle& style, const GameBar& bar);
    void BassBar(const GameStyle& style, const GameBar& bar);
    void LeadPhrase(const std::vector<MotifNote>& motif, const GameBar& bar, bool answer);

    Rng rng_;
    // Menu and Game append to this score without clearing it, so a Composer is good for one piece.
    MusicScore score_;
    Scale scale_{};
};

// Each chord tone moves by octaves into low..low+11, which keeps successive chords in one register
// instead of jumping with their roots. In C major with root 48 and low 55, degree 0 gives 48, 52,
// 55, which become 60, 64, 55 and sort to 55, 60, 64. Sorting lets arpeggio patterns count from
// the lowest tone up.
std::vector<int> Composer::Voicing(int degree, int low, bool seventh) const {
    std::vector<int> notes;
    for (int k = 0; k < (seventh ? 4 : 3); ++k) {
        int n = DegreeToMidi(scale_, score_.rootMidi, degree + 2 * k);
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        notes.push_back(n);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

void Composer::Pad(float beat, float beats, int degree, float velocity, bool seventh) {
    for (int n : Voicing(degree, score_.rootMidi + 7, seventh))
        Add(Instrument::Pad, beat, beats, static_cast<float>(n), velocity);
}

void Composer::Arpeggio(Instrument voice, float beat, float beats, float step, int degree, int low,
                        const std::vector<int>& pattern, float velocity, float skipChance) {
    std::vector<int> tones = Voicing(degree, low, false);
    // Three tones plus their octave copies make six, so pattern entries must be 0..5.
    for (int k = 0; k < 3; ++k) tones.push_back(tones[static_cast<size_t>(k)] + 12);
    int i = 0;
    // The small margin stops rounding in the accumulated step from adding a note at the very end.
    // The index advances on skipped notes too, so a gap doesn't shift the pattern.
    for (float b = 0.0f; b < beats - 1e-3f; b += step, ++i) {
        // The first note is never skipped, so the chord change is heard; for it no skip draw is
        // made either.
        if (i > 0 && rng_.Chance(skipChance)) continue;
        const int t = pattern[static_cast<size_t>(i) % pattern.size()];
        const float accent = (i % 4 == 0) ? 1.0f : 0.8f;
        Add(voice, beat + b, step * 0.9f, static_cast<float>(tones[static_cast<size_t>(t)]),
            Humanize(velocity * accent));
    }
}

// Three passes of four chords at two bars each make 24 bars, and the ending adds two. The first
// pass is sparse, the second adds bells and faster plucks, and the third switches to the other
// progression and arpeggio.
MusicScore Composer::Menu() {
    const Mode& mode = Pick(rng_, MenuModes());
    scale_ = mode.scale;
    score_.rootMidi = 48 + rng_.Range(0, 8);
    score_.bpm = rng_.Range(66.0f, 80.0f);
    const auto [progA, progB] = PickProgressions(rng_, mode);
    const std::vector<std::vector<int>> patterns = {{0, 1, 2, 3, 4, 3, 2, 1},
                                                    {0, 2, 1, 3, 2, 4, 3, 5},
                                                    {0, 1, 2, 4, 3, 2, 1, 2},
                                                    {2, 1, 0, 1, 3, 2, 4, 3}};
    const std::vector<int>& arpA = Pick(rng_, patterns);
    const std::vector<int>& arpB = Pick(rng_, patterns);
    const int arpLow = score_.rootMidi + 12 + (rng_.Chance(0.5f) ? 7 : 0);
    const bool sevenths = rng_.Chance(0.5f);

    constexpr int kCycles = 3, kChordBars = 2;
    int bar = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        const Progression& prog = cycle == 2 ? progB : progA;
        for (size_t c = 0; c < prog.size(); ++c, bar += kChordBars) {
            const float beat = static_cast<float>(bar * 4);
            const float beats = static_cast<float>(kChordBars * 4);
            const int degree = prog[c];
            Pad(beat, beats, degree, 0.8f, sevenths && c % 2 == 1);
            // The opening chord has no sub bass, so the piece starts with pad and pluck alone.
            if (cycle > 0 || c > 0)
                Add(Instrument::SubBass, beat, beats,
                    static_cast<float>(DegreeToMidi(scale_, score_.rootMidi - 12, degree)), 0.8f);
            if (cycle == 0)
                Arpeggio(Instrument::Pluck, beat, beats, 1.0f, degree, arpLow, arpA, 0.55f, 0.2f);
            else
                Arpeggio(Instrument::Pluck, beat, beats, 0.5f, degree, arpLow, cycle == 1 ? arpA : arpB, 0.6f,
                         0.08f);
            if (cycle == 0) continue;
            // A sparse bell melody on chord tones, now and then a passing note.
            for (float b = 0.0f; b < beats; b += 2.0f) {
                if (!rng_.Chance(0.55f)) continue;
                const int offsets[] = {0, 2, 4, 7, 1, 5};
                // Four times in five the choice is among the first four offsets: root, third,
                // fifth and octave. Otherwise it is among all six, so 1 or 5 turns up in about 0.2
                // * 2 / 6, or 7 percent, of the notes.
                const int off = offsets[rng_.Range(0, rng_.Chance(0.8f) ? 4 : 6)];
                const int note = DegreeToMidi(scale_, score_.rootMidi + 24, degree + off);
                Add(Instrument::Bell, beat + b + (rng_.Chance(0.3f) ? 1.0f : 0.0f), 1.5f,
                    static_cast<float>(note), Humanize(0.7f));
            }
        }
    }
    // Ending: the tonic rings out.
    const float end = static_cast<float>(bar * 4);
    Pad(end, 6.0f, 0, 0.8f, false);
    Add(Instrument::SubBass, end, 6.0f, static_cast<float>(DegreeToMidi(scale_, score_.rootMidi - 12, 0)),
        0.8f);
    Add(Instrument::Bell, end, 3.0f, static_cast<float>(DegreeToMidi(scale_, score_.rootMidi + 24, 0)), 0.7f);
    bar += 2;
    score_.bars = bar;
    // The extra seconds leave room for the last notes to fade. At 72 bpm, 26 bars are 104 beats or
    // 86.7 s, giving 91.2 s in total.
    score_.seconds = static_cast<float>(bar * 4) * Beat() + 4.5f;
    return score_;
}

MusicScore Composer::Game() {
    const Mode& mode = Pick(rng_, GameModes());
    scale_ = mode.scale;
    score_.rootMidi = 36 + rng_.Range(0, 7);
    score_.bpm = rng_.Range(118.0f, 136.0f);
    const auto [progA, progB] = PickProgressions(rng_, mode);
    const std::vector<std::vector<int>> kickPatterns = {
        {0, 4, 8, 12}, {0, 8, 10}, {0, 6, 8, 14}, {0, 3, 8, 11}};
    const std::vector<std::vector<int>> bassPatterns = {{0, 0, 12, 0, 0, 12, 0, 7},
                                                        {0, 12, 0, 12, 0, 12, 0, 12},
                                                        {0, -1, 0, 12, 0, -1, 7, 12},
                                                        {0, 0, 0, 7, 0, 0, 12, 10}};
    GameStyle style;
    style.kicks = Pick(rng_, kickPatterns);
    style.bassA = Pick(rng_, bassPatterns);
    style.bassB = Pick(rng_, bassPatterns);
    style.sixteenthHats = rng_.Chance(0.5f);
    style.motifA = MakeMotif(rng_);
    style.motifB = MakeMotif(rng_);

    // 36 bars in all. Each section starts at a multiple of four bars, so indexing a four-chord
    // progression by the running bar number starts each one on its first chord. The lead also
    // needs even lengths, as its phrases take two bars.
    const std::vector<std::pair<Section, int>> form = {{Intro, 4}, {A, 8},  {B, 8},
                                                       {Break, 4}, {A2, 8}, {Outro, 4}};
    int bar = 0;
    for (auto [section, length] : form) {
        for (int i = 0; i < length; ++i, ++bar) {
            const Progression& prog = section == B ? progB : progA;
            const GameBar b{section,
                            i,
                            i == length - 1,
                            bar,
                            prog,
                            prog[static_cast<size_t>(bar) % prog.size()],
                            static_cast<float>(bar * 4)};
            if (i == 0 && section != Intro) Add(Instrument::Crash, b.beat, 4.0f, 0.0f, 0.8f);
            DrumBar(style, b);
            BassBar(style, b);
            // Harmony: pads under the second section and the break, arpeggios in the break and the reprise.
            if (section == B || section == Break)
                Pad(b.beat, 4.0f, b.degree, section == Break ? 0.8f : 0.5f, false);
            if (section == Break || section == A2)
                Arpeggio(Instrument::Pluck, b.beat, 4.0f, 0.25f, b.degree, score_.rootMidi + 24,
                         {0, 1, 2, 3, 2, 1, 2, 4}, section == Break ? 0.6f : 0.4f, 0.0f);
            const bool lead = section == A || section == B || section == A2 || (section == Outro && i < 2);
            // Phrases start on even bars and alternate: in an eight-bar section, bars 0 and 4
            // state the motif and bars 2 and 6 answer it.
            if (lead && i % 2 == 0)
                LeadPhrase(section == B ? style.motifB : style.motifA, b, (i / 2) % 2 == 1);
        }
    }
    // Falls on the first beat of the last bar, together with the single kick and the held bass
    // note.
    Add(Instrument::Crash, static_cast<float>(bar * 4) - 4.0f, 4.0f, 0.0f, 0.7f);
    score_.bars = bar;
    score_.seconds = static_cast<float>(bar * 4) * Beat() + 1.5f;
    return score_;
}

void Composer::DrumBar(const GameStyle& style, const GameBar& b) {
    const bool end = b.section == Outro && b.last;  // the final bar: one kick under the crash
    for (int s = 0; s < 16; ++s) {
        const float at = b.beat + static_cast<float>(s) * 0.25f;
        const bool kick = std::find(style.kicks.begin(), style.kicks.end(), s) != style.kicks.end();
        if (b.section != Break && kick && !(end && s > 0))
            Add(Instrument::Kick, at, 0.5f, 0.0f, Humanize(1.0f));
        if (end) continue;
        if (b.section != Break && b.section != Intro && (s == 4 || s == 12))
            Add(Instrument::Snare, at, 0.5f, 0.0f, Humanize(0.9f));
        if (style.sixteenthHats || b.section == B || s % 2 == 0) {
            // Section B gets sixteenth hats whatever the style says, with open hats on the
            // off-beat eighths.
            const bool open = b.section == B && s % 4 == 2;
            Add(open ? Instrument::OpenHat : Instrument::HiHat, at, 0.25f, 0.0f,
                Humanize((s % 4 == 2 ? 0.9f : 0.6f) * (b.section == Break ? 0.6f : 1.0f)));
        }
        // A fill leads into the next section; the break builds up with a roll over its last bar.
        if (b.last && (s >= 12 ? (b.section == Break || s % 2 == 0) : b.section == Break))
            Add(Instrument::Snare, at, 0.25f, 0.0f,
                s >= 12 ? 0.5f + 0.1f * static_cast<float>(s - 12) : 0.2f + 0.03f * static_cast<float>(s));
    }
}

void Composer::BassBar(const GameStyle& style, const GameBar& b) {
    // The bass waits for the third bar of the intro and drops out in the break, so its return
    // marks the next section.
    if ((b.section == Intro && b.index < 2) || b.section == Break) return;
    const int root = DegreeToMidi(scale_, score_.rootMidi, b.degree);
    if (b.section == Outro && b.last) {
        Add(Instrument::Bass, b.beat, 3.0f, static_cast<float>(root), 1.0f);
        return;
    }
    const std::vector<int>& pattern = b.section == B ? style.bassB : style.bassA;
    for (size_t e = 0; e < pattern.size(); ++e) {
        // A negative entry is a rest, so a pattern can't reach below the chord root.
        if (pattern[e] < 0) continue;
        Add(Instrument::Bass, b.beat + static_cast<float>(e) * 0.5f, 0.42f,
            static_cast<float>(root + pattern[e]), Humanize(e % 2 == 0 ? 1.0f : 0.8f));
    }
}

// The motif over two bars, following the chords; the answer changes its ending.
void Composer::LeadPhrase(const std::vector<MotifNote>& motif, const GameBar& b, bool answer) {
    for (size_t n = 0; n < motif.size(); ++n) {
        const MotifNote& m = motif[n];
        // The chord is looked up for each note: steps 16..31 belong to the second bar and follow
        // its chord, so the same offsets sound at new pitches when the harmony moves.
        const int chordDegree =
            b.progression[static_cast<size_t>(b.bar + m.step / 16) % b.progression.size()];
        int offset = m.offset;
        // The answer raises the next-to-last note by one scale step and ends on the chord root.
        // Writing n + 2 >= size avoids unsigned wrap-around when the motif has a single note.
        if (answer && n + 2 >= motif.size()) offset = n + 1 == motif.size() ? 0 : offset + 1;
        const int note = DegreeToMidi(scale_, score_.rootMidi + 36, chordDegree + offset);
        Add(Instrument::Lead, b.beat + static_cast<float>(m.step) * 0.25f,
            static_cast<float>(m.length) * 0.25f * 0.9f, static_cast<float>(note),
            Humanize(m.step % 4 == 0 ? 0.9f : 0.75f));
    }
}

}  // namespace

// A fresh Composer per call means that no notes or generator state carry over between pieces.
MusicScore ComposeMusic(MusicMood mood, uint32_t seed) {
    Composer c(mood, seed);
    return mood == MusicMood::Menu ? c.Menu() : c.Game();
}

}  // namespace game::content
