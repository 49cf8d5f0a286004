#pragma once
// The level loader. Menus ask it for a scene; it switches to the scene "loading", whose own
// loader initialises localization once, reclaims memory and then loads the request:
//   CustomLevelLoader::LoadLevel("menu");    // or LoadLevel(buildIndex)
// Started with no request (the first scene of a run) it loads StartScene ("menu").
// A request for the scene that is loaded now (a restart) skips the release of unused assets.
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {
class AsyncOperation;
}

namespace game {

class CustomLevelLoader : public engine::Component {
public:
    static constexpr const char* kLoadingScene = "loading";

    // Class-wide request state; it lives for the whole run.
    static inline bool NeedPause = false;
    static inline std::string SceneNameToLoad;
    static inline int SceneIndexToLoad = -1;
    static inline bool IsSameScene = false;

    std::string StartScene = "menu";
    // Used instead of 0.1 s inside the editor.
    float LoadWaitTime = 0.1f;
    std::string SceneName;
    int SceneIndex = -1;

    static void LoadLevel(const std::string& scene_name);
    static void LoadLevel(int index);

    // Entry points of the advertising layer.
    void SetNeedPause(const std::string& status) { NeedPause = true; }
    void SetNeedPause() { NeedPause = true; }
    void SetNeedAppPause() { NeedPause = true; }
    void UnsetNeedPause() { NeedPause = false; }
    void UnsetNeedAppPause() { NeedPause = false; }

    // Starts loading the target (in the background where the engine can).
    void Load();

    static void ResetStatics();

protected:
    void OnCreate() override;

private:
    static void LoadStatic();
    engine::Routine Loading();
    // Passes the load's progress to the loading views, as the start-up loader does.
    engine::Routine ReportProgress(std::shared_ptr<engine::AsyncOperation> op);
    float LoadDelay() const;
};

}  // namespace game
