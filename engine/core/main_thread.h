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
};

}  // namespace engine
