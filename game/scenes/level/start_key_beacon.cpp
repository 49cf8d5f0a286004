/*
 * Pulses the parent key's colour and glow and bobs an arrow over it while the controller is in the
 * waiting state. Creation gives the key a private material and builds the arrow; each update
 * derives one pulse value that drives all three effects, or writes the resting paint back when
 * nothing is awaited.
 */
#include "game/scenes/level/start_key_beacon.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/mesh_builder.h"
#include "game/mission/game_controller.h"

namespace game {
namespace {
constexpr glm::vec3 kLit{0.25f, 0.95f, 0.45f};
constexpr float kArrowHeight = 0.42f;  // above the key's top, in the key's space
}  // namespace

void StartKeyBeacon::OnCreate() {
    // The key gets a paint of its own, so only it glows.
    if (auto* key = transform()->parent() ? transform()->parent()->gameObject() : nullptr)
        if (auto* r = key->GetComponent<engine::MeshRenderer>()) {
            restPaint_ = r->sharedMaterial();
            // With no shared material to return to, the new paint is white and OnUpdate leaves it
            // alone.
            keyPaint_ = engine::Material::Create("StartKey", restPaint_ ? restPaint_->color : glm::vec4(1));
            r->SetSharedMaterial(keyPaint_);
        }
    auto* arrow = engine::SceneObject::Create("Arrow", transform());
    arrow->transform()->SetLocalEulerAngles({180, 0, 0});  // the point down, at the key
    auto* tip = engine::SceneObject::Create("Tip", arrow->transform());
    // The half turn makes local +y point down, so the tip at +0.06 ends up below the shaft at
    // -0.07.
    tip->transform()->SetLocalPosition({0, 0.06f, 0});
    const engine::MaterialPtr paint = engine::Material::Create("StartArrow", {kLit, 1});
    paint->emission = kLit * 0.6f;
    auto* tipRenderer = tip->AddComponent<engine::MeshRenderer>();
    tipRenderer->mesh = content::MakeCone(0.1f, 0, 0.14f, 16);
    tipRenderer->SetSharedMaterial(paint);
    auto* shaft = engine::SceneObject::Create("Shaft", arrow->transform());
    shaft->transform()->SetLocalPosition({0, -0.07f, 0});
    auto* shaftRenderer = shaft->AddComponent<engine::MeshRenderer>();
    shaftRenderer->mesh = content::MakeCylinder(0.035f, 0.14f, 12);
    shaftRenderer->SetSharedMaterial(paint);
    arrow_ = arrow;
}

void StartKeyBeacon::OnUpdate() {
    const GameController* gc = GameController::instance.Get();
    const bool waiting = gc && gc->state == kWaitingState;
    // Restarting from zero lets each wait begin near mid pulse, not where the last one stopped.
    time_ = waiting ? time_ + engine::Time::deltaTime() : 0;
    // Swings between 0 and 1 in about 1.05 s (2π / 6); at 1 the colour mix is 0.9 and the arrow
    // sits at 0.48.
    const float pulse = 0.5f + 0.5f * std::sin(time_ * 6.0f);
    if (keyPaint_ && restPaint_) {
        keyPaint_->color = waiting ? glm::mix(restPaint_->color, glm::vec4(kLit, 1), 0.5f + 0.4f * pulse)
                                   : restPaint_->color;
        keyPaint_->emission = waiting ? kLit * (0.25f + 0.35f * pulse) : restPaint_->emission;
    }
    if (engine::SceneObject* arrow = arrow_.Get()) {
        // Hides just the child arrow; the beacon's own object stays active to notice the next
        // wait.
        arrow->SetActive(waiting);
        arrow->transform()->SetLocalPosition({0, kArrowHeight + 0.06f * pulse, 0});
    }
}

}  // namespace game
