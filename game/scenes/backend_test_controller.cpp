#include "game/scenes/backend_test_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace game {

using namespace engine;

void BackendTestController::OnStart() {
    if (spinSlider) {
        spinSlider->SetValueWithoutNotify(spinSpeed);
        spinSlider->onValueChanged += [this](float v) {
            spinSpeed = v;
            ShowSpeed();
        };
    }
    if (soundButton) soundButton->onClick += [this] { PlaySound(); };
    ShowSpeed();
}

void BackendTestController::PlaySound() {
    if (!speaker || !sound) return;
    // One-shots overlap, so quick clicks are all heard.
    speaker->PlayOneShot(sound);
    ++soundsPlayed;
}

void BackendTestController::ShowSpeed() {
    if (!spinLabel) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d°/s", static_cast<int>(std::lround(spinSpeed)));
    spinLabel->SetText(buf);
}

void BackendTestController::OnUpdate() {
    const float dt = Time::deltaTime();
    if (rocket) rocket->transform()->Rotate({0, spinSpeed * dt, 0});
    if (shield) shield->transform()->Rotate({0, -spinSpeed * 0.5f * dt, 0}, Space::World);
    if (ring) ring->fillAmount = std::fmod(Time::time() * 0.5f, 1.0f);
}

}  // namespace game
