/*
 * Make assembles an inactive object with a flash sphere and a spark emitter below it. Activating
 * that object runs OnEnable, which rewinds the clock and hides the model; OnUpdate then fires the
 * sparks once and drives the flash's scale and alpha from age_. Activating it again replays the
 * effect.
 */
#include "game/scenes/level/explosion_burst.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/content/mesh_builder.h"
#include "game/scenes/level/return_props.h"

namespace game {

ExplosionBurst* ExplosionBurst::Make(const char* name, engine::Transform* parent, float size) {
    auto* obj = engine::SceneObject::Create(name, parent);
    obj->SetActive(false);
    auto* boom = obj->AddComponent<ExplosionBurst>();
    boom->size = size;
    boom->flash =
        props::Part("Flash", obj->transform(), content::MakeSphere(1, 24, 14),
                    props::Halo("ExplosionFlash", {1, 0.7f, 0.25f, 0.9f}), glm::vec3(0), glm::vec3(0.01f));
    auto* sparks =
        engine::SceneObject::Create("Sparks", obj->transform())->AddComponent<engine::ParticleEmitter>();
    sparks->Setup({.startLifetime = 1.1f,
                   .startSpeed = size * 4,
                   .startSize = size * 0.35f,
                   .endSizeScale = 0.2f,
                   .startColor = {1, 0.85f, 0.4f, 1},
                   .endColor = {0.9f, 0.2f, 0.05f, 0},
                   .shape = engine::EmitterShape::Sphere,
                   .shapeRadius = size * 0.2f,
                   .world = true});
    sparks->rateOverTime = 0;  // bursts only
    boom->sparks = sparks;
    return boom;
}

void ExplosionBurst::OnEnable() {
    age_ = 0;
    burst_ = false;
    // Nothing here shows the model again, so a replay needs it switched back on elsewhere.
    if (hide) hide->SetActive(false);
}

void ExplosionBurst::OnUpdate() {
    // The sparks go on the first frame shown, once the emitter below is enabled too.
    if (!burst_ && sparks) sparks->Emit(sparkCount);
    burst_ = true;
    age_ += engine::Time::deltaTime();
    // The 0.01 floor prevents a division by zero duration.
    const float t = std::min(1.0f, age_ / std::max(duration, 0.01f));
    if (engine::MeshRenderer* f = flash.Get()) {
        // Full radius comes in the first third: with size 3 and duration 1.2, it grows from about
        // 0.9 to 3 in 0.4 s.
        f->transform()->SetLocalScale(glm::vec3(size * (0.3f + 0.7f * std::min(1.0f, t * 3))));
        f->material()->color.a = 0.9f * (1 - t);
        f->SetEnabled(t < 1);
    }
}

}  // namespace game
