#pragma once
// Drives the backend test scene: spins the rocket at the slider's speed, shows the speed, plays a
// sound on the button and keeps a progress ring turning.
#include <glm/vec2.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

class BackendTestController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> rocket;
    engine::Ref<engine::SceneObject> shield;
    engine::Ref<engine::Slider> spinSlider;
    engine::Ref<engine::Text> spinLabel;
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::AudioSource> speaker;
    engine::Ref<engine::Image> ring;
    engine::AudioClipPtr sound;
    // Rearranged for portrait screens: the panel goes below the rocket.
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> panel;

    float spinSpeed = 60;  // degrees per second about the rocket's axis
    int soundsPlayed = 0;
    // Where the immediate-GUI debug window was last laid out (ImGui pixels, from the top left).
    glm::vec2 debugWindowMin{0}, debugWindowMax{0};

    void PlaySound();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    // A small developer window: frame rate, sky and fog toggles, the sound with a tooltip.
    void OnGui() override;

private:
    void ShowSpeed();
    void ApplyLayout(bool portrait);
    int layout_ = -1;  // 0 landscape, 1 portrait, -1 not yet placed
};

}  // namespace game
