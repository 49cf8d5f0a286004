/*
 * Builds a timed list of input events and replays it into Input. The builder calls and the text
 * parser both end in Add, which keeps the events still to come sorted by time; Poll walks them
 * with the cursor next_ and hands over those that are due. Gestures such as Tap and Swipe are
 * stored as plain down, move and up events, so Poll has no gesture state to track.
 */
#include "engine/backend/headless/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/number_text.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// In KeyCode order, so the index is the code.
constexpr const char* kKeyNames[] = {
    "None",   "Escape", "Return", "Space",  "Backspace", "Tab",        "BackQuote",   "Delete",
    "Left",   "Right",  "Up",     "Down",   "F1",        "F2",         "F3",          "F4",
    "F5",     "F6",     "F7",     "F8",     "F9",        "F10",        "F11",         "F12",
    "A",      "B",      "C",      "D",      "E",         "F",          "G",           "H",
    "I",      "J",      "K",      "L",      "M",         "N",          "O",           "P",
    "Q",      "R",      "S",      "T",      "U",         "V",          "W",           "X",
    "Y",      "Z",      "Alpha0", "Alpha1", "Alpha2",    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6", "Alpha7", "Alpha8", "Alpha9", "LeftShift", "RightShift", "LeftControl", "RightControl",
};
// A key code added without a name stops the build here. Only the count is checked, so a name in
// the wrong place would still give the wrong key.
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Float rounding of the accumulated clock must not push an event at exactly k * dt a frame late.
constexpr double kEpsilon = 1e-6;

// Returns views into text, so text must outlive them. Empty lines are kept, which keeps the line
// numbers in Parse right: "a\n\nb" gives three entries, while a newline at the very end adds none.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// Words split at blanks; a word is read whole or not at all.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    constexpr std::string_view kBlanks = " \t\r\v\f";
    for (size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;) {
        const size_t end = line.find_first_of(kBlanks, at);
        out.push_back(line.substr(at, end - at));
        at = end == std::string_view::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return out;
}

// Digits with an optional sign, point and exponent: a number, even if out of range.
bool LooksLikeNumber(std::string_view w) {
    // A loose test that only picks the error text in Parse: 1e999 passes, and so does 1-2, but a
    // lone e has no digit and fails.
    return !w.empty() && w.find_first_not_of("+-.0123456789eE") == std::string_view::npos &&
           w.find_first_of("0123456789") != std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, and a plain char may be
               // negative for UTF-8 bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

// The search starts at next_, so an event added during replay with a time already past goes in at
// the cursor or later, not behind it where Poll would miss it. With 1, 2 and 3 still pending,
// another 2 goes in just before the 3.
ScriptedInput& ScriptedInput::Add(Event e) {
    // Stable insertion by time keeps events of one moment in the order they were given.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.time,
                               [](double t, const Event& x) { return t < x.time; });
    events_.insert(at, e);
    return *this;
}

ScriptedInput& ScriptedInput::PointerDown(double t, glm::vec2 pos, int finger) {
    return Add({t, Kind::Down, finger, pos, KeyCode::None});
}
ScriptedInput& ScriptedInput::PointerMove(double t, glm::vec2 pos, int finger) {
    return Add({t, Kind::Move, finger, pos, KeyCode::None});
}
ScriptedInput& ScriptedInput::PointerUp(double t, glm::vec2 pos, int finger) {
    return Add({t, Kind::Up, finger, pos, KeyCode::None});
}
ScriptedInput& ScriptedInput::KeyDown(double t, KeyCode k) { return Add({t, Kind::KeyDown, 0, {}, k}); }
ScriptedInput& ScriptedInput::KeyUp(double t, KeyCode k) { return Add({t, Kind::KeyUp, 0, {}, k}); }

// A negative hold counts as zero. At zero, press and release share one time, and calling
// PointerDown first is what keeps them in order.
ScriptedInput& ScriptedInput::Tap(double t, glm::vec2 pos, double hold, int finger) {
    PointerDown(t, pos, finger);
    return PointerUp(t + std::max(0.0, hold), pos, finger);
}

ScriptedInput& ScriptedInput::Swipe(double t, glm::vec2 from, glm::vec2 to, double duration, int steps,
                                    int finger) {
    // At least one step, so the division below is defined and there is a move to the end point.
    steps = std::max(1, steps);
    duration = std::max(0.0, duration);
    PointerDown(t, from, finger);
    // With t = 1, duration 2 and four steps the moves fall at 1.5, 2, 2.5 and 3. The release also
    // falls at 3 and follows the last move because it is added later.
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove(t + duration * f, from + (to - from) * f, finger);
    }
    return PointerUp(t + duration, to, finger);
}

ScriptedInput& ScriptedInput::PressKey(double t, KeyCode k, double hold) {
    KeyDown(t, k);
    return KeyUp(t + std::max(0.0, hold), k);
}

ScriptedInput& ScriptedInput::Type(double t, std::string utf8) {
    Event e{t, Kind::Text, 0, {}, KeyCode::None};
    e.text = std::move(utf8);
    return Add(std::move(e));
}

