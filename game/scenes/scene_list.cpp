#include "game/scenes/scene_list.h"

#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "game/scenes/backend_test_scene.h"
#include "game/scenes/startup_cube_scene.h"

namespace game {

// Until the scene builders arrive this list holds one minimal scene, "Empty": a single empty
// object and no camera. The scene builders replace the whole list.
void RegisterScenes() {
    engine::SceneManager::SetBuildList({
        {.name = "Empty", .build = [](engine::Scene&) { engine::SceneObject::Create("Empty"); }},
        // Backend fixtures, reached with --scene.
        {.name = BackendTestScene::kName, .build = BackendTestScene::Build},
        {.name = StartupCubeScene::kName, .build = StartupCubeScene::Build},
    });
}

}  // namespace game
