#pragma once
// Work posted from any thread, run on the main thread when the loop drains it (frame step 8).
#include <functional>

namespace engine {

class MainThread {
public:
    static void Post(std::function<void()> fn);
    static void Drain();
    static bool IsMainThread();
    static void MarkMainThread();  // called once by the loop's thread
    // False where the program cannot start threads (the browser build): work meant for a worker
    // runs on the main thread there.
    static constexpr bool workersAvailable() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return false;
#else
        return true;
#endif
    }
};

}  // namespace engine
