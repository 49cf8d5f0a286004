/*
 * Carries a scene change through the loading scene. LoadLevel stores the target in a static and
 * opens that scene; the controller created there picks the target up and runs one routine:
 * start-up conditions on the first visit, memory clean-up, a real-time delay, then the background
 * load with its progress announced. The statics outlive each controller, which is how the target
 * and the first-visit flag get from scene to scene.
 */
#include "game/flow/load_scene_controller.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "game/flow/conditions_before_load.h"
#include "game/flow/flow_statics.h"
#include "game/flow/garbage_collector.h"

namespace game {

namespace {
void EnsureResetHook() { FlowStatics::EnsureResetHook(); }
}  // namespace

engine::Event<>& LoadSceneController::onLoadStarted() {
    static engine::Event<> event;
    return event;
}

engine::Event<float>& LoadSceneController::onSceneProgressLoadChanged() {
    static engine::Event<float> event;
    return event;
}

// After this the next visit counts as a first one again: conditions are awaited and startDelayLoad
// applies.
void LoadSceneController::ResetStatics() {
    nextSceneLoad.reset();
    loadedOnce = false;
}

void LoadSceneController::LoadLevel(const std::string& nameScene) {
    EnsureResetHook();
    onLoadStarted().Raise();
    nextSceneLoad = nameScene;
    engine::SceneManager::LoadSceneAsync(NAME_LOAD_SCENE);
}

void LoadSceneController::SetLoadProgress(float value) {
    if (value == loadProgress) return;
    loadProgress = value;
    onSceneProgressLoadChanged().Raise(value);
}

void LoadSceneController::OnCreate() {
    EnsureResetHook();
    // With no target requested through LoadLevel, firstNextScene is used.
    if (!nextSceneLoad || nextSceneLoad->empty()) nextSceneLoad = firstNextScene;
    StartRoutine(Run(!loadedOnce));
}

engine::Routine LoadSceneController::Run(bool awaitConditions) {
    if (awaitConditions && conditionsBeforeLoad) {
        // A failed condition does not stop the start-up: the game loads all the same.
        co_await conditionsBeforeLoad->ConditionsInitAwaitor();
    }
    if (initGarbageCollectorBeforeLoad) GarbageCollector::Collect();
    if (unloadUnusedAssetsBeforeLoad) engine::Resources::UnloadUnusedAssets();
    engine::Application::SetSleepTimeout(-1);
    // Read before the flag is set: the first visit waits startDelayLoad (3 by default), later ones
    // delayCycleLoads (1).
    const float wait = loadedOnce ? delayCycleLoads : startDelayLoad;
    loadedOnce = true;
    co_await engine::RealSeconds{wait};

    auto op = engine::SceneManager::LoadSceneAsync(*nextSceneLoad);
    if (!op && *nextSceneLoad != firstNextScene) {
        // An unknown target would leave the player on the loading screen for good.
        engine::Log::Error("LoadSceneController: no scene \"" + *nextSceneLoad + "\", loading \"" +
                           firstNextScene + "\" instead");
        nextSceneLoad = firstNextScene;
        op = engine::SceneManager::LoadSceneAsync(firstNextScene);
    }
    if (!op) co_return;
    // Holds the new scene back until the loop below sees progress reach 0.9; the loop goes on
    // reporting each frame until the load is done.
    op->SetAllowSceneActivation(false);
    while (!op->isDone()) {
        SetLoadProgress(op->progress());
        if (op->progress() >= 0.9f) op->SetAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
