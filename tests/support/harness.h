#pragma once
// Headless test harness: a blank engine per test, a private data folder, frames stepped at a
// chosen dt, touches injected the way a backend would.
//   Harness h;
//   auto* obj = SceneObject::Create("x"); obj->AddComponent<Probe>();
//   h.Step();            // one frame at 1/60 s
//   h.Tap({100, 200});   // press this frame, release the next
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/core.h"

namespace testing_support {

class Harness {
public:
    explicit Harness(double dt = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until pred() holds or maxFrames pass; returns whether it held.
    template <class Pred> bool StepUntil(Pred pred, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    void SetDt(double dt) { dt_ = dt; }
    double dt() const { return dt_; }

    // Press and release over two frames at pos (screen pixels, origin bottom left).
    void Tap(glm::vec2 pos, int finger = 0);
    void Press(glm::vec2 pos, int finger = 0) { engine::Input::PointerDown(finger, pos); }
    void Move(glm::vec2 pos, int finger = 0) { engine::Input::PointerMove(finger, pos); }
    void Release(glm::vec2 pos, int finger = 0) { engine::Input::PointerUp(finger, pos); }
    // Press, move in `frames` steps to `to`, release.
    void Swipe(glm::vec2 from, glm::vec2 to, int frames = 10, int finger = 0);
    void PressKey(engine::KeyCode k);

    const std::string& dataDir() const { return dataDir_; }

private:
    double dt_;
    std::string dataDir_;
};

// A fresh empty folder under the build's test-tmp (or /tmp).
std::string MakeTempDir(const std::string& prefix);

}  // namespace testing_support
