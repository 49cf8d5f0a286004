#pragma once
// An input source that replays timed pointer and key events, for tests, demos and headless runs.
// Times are seconds of real time (headless runs advance it by the fixed step); each frame feeds
// every event that is due, in time order, the way a backend would.
//   ScriptedInput script;
//   script.Tap(1.0, {640, 360}).PressKey(2.5, KeyCode::Escape);
//   Input::SetSource(&script);
// The same as text, one event per line ('#' starts a comment):
//   1.0 tap 640 360            0.5 down 100 200 [finger]   0.6 move 120 200   0.7 up 120 200
//   2.5 key Escape             3.0 keydown Space           3.2 keyup Space
//   4.0 text hello             (one word typed: no blanks, no '#')
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace engine {

class ScriptedInput : public InputSource {
public:
    enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text, PadDown, PadUp };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        int finger = 0;
        glm::vec2 pos{0};
        KeyCode key = KeyCode::None;
        std::string text;  // Kind::Text: UTF-8 typed in that frame
    };

    ScriptedInput& PointerDown(double t, glm::vec2 pos, int finger = 0);
    ScriptedInput& PointerMove(double t, glm::vec2 pos, int finger = 0);
    ScriptedInput& PointerUp(double t, glm::vec2 pos, int finger = 0);
    ScriptedInput& KeyDown(double t, KeyCode k);
    ScriptedInput& KeyUp(double t, KeyCode k);
    // Press at t, release `hold` seconds later (0: in the same frame; Input still shows the press).
    ScriptedInput& Tap(double t, glm::vec2 pos, double hold = 0.1, int finger = 0);
    // Press at `from`, move in `steps` even steps over `duration`, release at `to`.
    ScriptedInput& Swipe(double t, glm::vec2 from, glm::vec2 to, double duration, int steps = 10,
                         int finger = 0);
    ScriptedInput& PressKey(double t, KeyCode k, double hold = 0.1);
    ScriptedInput& Type(double t, std::string utf8);

    // Reads the text form; on a bad line returns nullopt and says which line and why in *error.
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string* error = nullptr);
    // Key names as in KeyCode ("Escape", "A", "Alpha1", "F5"), case-insensitive.
    static std::optional<KeyCode> ParseKey(std::string_view name);

    // Script times are counted from this moment of real time (default 0, the start of the run).
    void SetStartTime(double t) { start_ = t; }
    void Poll() override;
    void Rewind() { next_ = 0; }
    bool finished() const { return next_ >= events_.size(); }
    size_t pendingCount() const { return events_.size() - next_; }
    // All events in the order they are fed.
    const std::vector<Event>& events() const { return events_; }

private:
    ScriptedInput& Add(Event e);

    std::vector<Event> events_;
    size_t next_ = 0;
    double start_ = 0;
};

}  // namespace engine
