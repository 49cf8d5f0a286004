/*
 * Holds the progress subscription just while the view is enabled, because the handler captures a
 * raw this and must not outlive it.
 */
#include "game/flow/base_view_load.h"

#include "game/flow/load_scene_controller.h"

namespace game {

void BaseViewLoad::OnEnable() {
    progressSub_ = LoadSceneController::onSceneProgressLoadChanged().Subscribe(
        [this](float v) { OnUpdateProgressValue(v); });
}

void BaseViewLoad::OnDisable() {
    LoadSceneController::onSceneProgressLoadChanged().Unsubscribe(progressSub_);
    progressSub_ = 0;
}

}  // namespace game
