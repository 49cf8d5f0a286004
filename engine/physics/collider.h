#pragma once
// Base of the box, sphere and capsule colliders. Sizes are in the object's local space and
// scale with its transform. Every enabled collider of an object joins one physics body: the
// object's Rigidbody when it has one, a static body otherwise. If any of them is a trigger the
// whole body is a trigger (keep solid and trigger colliders on separate objects).
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
public:
    enum class ShapeType { Box, Sphere, Capsule };
    // The shape in local units, before the transform's scale.
    struct Shape {
        ShapeType type = ShapeType::Box;
        glm::vec3 size{1};    // box
        float radius = 0.5f;  // sphere, capsule
        float height = 2;     // capsule, end to end
        int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    };
    virtual Shape shape() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Offset of the shape from the object's origin, local space.
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    // The enabled Rigidbody of this object, if any.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Size, radius, height or direction changed: the body is rebuilt before its next use.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    glm::vec3 center_{0};
    PhysicsBody* body_ = nullptr;  // valid while epoch_ matches the world's
    uint32_t epoch_ = 0;
};

}  // namespace engine