std::optional<KeyCode> ScriptedInput::ParseKey(std::string_view name) {
    // Starts at 1, so the name None is refused like an unknown key.
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsNoCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

// All or nothing: the first bad line ends the parse and the events read so far are dropped. On
// success *error is left as it was.
std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string* error) {
    ScriptedInput script;
    auto fail = [&](int n, const std::string& why) -> std::optional<ScriptedInput> {
        if (error) *error = "line " + std::to_string(n) + ": " + why;
        return std::nullopt;
    };
    int n = 0;
    for (std::string_view line : Lines(text)) {
        ++n;
        // The comment is cut off before the split, so a # inside a word ends it too: text a#b
        // types a.
        const std::vector<std::string_view> w = Words(line.substr(0, line.find('#')));
        if (w.empty()) continue;  // blank or comment only
        const std::optional<double> t = ParseNumberText<double>(w[0]);
        if (!t) {
            // A time too large for a double is still a time, just not an allowed one.
            if (LooksLikeNumber(w[0])) return fail(n, "the time must be zero or more seconds");
            return fail(n, "expected a time in seconds first, not '" + std::string(w[0]) + "'");
        }
        // NaN does not compare below zero, so only isfinite keeps it out; as an event time it
        // would break the sorted order Add relies on.
        if (!std::isfinite(*t) || *t < 0) return fail(n, "the time must be zero or more seconds");
        if (w.size() < 2) return fail(n, "expected an action after the time");
        const std::string verb(w[1]);
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            const auto x = w.size() > 2 ? ParseNumberText<float>(w[2]) : std::nullopt;
            const auto y = w.size() > 3 ? ParseNumberText<float>(w[3]) : std::nullopt;
            if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
                return fail(n, "'" + verb + "' needs x and y in pixels");
            int finger = 0;
            if (w.size() > 4) {
                const auto f = ParseNumberText<int>(w[4]);
                if (!f || *f < 0)
                    return fail(n, "the finger must be a whole number from 0 to " +
                                       std::to_string(std::numeric_limits<int>::max()) + ", not '" +
                                       std::string(w[4]) + "'");
                finger = *f;
            }
            if (w.size() > 5) return fail(n, "unexpected '" + std::string(w[5]) + "'");
            if (verb == "down")
                script.PointerDown(*t, {*x, *y}, finger);
            else if (verb == "move")
                script.PointerMove(*t, {*x, *y}, finger);
            else if (verb == "up")
                script.PointerUp(*t, {*x, *y}, finger);
            else
                script.Tap(*t, {*x, *y}, 0.1, finger);
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            if (w.size() < 3) return fail(n, "'" + verb + "' needs a key name");
            const std::optional<KeyCode> k = ParseKey(w[2]);
            if (!k) return fail(n, "unknown key '" + std::string(w[2]) + "'");
            if (w.size() > 3) return fail(n, "unexpected '" + std::string(w[3]) + "'");
            if (verb == "key")
                script.PressKey(*t, *k);
            else if (verb == "keydown")
                script.KeyDown(*t, *k);
            else
                script.KeyUp(*t, *k);
        } else if (verb == "button") {
            // A game controller's button pressed for a tenth of a second ("button a", "button start").
            static constexpr const char* kPad[] = {"a",  "b",  "x",  "y",    "back", "start",
                                                   "lb", "rb", "up", "down", "left", "right"};
            // Holds the names to the number of buttons; their order must match GamepadButton as
            // well, since the index becomes the button.
            static_assert(std::size(kPad) == static_cast<size_t>(GamepadButton::Count));
            int b = -1;
            for (size_t i = 0; w.size() > 2 && i < std::size(kPad); ++i)
                if (EqualsNoCase(w[2], kPad[i])) b = static_cast<int>(i);
            if (b < 0)
                return fail(
                    n,
                    "'button' needs a pad button (a, b, x, y, back, start, lb, rb, up, down, left, right)");
            if (w.size() > 3) return fail(n, "unexpected '" + std::string(w[3]) + "'");
            // The button index travels in the finger field, and Poll casts it back.
            script.Add({*t, Kind::PadDown, b, {}, KeyCode::None});
            script.Add({*t + 0.1, Kind::PadUp, b, {}, KeyCode::None});
        } else if (verb == "text") {
            if (w.size() < 3) return fail(n, "'text' needs the text to type");
            if (w.size() > 3) return fail(n, "'text' types one word; unexpected '" + std::string(w[3]) + "'");
            script.Type(*t, std::string(w[2]));
        } else {
            return fail(
                n, "unknown action '" + verb + "' (down, move, up, tap, key, keydown, keyup, button, text)");
        }
    }
    return script;
}

// Feeds whatever came due since the last call, so one long frame may deliver several events at
// once, in list order. next_ moves past each, so none is fed twice unless Rewind is called.
void ScriptedInput::Poll() {
    // With start_ at 10, an event at 1.5 is due once real time reaches 11.5.
    const double now = Time::realtimeSinceStartup() - start_ + kEpsilon;
    for (; next_ < events_.size() && events_[next_].time <= now; ++next_) {
        const Event& e = events_[next_];
        switch (e.kind) {
            case Kind::Down: Input::PointerDown(e.finger, e.pos); break;
            case Kind::Move: Input::PointerMove(e.finger, e.pos); break;
            case Kind::Up: Input::PointerUp(e.finger, e.pos); break;
            case Kind::KeyDown: Input::KeyDown(e.key); break;
            case Kind::KeyUp: Input::KeyUp(e.key); break;
            case Kind::Text: Input::Text(e.text); break;
            case Kind::PadDown: Input::ButtonDown(static_cast<GamepadButton>(e.finger)); break;
            case Kind::PadUp: Input::ButtonUp(static_cast<GamepadButton>(e.finger)); break;
        }
    }
}

}  // namespace engine
