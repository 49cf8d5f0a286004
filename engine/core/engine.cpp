#include "engine/core/engine.h"

#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/core/input.h"
#include "engine/core/layer_check.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

RM_ENGINE_LAYER_CHECK();

namespace engine {
namespace {
struct Hook {
    Engine::HookId id;  // 0 once removed
    FramePhase phase;
    std::shared_ptr<std::function<void()>> fn;
};
std::vector<Hook> hooks;
Engine::HookId lastHook = 0;
int hookDepth = 0;
bool hooksRemoved = false;
double fixedAccumulator = 0;

// Hooks may add or remove hooks (their own included) while they run.
void RunHooks(FramePhase phase) {
    ++hookDepth;
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].id == 0 || hooks[i].phase != phase) continue;
        std::shared_ptr<std::function<void()>> fn = hooks[i].fn;
        if (*fn) (*fn)();
    }
    if (--hookDepth == 0 && hooksRemoved) {
        std::erase_if(hooks, [](const Hook& h) { return h.id == 0; });
        hooksRemoved = false;
    }
}
}  // namespace

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    hooks.push_back({++lastHook, phase, std::make_shared<std::function<void()>>(std::move(fn))});
    return lastHook;
}

void Engine::RemoveHook(HookId id) {
    if (id == 0) return;
    for (auto& h : hooks)
        if (h.id == id) h.id = 0;
    hooksRemoved = true;
    if (hookDepth == 0) {
        std::erase_if(hooks, [](const Hook& h) { return h.id == 0; });
        hooksRemoved = false;
    }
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
        Time::BeginFixedStep();
        World::RunFixedUpdates();
        RunHooks(FramePhase::PhysicsStep);
        Time::EndFixedStep();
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
