#pragma once
// A physics body on its object. Dynamic bodies are moved by the simulation and drive their
// transform; kinematic ones follow their transform every fixed step and push dynamic ones.
// The enabled colliders on the same object give the body its shape (none: it only falls);
// colliders on child objects form static bodies of their own that follow their transforms.
//   auto* rb = craft->AddComponent<Rigidbody>();
//   rb->SetUseGravity(false);
//   rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
//   ...
//   rb->SetConstraints(RigidbodyConstraints::None);  // it tumbles
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

class btRigidBody;

namespace engine {

struct PhysicsBody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a dynamic body may not move along or turn about.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) { return (set & flag) == flag; }

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float m);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Air resistance: velocity falls by a factor e^-drag per second.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // World space; angular velocity in radians per second. Kinematic bodies report the
    // velocity of their last transform move.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // Dynamic bodies only; Force and Acceleration act during the next physics step.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose as the simulation holds it (the transform's when not in the world).
    glm::vec3 position() const;
    glm::quat rotation() const;
    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    // The simulated body, built now if a change is pending; null when not in the world.
    btRigidBody* Live() const;
    btRigidBody* LiveDynamic() const;
    void ApplyConstraints(btRigidBody* o) const;

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Held while the body is out of the world, handed over when it is built.
    glm::vec3 velocity_{0};
    glm::vec3 angularVelocity_{0};
    PhysicsBody* body_ = nullptr;  // valid while epoch_ matches the world's
    uint32_t epoch_ = 0;
};

}  // namespace engine
