/*
 * Eases the camera's heading and height separately toward the target's, then rebuilds its position
 * from them and turns it to the target.
 */
#include "game/mission/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {
namespace {

// Difference b - a wrapped into -180..180.
float DeltaAngle(float a, float b) {
    // fmod leaves d between -360 and 360, so one correction is enough: from 350 to 10 gives -340,
    // then 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void SmoothFollow::OnLateUpdate() {
    if (!Target) return;
    const engine::Transform* target = Target->transform();
    engine::Transform* self = transform();
    const float dt = engine::Time::deltaTime();
    const glm::vec3 targetPos = target->position();

    const float wantedHeading = target->eulerAngles().y;
    const float wantedHeight = targetPos.y + Height;
    float heading = self->eulerAngles().y;
    float height = self->position().y;
    // Clamping stops a long frame from overshooting: with damping 3, a 0.5 s frame would otherwise
    // apply 1.5 times the gap.
    heading += DeltaAngle(heading, wantedHeading) * std::clamp(RotationDamping * dt, 0.0f, 1.0f);
    height += (wantedHeight - height) * std::clamp(HeightDamping * dt, 0.0f, 1.0f);

    const glm::vec3 forward = engine::Transform::EulerToQuat({0, heading, 0}) * glm::vec3(0, 0, -1);
    glm::vec3 position = targetPos - forward * Distance;
    position.y = height;
    self->SetPosition(position);
    self->LookAt(targetPos);
}

}  // namespace game
