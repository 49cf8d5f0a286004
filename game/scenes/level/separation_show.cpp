#include "game/scenes/level/separation_show.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_emitter.h"
#include "game/mission/game_controller.h"
#include "game/mission/smooth_follow.h"

namespace game {
namespace {

constexpr float kOrbitEnd = 9.5f;        // seconds: the circle round the rocket is done
constexpr float kHandOverStart = 10.8f;  // the pull back starts as the fairing halves fall away
constexpr float kHandOverEnd = 13;       // and ends as the field's camera is switched on
constexpr float kOrbitTurn = -68;        // degrees about the rocket, from the first view
constexpr glm::vec3 kOrbitAim{0, -0.1f, 0};

float Smooth(float from, float to, float t) {
    const float u = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

}  // namespace

void SeparationShow::OnStart() {
    startPosition_ = transform()->position();
    startAim_ = startPosition_ + transform()->Forward() * 7.7f;
}

void SeparationShow::PoseAt(float seconds, glm::vec3* position, glm::vec3* aim) const {
    // A slow half circle round the rocket, a little closer and higher...
    const float orbit = Smooth(0, kOrbitEnd, seconds);
    const glm::vec3 flat{startPosition_.x, 0, startPosition_.z};
    const float radius = glm::length(flat) * (1 - 0.12f * orbit);
    const float angle = std::atan2(flat.x, flat.z) + glm::radians(kOrbitTurn) * orbit;
    const glm::vec3 around{radius * std::sin(angle), startPosition_.y + 0.8f * orbit,
                           radius * std::cos(angle)};
    const glm::vec3 look = startAim_ + (kOrbitAim - startAim_) * orbit;
    // ...then back to the follow camera's place behind the craft.
    const float back = Smooth(kHandOverStart, kHandOverEnd, seconds);
    *position = around + (handOverPosition - around) * back;
    *aim = look + (handOverAim - look) * back;
}

void SeparationShow::Burst(const glm::vec3& at) {
    for (engine::ParticleEmitter* e : {puffs.Get(), sparks.Get()}) {
        if (!e) continue;
        e->transform()->SetPosition(at);
        e->Emit(e == puffs.Get() ? 40 : 30);
    }
    jolt_ = 1;
}

void SeparationShow::OnLateUpdate() {
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->state != stage::kSeparation) return;
    if (SmoothFollow* follow = gc->cameraScene5SmoothFollow.Get(); follow && follow->enabled()) return;
    const float now = engine::Time::time();
    if (started_ < 0) started_ = now;

    // Each part that lets go bursts at its joint.
    if (gc->tempState != seenStep_) {
        seenStep_ = gc->tempState;
        auto at = [](const engine::Component* c, float up) {
            return c ? c->transform()->position() + glm::vec3(0, up, 0) : glm::vec3(0);
        };
        if (seenStep_ == 2) Burst(at(gc->rocketStage1.Get(), 0.8f));
        if (seenStep_ == 4) Burst(at(gc->rocketStage2.Get(), 1.0f));
        if (seenStep_ == 8 && gc->topCapsule) Burst(gc->topCapsule->transform()->position());
        if (seenStep_ == 10 && gc->leftCapsule) Burst(gc->leftCapsule->transform()->position());
    }

    glm::vec3 position, aim;
    PoseAt(now - started_, &position, &aim);
    const float dt = engine::Time::deltaTime();
    jolt_ = std::max(0.0f, jolt_ - 2.5f * dt);
    const float shake = 0.12f * jolt_ * jolt_;
    position += shake * glm::vec3(std::sin(now * 61), std::sin(now * 47 + 1), 0);
    transform()->SetPosition(position);
    transform()->LookAt(aim);
}

}  // namespace game
