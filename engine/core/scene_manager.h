#pragma once
// The build list and scene loading. A load requested during a frame takes effect at the start
// of the next one: the active scene's objects are destroyed (persistent ones survive), the new
// scene is built inside a BuildScope, then sceneLoaded is raised.
//   SceneManager::SetBuildList({{.name = "menu", .aliases = {"Menu"}, .build = BuildMenu}});
//   SceneManager::LoadScene("Menu");
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/event.h"

namespace engine {

class Scene;
class SceneObject;

struct SceneDesc {
    std::string name;
    std::vector<std::string> aliases;   // other names that reach this scene
    std::function<void(Scene&)> build;  // builds the object tree on the main thread
    // Optional asset preparation run on a worker thread during a background load; it reports
    // its own progress 0..1. Must not touch scene objects.
    std::function<void(const std::function<void(float)>& progress)> prepare;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneDesc> list);
    // Runs background-load preparation on the main thread, inside the frame that starts the load.
    // Headless runs set it: their frames outpace real time, so a worker's speed must not decide
    // how many frames a load takes (the run stays repeatable with --seed).
    static void SetPrepareOnMainThread(bool on);
    static int sceneCountInBuildSettings();
    // -1 when no scene of the build list has this name or alias.
    static int BuildIndexOf(std::string_view name);
    static std::string NameOf(int buildIndex);
    static bool CanLoad(std::string_view name) { return BuildIndexOf(name) >= 0; }
    static bool CanLoad(int buildIndex) {
        return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings();
    }

    // Unknown names or indices are logged and ignored.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    static Scene* PersistentScene();
    static Scene* SceneForNewObjects();
    static Event<Scene*>& sceneLoaded();
    static void ForEachLoadedObject(const std::function<void(SceneObject*)>& fn);

    // Scenes activated so far, and whether a load waits or is under way (benchmarks tell
    // loading frames from the others by them).
    static uint64_t activations();
    static bool loading();

    // Loop internals.
    static void ProcessPending();  // frame step 2
    static void Reset();           // destroys every scene (tests, shutdown)
};

}  // namespace engine
