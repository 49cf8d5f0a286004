/*
 * Reloads the active scene by its own name, so NextSceneId plays no part here; the inherited
 * isLocked stops a second click from loading again.
 */
#include "game/flow/button_restart.h"

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/flow/load_scene_controller.h"

namespace game {

void ButtonRestart::OnButtonLevelClicked() {
    const std::string name = engine::SceneManager::GetActiveScene()->name();
    if (!isLocked) {
        if (restartWithLoadScene)
            LoadSceneController::LoadLevel(name);
        else
            engine::SceneManager::LoadSceneAsync(name);
    }
    isLocked = true;
}

}  // namespace game
