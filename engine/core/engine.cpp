#include "engine/core/engine.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {
struct Hook {
    Engine::HookId id;
    FramePhase phase;
    std::function<void()> fn;
};
std::vector<Hook> hooks;
Engine::HookId lastHook = 0;
float fixedAccumulator = 0;

void RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].phase == phase && hooks[i].fn) hooks[i].fn();
}
}  // namespace

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    hooks.push_back({++lastHook, phase, std::move(fn)});
    return lastHook;
}

void Engine::RemoveHook(HookId id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunFrame(double realDt) {
    Time::BeginFrame(realDt);
    Input::BeginFrame();
    RunHooks(FramePhase::Events);
    if (InputSource* src = Input::source()) src->Poll();
    Input::ApplyQueued();

    SceneManager::ProcessPending();
    World::RunStarts();

    fixedAccumulator += Time::deltaTime();
    int steps = 0;
    while (fixedAccumulator >= Time::fixedDeltaTime() && steps < kMaxFixedSteps) {
        World::RunFixedUpdates();
        RunHooks(FramePhase::PhysicsStep);
        Time::AdvanceFixed();
        fixedAccumulator -= Time::fixedDeltaTime();
        ++steps;
    }
    if (steps == kMaxFixedSteps && fixedAccumulator > Time::fixedDeltaTime()) fixedAccumulator = 0;

    World::RunUpdates();
    Routines::Tick();
    Invokes::Tick();
    World::ProcessDelayedDestroys();
    World::RunLateUpdates();

    MainThread::Drain();
    RunHooks(FramePhase::Http);

    RunHooks(FramePhase::Ui);
    World::RunGui();
    RunHooks(FramePhase::UiEnd);

    World::Sweep();
    Resources::Tick();
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::Audio);
    Prefs::SaveIfDirty();
    RunHooks(FramePhase::EndFrame);
}

void Engine::Shutdown() {
    Application::NotifyQuit();
    Prefs::SaveIfDirty();
}

Event<>& Engine::resetting() {
    static Event<> ev;
    return ev;
}

void Engine::ResetForTests() {
    resetting().Raise();
    SceneManager::Reset();
    Routines::Clear();
    Invokes::Clear();
    World::Sweep();
    hooks.clear();
    fixedAccumulator = 0;
    Time::Reset();
    Input::Reset();
    Application::ClearQuitRequest();
    MainThread::Drain();
}

}  // namespace engine
