#pragma once
// The game's two notification views: a short no-internet message, and a loading indicator
// that stays until its notification is hidden. Both show and hide their `view` object.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/ads/notification.h"

namespace game {

class NoInternetToast : public Notification {
public:
    engine::Ref<engine::SceneObject> view;
    float seconds = 2.5f;  // real time, so it also runs out behind a paused game

    NotificationType type() const override { return NotificationType::NoInternet; }
    void Show() override;
    void Hide() override;

private:
    engine::Routine HideLater();
    engine::RoutineHandle hiding_;
};

class LoadIndicator : public Notification {
public:
    engine::Ref<engine::SceneObject> view;

    NotificationType type() const override { return NotificationType::Load; }
    void Show() override {
        if (view) view->SetActive(true);
    }
    void Hide() override {
        if (view) view->SetActive(false);
    }
};

}  // namespace game
