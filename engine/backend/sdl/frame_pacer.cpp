/*
 * Measures the time between calls of Next and sleeps when a frame ends before its period. last_ is
 * read after the sleep, so the returned step includes the wait and busy does not.
 */
#include "engine/backend/sdl/frame_pacer.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

FramePacer::FramePacer(Desc desc) : desc_(desc) {}

double FramePacer::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double FramePacer::Next(int targetFrameRate) {
    double now = Now();
    if (first_) {
        first_ = false;
        last_ = now;
        return desc_.firstDelta;
    }
    const double busy = now - last_;
    // Smoothed, so one short frame after steady full ones does not start the vsync wait; at 60 Hz
    // the average must fall below 12.5 ms.
    average_ = average_ == 0 ? busy : average_ * 0.9 + busy * 0.1;
    double period = 0;
    if (targetFrameRate > 0) {
        period = 1.0 / targetFrameRate;
    } else if (desc_.vsync) {
        const double refresh = 1.0 / std::max(desc_.refreshRate, 1);
        // A swap that blocks already paces; only frames much shorter than a refresh need a wait.
        if (average_ < refresh * 0.75) period = refresh;
    }
    if (period > 0 && busy < period) {
        const double wait = period - busy;
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        now = Now();
    }
    double dt = now - last_;
    last_ = now;
    return dt;
}

}  // namespace engine
