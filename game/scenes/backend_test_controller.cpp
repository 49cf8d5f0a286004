/*
 * Connects the scene's widgets to its moving objects through handles that the scene builder fills
 * in. OnStart pushes the initial speed to the slider, subscribes the handlers and places the
 * layout; from then on the slider writes `spinSpeed` and OnUpdate reads it. The UI button and the
 * debug window's button share PlaySound. Most handles are tested before use, so a scene without
 * some of these objects still runs.
 */
#include "game/scenes/backend_test_controller.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/debug_lines.h"
#include "engine/render/render_settings.h"
#include "engine/ui/immediate_gui.h"

namespace game {

using namespace engine;

void BackendTestController::OnCreate() { ImmediateGui::EnsureRegistered(); }

void BackendTestController::OnGui() {
    ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
    // Unscaled time keeps the frame rate reading independent of the game's time scale.
    const float dt = Time::unscaledDeltaTime();
    ImGui::TextColored(ImVec4(0.45f, 1.0f, 0.55f, 1), "%.1f ms  (%.0f fps)", dt * 1000.0f,
                       dt > 0 ? 1.0f / dt : 0.0f);
    ImGui::Checkbox("Stars", &RenderSettings::stars);
    ImGui::SameLine();
    ImGui::Checkbox("Fog", &RenderSettings::fog);
    if (ImGui::Button("Beep")) PlaySound();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("A one-shot on the camera's audio source");
    // Must be read between Begin and End, while this window is ImGui's current one.
    debugWindowMin = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y};
    debugWindowMax = debugWindowMin + glm::vec2(ImGui::GetWindowSize().x, ImGui::GetWindowSize().y);
    ImGui::End();
}

void BackendTestController::OnStart() {
    // The slider and the button may outlive this controller: their handlers hold a handle to it.
    engine::Ref<BackendTestController> self = this;
    if (spinSlider) {
        // Set before the handler is attached and without notifying; the ShowSpeed call below fills
        // the label instead.
        spinSlider->SetValueWithoutNotify(spinSpeed);
        spinSlider->onValueChanged += [self](float v) {
            if (!self) return;
            self->spinSpeed = v;
            self->ShowSpeed();
        };
    }
    if (soundButton)
        soundButton->onClick += [self] {
            if (self) self->PlaySound();
        };
    ShowSpeed();
    ApplyLayout(Screen::height() > Screen::width());
}

void BackendTestController::PlaySound() {
    if (!speaker || !sound) return;
    // One-shots overlap, so quick clicks are all heard.
    speaker->PlayOneShot(sound);
    // Counts requests that reached the speaker; a missing speaker or clip returns earlier and is
    // not counted.
    ++soundsPlayed;
}

void BackendTestController::ShowSpeed() {
    if (!spinLabel) return;
    char buf[32];
    // Rounds to the nearest degree, so 59.6 reads 60°/s.
    std::snprintf(buf, sizeof buf, "%d°/s", static_cast<int>(std::lround(spinSpeed)));
    spinLabel->SetText(buf);
}

// Records the orientation first, so OnUpdate calls this again only after the screen changes
// between portrait and landscape. The camera, canvas and panel are switched together because their
// framing depends on one another.
void BackendTestController::ApplyLayout(bool portrait) {
    layout_ = portrait ? 1 : 0;
    if (camera) {
        // Landscape: the rocket left of centre beside the panel. Portrait: above the panel.
        Transform* t = camera->transform();
        t->SetPosition(portrait ? glm::vec3(0.3f, -2.0f, 11.0f) : glm::vec3(2.2f, 0.15f, 6.5f));
        t->LookAt(portrait ? glm::vec3(0.3f, -2.1f, 0) : glm::vec3(2.2f, 0.05f, 0));
    }
    if (canvas) {
        canvas->referenceResolution = portrait ? glm::vec2(720, 1280) : glm::vec2(1280, 720);
        canvas->matchWidthOrHeight = portrait ? 0.0f : 1.0f;
    }
    if (panel) {
        panel->SetAnchor(portrait ? glm::vec2(0.5f, 0) : glm::vec2(1, 0.5f));
        panel->pivot = portrait ? glm::vec2(0.5f, 0) : glm::vec2(1, 0.5f);
        panel->anchoredPosition = portrait ? glm::vec2(0, 24) : glm::vec2(-36, 0);
    }
}

void BackendTestController::OnUpdate() {
    const bool portrait = Screen::height() > Screen::width();
    // A square screen counts as landscape, here and in OnStart.
    if (layout_ != (portrait ? 1 : 0)) ApplyLayout(portrait);
    const float dt = Time::deltaTime();
    if (rocket) {
        // Scaled by the frame time: at 60 degrees per second a 0.02 s frame turns the rocket 1.2
        // degrees, and the shield below 0.6 degrees the other way.
        rocket->transform()->Rotate({0, spinSpeed * dt, 0});
        // The spin axis as a debug line, past both ends of the rocket.
        Transform* t = rocket->transform();
        DebugLines::Add(t->TransformPoint({0, -1.6f, 0}), t->TransformPoint({0, 2.25f, 0}),
                        {0.4f, 1.0f, 0.8f, 0.7f});
    }
    if (shield) shield->transform()->Rotate({0, -spinSpeed * 0.5f * dt, 0}, Space::World);
    // One sweep takes two seconds: at time 3 the product is 1.5 and the ring is half full.
    if (ring) ring->fillAmount = std::fmod(Time::time() * 0.5f, 1.0f);
}

}  // namespace game
