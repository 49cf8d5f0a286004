#include "game/flow/custom_level_loader.h"

#include "engine/core/application.h"
#include "engine/core/async_operation.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/flow/flow_statics.h"
#include "game/flow/garbage_collector.h"
#include "game/flow/load_scene_controller.h"
#include "game/flow/n_menu.h"
#include "game/localization/localizator.h"

namespace game {

namespace {
void EnsureResetHook() { FlowStatics::EnsureResetHook(); }
}  // namespace

void CustomLevelLoader::ResetStatics() {
    NeedPause = false;
    SceneNameToLoad.clear();
    SceneIndexToLoad = -1;
    IsSameScene = false;
}

void CustomLevelLoader::LoadLevel(const std::string& scene_name) {
    SceneNameToLoad = scene_name;
    SceneIndexToLoad = -1;
    LoadStatic();
}

void CustomLevelLoader::LoadLevel(int index) {
    SceneNameToLoad.clear();
    SceneIndexToLoad = index;
    LoadStatic();
}

void CustomLevelLoader::LoadStatic() {
    EnsureResetHook();
    const engine::Scene* now = engine::SceneManager::GetActiveScene();
    IsSameScene = now && ((!SceneNameToLoad.empty() && now->name() == SceneNameToLoad) ||
                          (SceneIndexToLoad >= 0 && now->buildIndex() == SceneIndexToLoad));
    engine::SceneManager::LoadScene(kLoadingScene);
}

void CustomLevelLoader::OnCreate() {
    EnsureResetHook();
    NeedPause = false;
    if (SceneNameToLoad.empty() && SceneIndexToLoad == -1) {
        SceneName = StartScene;
        SceneIndex = -1;
    } else if (!SceneNameToLoad.empty()) {
        SceneName = SceneNameToLoad;
        SceneIndex = -1;
    } else {
        SceneName.clear();
        SceneIndex = SceneIndexToLoad;
    }
    engine::Time::SetTimeScale(1);
    StartRoutine(Loading());
}

float CustomLevelLoader::LoadDelay() const { return engine::Application::isEditor() ? LoadWaitTime : 0.1f; }

engine::Routine CustomLevelLoader::Loading() {
    // The bar fills from empty with this load's own progress, as it does on the start-up loader.
    LoadSceneController::onLoadStarted().Raise();
    if (!Localizator::IsInited()) Localizator::Init();
    NMenu::InitComplete = true;
    if (!IsSameScene) {
        // A restart reloads the same assets, so only a change of scene releases them.
        auto release = engine::Resources::UnloadUnusedAssets();
        while (release && !release->isDone()) co_await engine::NextFrame{};
    }
    GarbageCollector::Collect();
    Invoke("Load", LoadDelay(), [this] { Load(); });
}

void CustomLevelLoader::Load() {
    auto op = !SceneName.empty() ? engine::SceneManager::LoadSceneAsync(SceneName)
                                 : engine::SceneManager::LoadSceneAsync(SceneIndex);
    if (!op && SceneName != StartScene) {
        // The request named no scene of the build (already logged): rather than leave the player
        // on the loading screen, go to the start scene.
        SceneName = StartScene;
        SceneIndex = -1;
        op = engine::SceneManager::LoadSceneAsync(StartScene);
    }
    if (op) StartRoutine(ReportProgress(std::move(op)));
}

engine::Routine CustomLevelLoader::ReportProgress(std::shared_ptr<engine::AsyncOperation> op) {
    // Activation waits for the bar to be told the load is ready (0.9), as on the start-up loader.
    op->SetAllowSceneActivation(false);
    float reported = -1;
    while (!op->isDone()) {
        if (op->progress() != reported) {
            reported = op->progress();
            LoadSceneController::onSceneProgressLoadChanged().Raise(reported);
        }
        if (reported >= 0.9f) op->SetAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
}

}  // namespace game
