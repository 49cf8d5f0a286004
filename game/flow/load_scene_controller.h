#pragma once
// The start-up scene-load controller of the scene "Loading". On the first visit of a run it
// waits for the start-up conditions and startDelayLoad real seconds; later visits wait only
// delayCycleLoads. Then it loads the requested scene in the background, reporting progress to
// the loading views and holding activation back until 0.9.
//   LoadSceneController::LoadLevel("Menu");   // from anywhere: through "Loading" to "Menu"
//   LoadSceneController::onSceneProgressLoadChanged().Subscribe([](float p) { ... });
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace game {

class ConditionsBeforeLoad;

class LoadSceneController : public engine::Component {
public:
    static constexpr const char* NAME_LOAD_SCENE = "Loading";

    std::string firstNextScene = "Menu";
    float startDelayLoad = 3;
    float delayCycleLoads = 1;
    bool initGarbageCollectorBeforeLoad = true;
    bool unloadUnusedAssetsBeforeLoad = true;
    engine::Ref<ConditionsBeforeLoad> conditionsBeforeLoad;

    static const std::optional<std::string>& NextSceneLoad() { return nextSceneLoad; }
    static bool LoadedOnce() { return loadedOnce; }
    static engine::Event<>& onLoadStarted();
    static engine::Event<float>& onSceneProgressLoadChanged();

    // Raises onLoadStarted, remembers the target and loads "Loading" in the background.
    static void LoadLevel(const std::string& nameScene);

    float LoadProgress() const { return loadProgress; }
    // A new value is stored and announced; the same value does nothing.
    void SetLoadProgress(float value);

    static void ResetStatics();

protected:
    void OnCreate() override;

private:
    engine::Routine Run(bool awaitConditions);

    float loadProgress = 0;
    static inline std::optional<std::string> nextSceneLoad;
    static inline bool loadedOnce = false;
};

}  // namespace game
