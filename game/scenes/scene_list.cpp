#include "game/scenes/scene_list.h"

#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"

namespace game {

// Until the scene builders arrive this list holds one minimal scene, "Empty": a single empty
// object and no camera. The scene builders replace the whole list.
void RegisterScenes() {
    engine::SceneManager::SetBuildList({
        {.name = "Empty", .build = [](engine::Scene&) { engine::SceneObject::Create("Empty"); }},
    });
}

}  // namespace game
