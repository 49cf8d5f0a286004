#pragma once
// Plays the game like a person would, through the input layer only: it looks at what is on the
// screen (buttons, the screen positions of 3D objects, gauges, hints) and presses, moves and
// releases fingers. It runs from the first scene to the end of the mission and then reports
// one line: "result=win stage=34 sim_s=... wall_ms=...".
//   AutoplayDriver driver({.seed = 7});
//   Input::SetSource(&driver);                 // polled once per frame, before input applies
//   ...run frames until driver.finished()...
//   std::puts(driver.ResultLine().c_str());   return driver.ExitCode();
// Each stage group brings its own policy (autoplay_launch.cpp, autoplay_flight.cpp,
// autoplay_return.cpp), listed in autoplay_policies.cpp. A policy is called every frame while
// the stage machine is in one of its states and gives gestures through the driver.
#include <chrono>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace engine {
class SceneObject;
}

namespace game {

class GameController;

class AutoplayDriver : public engine::InputSource {
public:
    // How the re-entry and the asteroid field are played. The blind styles do not look at the
    // screen there: they show whether a stage can be won without watching it.
    enum class Style {
        Watching,     // every stage read from the screen
        BlindRhythm,  // the re-entry as a fixed rhythm: hold 0.5 s, let go 0.5 s
        BlindWeave,   // the asteroid field as a steady left-right weave across the lane
    };
    // "watching", "blind-rhythm", "blind-weave"; nothing for any other name.
    static std::optional<Style> StyleNamed(std::string_view name);

    struct Options {
        uint64_t seed = 1;
        double maxSeconds = 1200;  // simulated seconds before the run is given up as stuck
        bool trace = false;        // log every stage change (with the simulated time)
        Style style = Style::Watching;
    };
    enum class Result { Running, Win, Loss, Stuck };

    // Decides the input of one frame in the states of a stage group.
    struct Policy {
        std::string name;
        std::function<bool(int state)> covers;
        std::function<void(AutoplayDriver&, GameController&)> step;
    };
    static void AddPolicy(Policy policy);
    static const std::vector<Policy>& Policies();
    // The policy for a state, or null when no stage group has registered one.
    static const Policy* PolicyFor(int state);

    explicit AutoplayDriver(Options options);
    void Poll() override;

    bool finished() const { return result_ != Result::Running; }
    Style style() const { return options_.style; }
    Result result() const { return result_; }
    // The last stage the machine was seen in (0 and the lost-ascent state 99 not counted).
    int stage() const { return stage_; }
    std::string ResultLine() const;
    int ExitCode() const { return result_ == Result::Win ? 0 : 1; }

    // --- Gestures for policies (screen pixels, origin bottom left) ---
    // A press now and its release on a later frame.
    void Tap(glm::vec2 pos);
    // Presses and keeps the finger down (a no-op while it is already down).
    void Hold(glm::vec2 pos);
    // Moves a held finger (presses first when it is up).
    void MoveTo(glm::vec2 pos);
    void Release();
    bool holding() const { return held_; }
    glm::vec2 fingerPosition() const { return fingerPos_; }
    // True when a tap's release is still to come (policies wait for it before the next tap).
    bool busy() const { return releaseDue_; }

    // --- What a player sees ---
    // Screen point of a world position in the main camera's view; false when it is behind it.
    static bool OnScreen(const glm::vec3& world, glm::vec2* screen);
    // Centre of a widget's screen rectangle when it is shown; false otherwise.
    static bool WidgetCenter(const engine::SceneObject* widget, glm::vec2* screen);

    // Seconds of game time (policies time their reactions with it) and a seeded draw in [0, 1).
    double now() const;
    float Random01();
    // A reaction delay in seconds, drawn once per call between lo and hi.
    float Reaction(float lo, float hi) { return lo + (hi - lo) * Random01(); }

    // Scratch state a policy keeps between frames (reset when the stage changes).
    struct Memo {
        int state = -1;
        double since = 0;       // when the current state was first seen
        double nextAction = 0;  // a policy's own timer
        int counter = 0;
        const void* seen = nullptr;
        double seenSince = 0;
        glm::vec3 v{0};
        std::vector<std::string> plan;
    };
    Memo& memo() { return memo_; }

private:
    void PlayMenus();
    void PlayLevel(GameController& gc);
    void Finish(Result r);

    Options options_;
    uint64_t rng_;
    Result result_ = Result::Running;
    int stage_ = 0;
    bool held_ = false;
    bool releaseDue_ = false;
    glm::vec2 fingerPos_{0};
    double menuPressAt_ = -1;
    double consentPressAt_ = -1;
    Memo memo_;
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace game
