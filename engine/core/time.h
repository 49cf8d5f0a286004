#pragma once
// Frame clock. Game time is scaled by timeScale; unscaled and real time are not.
// Headless runs drive real time from the same simulated step, so runs are deterministic.
// The clock is kept in double precision: a float clock loses whole seconds over hours of play
// (at an hour, a float's step is a quarter of a millisecond, and every frame rounds to it).
// The float accessors serve per-frame arithmetic; waits and schedules read the *AsDouble ones.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return static_cast<float>(delta_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static double realtimeSinceStartup() { return realtime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float fixedDeltaTime() { return fixedDelta_; }
    static void SetFixedDeltaTime(float s) { fixedDelta_ = s > 0 ? s : fixedDelta_; }
    // Game time covered by fixed steps so far.
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static double fixedTimeAsDouble() { return fixedTime_; }
    static int64_t frameCount() { return frameCount_; }
    static constexpr float kMaxDeltaTime = 0.1f;

    // True inside fixed steps, where deltaTime() reads fixedDeltaTime().
    static bool inFixedTimeStep() { return inFixed_; }

    // Internal: called by the loop.
    static void BeginFrame(double realDt);
    static void BeginFixedStep() {
        frameDelta_ = delta_;
        delta_ = fixedDelta_;
        inFixed_ = true;
    }
    static void EndFixedStep() {
        delta_ = frameDelta_;
        inFixed_ = false;
        fixedTime_ += fixedDelta_;
    }
    static void Reset();

private:
    static inline double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, frameDelta_ = 0;
    static inline bool inFixed_ = false;
    static inline double realtime_ = 0;
    static inline float timeScale_ = 1, fixedDelta_ = 0.02f;
    static inline double fixedTime_ = 0;
    static inline int64_t frameCount_ = 0;
};

}  // namespace engine
