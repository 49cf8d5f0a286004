#include "engine/backend/headless/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/core/time.h"

namespace engine {
namespace {
// In KeyCode order, so the index is the code.
constexpr const char* kKeyNames[] = {
    "None", "Escape", "Return", "Space", "Backspace", "Tab", "BackQuote", "Delete",
    "Left", "Right", "Up", "Down", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Float rounding of the accumulated clock must not push an event at exactly k * dt a frame late.
constexpr double kEpsilon = 1e-6;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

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

ScriptedInput& ScriptedInput::Tap(double t, glm::vec2 pos, double hold, int finger) {
    PointerDown(t, pos, finger);
    return PointerUp(t + std::max(0.0, hold), pos, finger);
}

ScriptedInput& ScriptedInput::Swipe(double t, glm::vec2 from, glm::vec2 to, double duration, int steps,
                                    int finger) {
    steps = std::max(1, steps);
    duration = std::max(0.0, duration);
    PointerDown(t, from, finger);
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
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (EqualsNoCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string* error) {
    ScriptedInput script;
    std::istringstream in{std::string(text)};
    std::string line;
    auto fail = [&](int n, const std::string& why) -> std::optional<ScriptedInput> {
        if (error) *error = "line " + std::to_string(n) + ": " + why;
        return std::nullopt;
    };
    for (int n = 1; std::getline(in, line); ++n) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        double t;
        std::string verb;
        if (!(words >> t)) {
            std::string rest;
            if (std::istringstream(line) >> rest) return fail(n, "expected a time in seconds first");
            continue;  // blank or comment only
        }
        if (!std::isfinite(t) || t < 0) return fail(n, "the time must be zero or more seconds");
        if (!(words >> verb)) return fail(n, "expected an action after the time");
        std::string extra;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            float x, y;
            int finger = 0;
            if (!(words >> x >> y) || !std::isfinite(x) || !std::isfinite(y))
                return fail(n, "'" + verb + "' needs x and y in pixels");
            if (words >> finger) {
                if (finger < 0) return fail(n, "the finger must be 0 or more");
            } else {
                words.clear();
            }
            if (words >> extra) return fail(n, "unexpected '" + extra + "'");
            if (verb == "down") script.PointerDown(t, {x, y}, finger);
            else if (verb == "move") script.PointerMove(t, {x, y}, finger);
            else if (verb == "up") script.PointerUp(t, {x, y}, finger);
            else script.Tap(t, {x, y}, 0.1, finger);
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            std::string name;
            if (!(words >> name)) return fail(n, "'" + verb + "' needs a key name");
            const std::optional<KeyCode> k = ParseKey(name);
            if (!k) return fail(n, "unknown key '" + name + "'");
            if (words >> extra) return fail(n, "unexpected '" + extra + "'");
            if (verb == "key") script.PressKey(t, *k);
            else if (verb == "keydown") script.KeyDown(t, *k);
            else script.KeyUp(t, *k);
        } else if (verb == "text") {
            std::string word;
            if (!(words >> word)) return fail(n, "'text' needs the text to type");
            if (words >> extra) return fail(n, "'text' types one word; unexpected '" + extra + "'");
            script.Type(t, word);
        } else {
            return fail(n, "unknown action '" + verb + "' (down, move, up, tap, key, keydown, keyup, text)");
        }
    }
    return script;
}

void ScriptedInput::Poll() {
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
        }
    }
}

}  // namespace engine
