#pragma once
// A composed piece before it is rendered: timed notes for a handful of instruments.
#include <cstdint>
#include <vector>

namespace game::content {

enum class MusicMood { Menu, Game };

enum class Instrument {
    Pad,      // slow detuned saws, low passed
    SubBass,  // soft sine under the pad
    Pluck,    // arpeggio voice, echoed
    Bell,     // sparse melody voice, echoed
    Bass,     // plucked saw with a closing filter
    Lead,     // pulse lead with vibrato, echoed
    Kick,
    Snare,
    HiHat,
    OpenHat,
    Crash,
};

struct NoteEvent {
    Instrument instrument = Instrument::Pad;
    float start = 0.0f;     // seconds
    float duration = 0.0f;  // held seconds (drums ignore it)
    float midi = 60.0f;     // pitch (drums ignore it)
    float velocity = 1.0f;  // 0..1
};

struct MusicScore {
    MusicMood mood = MusicMood::Menu;
    uint32_t seed = 0;
    float bpm = 120.0f;
    int rootMidi = 48;
    int bars = 0;
    float seconds = 0.0f;  // length of the rendered piece, including its ending
    std::vector<NoteEvent> notes;
};

}  // namespace game::content
