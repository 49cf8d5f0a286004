#pragma once
// What a contact or trigger callback carries: the other object and its collider.
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;
class Component;

struct Collision {
    SceneObject* other = nullptr;        // the object met (its tag, its components)
    Component* otherCollider = nullptr;  // the collider component of the other object
    glm::vec3 point{0};                  // a contact point in world space
    glm::vec3 normal{0};                 // pointing from the other object towards this one
    glm::vec3 relativeVelocity{0};
};

}  // namespace engine
