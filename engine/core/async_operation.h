#pragma once
// Progress of a background operation (scene load, asset release). A scene load reports
// progress up to 0.9 while preparing and holds there until allowSceneActivation is set;
// activation then builds the scene and the operation reaches 1 and isDone.
#include <atomic>
#include <functional>

#include "engine/core/event.h"

namespace engine {

class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_; }
    bool IsCompleted() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool on) { allowActivation_ = on; }
    Event<AsyncOperation*>& completed() { return completed_; }

    // Internal.
    void SetProgress(float p) { progress_.store(p); }
    void Finish() {
        progress_.store(1.0f);
        done_ = true;
        completed_.Raise(this);
    }

private:
    std::atomic<float> progress_{0};
    bool done_ = false;
    bool allowActivation_ = true;
    Event<AsyncOperation*> completed_;
};

}  // namespace engine
