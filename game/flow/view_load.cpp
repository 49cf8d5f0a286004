/*
 * Eases an image's fill toward a target that progress reports can only raise. A load-started event
 * drops the target to 0, so that the new load's smaller values count again. The fill itself moves
 * in OnUpdate and does nothing without an image.
 */
#include "game/flow/view_load.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/flow/load_scene_controller.h"

namespace game {

void ViewLoad::OnEnable() {
    BaseViewLoad::OnEnable();
    _target = 0.5f;
    startedSub_ = LoadSceneController::onLoadStarted().Subscribe([this] { _target = 0; });
}

void ViewLoad::OnDisable() {
    BaseViewLoad::OnDisable();
    LoadSceneController::onLoadStarted().Unsubscribe(startedSub_);
    startedSub_ = 0;
}

void ViewLoad::OnStart() {
    _imageView = GetComponent<engine::Image>();
    if (_imageView) _imageView->fillAmount = 0;
}

void ViewLoad::OnUpdateProgressValue(float value) {
    if (value > _target) _target = value;
}

void ViewLoad::OnUpdate() {
    if (!_imageView) return;
    // Each frame closes a share of the remaining gap: a 0.1 s frame closes 5% of it. The clamp
    // stops a frame longer than 2 s from overshooting.
    const float t = std::clamp(engine::Time::unscaledDeltaTime() * 0.5f, 0.0f, 1.0f);
    _imageView->fillAmount += (_target - _imageView->fillAmount) * t;
}

}  // namespace game
