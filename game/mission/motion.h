#pragma once
// The shared motion rules of stages and actors.
#include <algorithm>
#include <glm/glm.hpp>

namespace game::motion {

// Moves `from` toward `to` by at most d; lands exactly on the target when within reach.
inline glm::vec3 StepToward(const glm::vec3& from, const glm::vec3& to, float d) {
    const glm::vec3 delta = to - from;
    const float dist = glm::length(delta);
    if (dist == 0 || (dist <= d && d >= 0)) return to;
    return from + delta / dist * d;
}

inline float StepToward(float from, float to, float d) {
    const float dist = std::abs(to - from);
    if (dist == 0 || (dist <= d && d >= 0)) return to;
    return from + (to > from ? d : -d);
}

// v + (target - v) * t, t clamped to 0..1.
inline glm::vec3 EaseToward(const glm::vec3& v, const glm::vec3& target, float t) {
    return v + (target - v) * std::clamp(t, 0.0f, 1.0f);
}

inline bool Arrived(const glm::vec3& a, const glm::vec3& b, float bound = 0.01f) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) <= bound;
}

// Euler angles as the transform reports them are 0..360; each is taken on the side nearest its
// target, so a step turns the short way (359.9 stands next to 0, not 360 degrees from it).
inline glm::vec3 NearestAngles(glm::vec3 angles, const glm::vec3& target) {
    for (int i = 0; i < 3; ++i) {
        while (angles[i] - target[i] > 180) angles[i] -= 360;
        while (angles[i] - target[i] < -180) angles[i] += 360;
    }
    return angles;
}

}  // namespace game::motion
