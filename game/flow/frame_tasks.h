#pragma once
// Tasks that complete on later frames of the main thread, for waits that are not owned by a
// component (the start-up conditions are data, not scene objects):
//   Task<bool> ready = FrameTasks::PollUntil([] { return service.ready(); });   // now, then per frame
//   Task<bool> later = FrameTasks::RealDelay(3);                                 // real seconds
// A check that throws completes its task with false. Pending polls stop on an engine reset.
#include <functional>

#include "engine/core/task.h"

namespace game {

class FrameTasks {
public:
    // Checks `done` at once and then once per frame; true once it holds, false if it threw.
    static engine::Task<bool> PollUntil(std::function<bool()> done);
    // Completes (true) once `seconds` of real time have passed, unaffected by the time scale.
    static engine::Task<bool> RealDelay(float seconds);
    // Completes (true) on the next frame.
    static engine::Task<bool> NextFrame();
};

}  // namespace game
