/*
 * Advances the clocks once per frame, counting a negative step as zero.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realDt) {
    if (realDt < 0) realDt = 0;
    realtime_ += realDt;
    // At timeScale_ 0.5, a 0.3 s step adds 0.3 to realtime_, 0.1 to unscaledTime_ and 0.05 to
    // time_.
    unscaledDelta_ = std::min<double>(realDt, kMaxDeltaTime);
    delta_ = unscaledDelta_ * timeScale_;
    time_ += delta_;
    unscaledTime_ += unscaledDelta_;
    ++frameCount_;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = 0;
    realtime_ = 0;
    timeScale_ = 1;
    fixedDelta_ = 0.02f;
    fixedTime_ = 0;
    frameCount_ = 0;
    frameDelta_ = 0;
    inFixed_ = false;
}

}  // namespace engine
