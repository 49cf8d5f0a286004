#include "game/scenes/backend_test_controller.h"

#include <cmath>
#include <cstdio>

#include <imgui.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "engine/ui/immediate_gui.h"

namespace game {

using namespace engine;

void BackendTestController::OnCreate() { ImmediateGui::EnsureRegistered(); }

void BackendTestController::OnGui() {
    ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
    const float dt = Time::unscaledDeltaTime();
    ImGui::TextColored(ImVec4(0.45f, 1.0f, 0.55f, 1), "%.1f ms  (%.0f fps)", dt * 1000.0f, dt > 0 ? 1.0f / dt : 0.0f);
    ImGui::Checkbox("Stars", &RenderSettings::stars);
    ImGui::SameLine();
    ImGui::Checkbox("Fog", &RenderSettings::fog);
    if (ImGui::Button("Beep")) PlaySound();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("A one-shot on the camera's audio source");
    debugWindowMin = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y};
    debugWindowMax = debugWindowMin + glm::vec2(ImGui::GetWindowSize().x, ImGui::GetWindowSize().y);
    ImGui::End();
}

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
