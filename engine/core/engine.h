#pragma once
// The frame loop. Modules (physics, UI, HTTP, backends) hook into fixed points of the frame:
//   1 Events: backend events -> Input, then the injected input source
//   2 pending scene load      3 creation / first-frame steps
//   4 fixed steps: OnFixedUpdate, then the PhysicsStep hooks (contacts, triggers)
//   5 OnUpdate                6 routines, scheduled calls, delayed destroys
//   7 OnLateUpdate            8 main-thread posts, Http hooks
//   9 Ui hooks, OnGui, UiEnd hooks
//   10 sweep of destroyed objects, Render hooks, Audio hooks, EndFrame hooks (prefs saved)
#include <functional>

#include "engine/core/event.h"

namespace engine {

enum class FramePhase { Events, PhysicsStep, Http, Ui, UiEnd, Render, Audio, EndFrame, Count };

class Engine {
public:
    using HookId = unsigned;
    static HookId AddHook(FramePhase phase, std::function<void()> fn);
    static void RemoveHook(HookId id);

    // One frame; realDt is the time since the last frame (clamped for game time).
    static void RunFrame(double realDt);
    // At most this many fixed steps per frame; the rest of a spike is dropped.
    static constexpr int kMaxFixedSteps = 5;

    // Quit notification to components and listeners, then preferences saved.
    static void Shutdown();
    // Back to a blank state: scenes, routines, calls, hooks, time, input (tests).
    static void ResetForTests();
    // Raised by ResetForTests before hooks are dropped: modules forget their registrations.
    static Event<>& resetting();
};

}  // namespace engine
