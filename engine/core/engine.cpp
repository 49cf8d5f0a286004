/*
 * Runs one frame as a fixed sequence: time and input first, then scene loading, fixed steps,
 * updates, posted work, UI, the sweep and the output hooks. Modules join through per-phase hook
 * lists shared by AddHook, RemoveHook and RunHooks. Removal only zeroes an id; the entry is erased
 * once no hook is running, so indices stay valid during a pass.
 */
#include "engine/core/engine.h"

#include <array>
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
    std::shared_ptr<std::function<void()>> fn;
};
// One list per phase, each in the order the hooks were added.
std::array<std::vector<Hook>, static_cast<size_t>(FramePhase::Count)> hooks;
// Incremented before use, so ids start at 1 and 0 stays free to mean removed.
Engine::HookId lastHook = 0;
int hookDepth = 0;
bool hooksRemoved = false;
double fixedAccumulator = 0;

// Hooks may add or remove hooks (their own included) while they run.
void SweepRemovedHooks() {
    for (auto& list : hooks) std::erase_if(list, [](const Hook& h) { return h.id == 0; });
    hooksRemoved = false;
}

void RunHooks(FramePhase phase) {
    ++hookDepth;
    const auto& list = hooks[static_cast<size_t>(phase)];
    // Indexed, with the size read again each time: a hook may append to this list, which can move
    // its storage, and the newcomer then runs in this same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == 0) continue;
        std::shared_ptr<std::function<void()>> fn = list[i].fn;
        if (*fn) (*fn)();
    }
    if (--hookDepth == 0 && hooksRemoved) SweepRemovedHooks();
}
}  // namespace

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    hooks[static_cast<size_t>(phase)].push_back(
        {++lastHook, std::make_shared<std::function<void()>>(std::move(fn))});
    return lastHook;
}

void Engine::RemoveHook(HookId id) {
    if (id == 0) return;
    for (auto& list : hooks)
        for (auto& h : list)
            if (h.id == id) h.id = 0;
    hooksRemoved = true;
    if (hookDepth == 0) SweepRemovedHooks();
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
    // Whole steps are taken out and the rest carries over: with a step of 0.02 and 0.05
    // accumulated, two steps run and 0.01 waits for the next frame.
    while (fixedAccumulator >= Time::fixedDeltaTime() && steps < kMaxFixedSteps) {
        Time::BeginFixedStep();
        World::RunFixedUpdates();
        RunHooks(FramePhase::PhysicsStep);
        Time::EndFixedStep();
        fixedAccumulator -= Time::fixedDeltaTime();
        ++steps;
    }
    // With a step of 0.02 and 0.15 accumulated, five steps leave 0.05, more than one step, so the
    // backlog is dropped instead of burdening later frames.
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
    for (auto& list : hooks) list.clear();
    fixedAccumulator = 0;
    Time::Reset();
    Input::Reset();
    Application::ClearQuitRequest();
    // Runs leftover posts rather than discarding them, after the state above is cleared.
    MainThread::Drain();
}

}  // namespace engine
