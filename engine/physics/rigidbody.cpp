/*
 * Keeps the settings of a physics component and forwards each change to the simulated Bullet body
 * when there is one. Setters store the value first and then reach for the body through
 * LiveDynamic(), so a setting made while out of the world stays in the fields. Velocity and pose
 * are read from the body through Live(), with the stored velocity or the transform as the
 * fallback. Forces and torques are not stored: without a dynamic body they are dropped.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
using bullet::ToBt;
using bullet::ToGlm;
// Bullet scales velocity by (1 - damping)^dt, so this value leaves e^(-drag * dt) of it. A drag of
// 1 gives about 0.632, which leaves 0.368 of the speed after one second. Negative drag counts as
// 0.
float Damping(float drag) { return 1 - std::exp(-std::max(drag, 0.0f)); }
}  // namespace

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddRigidbody(this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveRigidbody(this);
}

// Makes the same request as OnDisable, so RemoveRigidbody must cope with a body that has already
// left, should both run.
void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveRigidbody(this);
}

btRigidBody* Rigidbody::Live() const {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->BodyOf(this) : nullptr;
}

// Null also stands for a kinematic body, so a setter that gets null here changes only its field.
btRigidBody* Rigidbody::LiveDynamic() const {
    btRigidBody* o = Live();
    return o && !o->isStaticOrKinematicObject() ? o : nullptr;
}

void Rigidbody::ApplyConstraints(btRigidBody* o) const {
    // Bullet multiplies velocity changes by these factors, axis by axis: FreezePositionY alone
    // gives a linear factor of (1, 0, 1).
    auto axis = [this](RigidbodyConstraints f) { return Has(constraints_, f) ? 0.0f : 1.0f; };
    o->setLinearFactor({axis(RigidbodyConstraints::FreezePositionX),
                        axis(RigidbodyConstraints::FreezePositionY),
                        axis(RigidbodyConstraints::FreezePositionZ)});
    o->setAngularFactor({axis(RigidbodyConstraints::FreezeRotationX),
                         axis(RigidbodyConstraints::FreezeRotationY),
                         axis(RigidbodyConstraints::FreezeRotationZ)});
}

void Rigidbody::SetMass(float m) {
    // The floor matters because Bullet treats a mass of zero as a static body.
    mass_ = std::max(m, 1e-6f);
    if (btRigidBody* o = LiveDynamic()) {
        btVector3 inertia(0, 0, 0);
        o->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        if (o->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
            static_cast<btCompoundShape*>(o->getCollisionShape())->getNumChildShapes() == 0)
            inertia.setValue(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
        o->setMassProps(mass_, inertia);
        // The world-space tensor is derived from the local inertia and the rotation, so it must be
        // refreshed after setMassProps.
        o->updateInertiaTensor();
        o->activate(true);
    }
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (btRigidBody* o = LiveDynamic()) {
        if (on) {
            o->setFlags(o->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            o->setGravity(ToBt(Physics::gravity()));
        } else {
            // The flag only keeps the world's gravity from being written to the body. The body
            // holds its own copy, which would go on pulling if it were not zeroed too.
            o->setFlags(o->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            o->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would otherwise hang where it is until something else woke it.
        o->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Old velocities must not come back when the body turns dynamic again.
    if (on) velocity_ = angularVelocity_ = glm::vec3(0);
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RigidbodyChanged(this);
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.0f);
    // Bullet sets both dampings in one call, so the other one is passed along unchanged.
    if (btRigidBody* o = LiveDynamic()) o->setDamping(Damping(drag_), Damping(angularDrag_));
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (btRigidBody* o = LiveDynamic()) o->setDamping(Damping(drag_), Damping(angularDrag_));
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (btRigidBody* o = LiveDynamic()) {
        // The factors go first because the next two lines read them. They limit later changes
        // only, so motion already under way is masked by hand: (3, 4, 0) with Y frozen becomes (3,
        // 0, 0).
        ApplyConstraints(o);
        o->setLinearVelocity(o->getLinearVelocity() * o->getLinearFactor());
        o->setAngularVelocity(o->getAngularVelocity() * o->getAngularFactor());
        o->activate(true);
    }
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* o = Live()) return ToGlm(o->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // A kinematic body gets its velocity from its transform's moves, so a value set here is
    // ignored, not kept for later.
    if (isKinematic_) return;
    velocity_ = v;
    if (btRigidBody* o = LiveDynamic()) {
        o->setLinearVelocity(ToBt(v) * o->getLinearFactor());
        o->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* o = Live()) return ToGlm(o->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (isKinematic_) return;
    angularVelocity_ = w;
    if (btRigidBody* o = LiveDynamic()) {
        o->setAngularVelocity(ToBt(w) * o->getAngularFactor());
        o->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* o = LiveDynamic();
    if (!o) return;
    const btVector3 f = ToBt(force);
    // Forces gather until the next step, while impulses change the velocity at once. Bullet
    // divides both by the mass, so the mass-independent modes multiply by it first: mass 2 and
    // acceleration 3 apply a force of 6.
    switch (mode) {
        case ForceMode::Force: o->applyCentralForce(f); break;
        case ForceMode::Acceleration: o->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: o->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: o->applyCentralImpulse(f * mass_); break;
    }
    o->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* o = LiveDynamic();
    if (!o) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: o->applyTorque(t); break;
        case ForceMode::Impulse: o->applyTorqueImpulse(t); break;
        // These two ignore the inertia: they change the angular velocity directly.
        case ForceMode::Acceleration:
            // One fixed step's worth is added right away: 10 rad/s² with a step of 0.02 s adds 0.2
            // rad/s.
            o->setAngularVelocity(o->getAngularVelocity() +
                                  t * o->getAngularFactor() * Time::fixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            o->setAngularVelocity(o->getAngularVelocity() + t * o->getAngularFactor());
            break;
    }
    o->activate(true);
}

glm::vec3 Rigidbody::position() const {
    if (btRigidBody* o = Live()) return ToGlm(o->getWorldTransform().getOrigin());
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    if (btRigidBody* o = Live()) {
        const btQuaternion q = o->getWorldTransform().getRotation();
        // The glm constructor takes w first, unlike Bullet's x, y, z, w order.
        return glm::quat(q.w(), q.x(), q.y(), q.z());
    }
    return transform()->rotation();
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* o = LiveDynamic();
    return o && !o->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* o = LiveDynamic()) o->activate(true);
}

}  // namespace engine
