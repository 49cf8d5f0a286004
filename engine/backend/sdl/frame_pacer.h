#pragma once
// Time between frames for a windowed loop, waiting (never spinning) when frames come too fast:
// at the target rate when one is set, else at the display's refresh rate while vsync is asked
// for but the swap does not block (e.g. under Xvfb). With vsync off and no target, no waits.
//   FramePacer pacer({.vsync = true, .refreshRate = 60});
//   double dt = pacer.Next();   // seconds since the previous call
namespace engine {

class FramePacer {
public:
    struct Desc {
        bool vsync = true;
        int refreshRate = 60;
        double firstDelta = 1.0 / 60.0;
    };
    explicit FramePacer(Desc desc);
    // Waits if the frame came early, then returns the seconds since the previous call.
    double Next(int targetFrameRate = -1);
    static double Now();

private:
    Desc desc_;
    bool first_ = true;
    double last_ = 0;
    double average_ = 0;  // smoothed frame time without waits, to see whether vsync blocks
};

}  // namespace engine
