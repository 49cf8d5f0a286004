/*
 * Activates the object before restarting its single hide countdown, so a repeated Show gets its
 * full time again.
 */
#include "game/scenes/toast.h"

#include "engine/core/scene_object.h"

namespace game::ui {

void Toast::Show() {
    gameObject()->SetActive(true);
    StopRoutine(running_);
    running_ = StartRoutine(HideLater(seconds));
}

engine::Routine Toast::HideLater(float s) {
    co_await engine::RealSeconds{s};
    gameObject()->SetActive(false);
}

}  // namespace game::ui
