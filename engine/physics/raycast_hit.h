#pragma once
// What a ray cast reports about the first (or each) collider it meets.
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;     // the body the collider belongs to, if any
    glm::vec3 point{0};                 // where the ray meets the surface, world space
    glm::vec3 normal{0};                // surface normal there, facing the ray's origin side
    float distance = 0;                 // from the ray's origin to point

    Transform* transform() const;
};

}  // namespace engine
