/*
 * Passes a collider's enabling, removal and shape changes on to the physics world, which owns the
 * bodies.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Only enabling creates the world; the other calls use Get and do nothing without one.
void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->ColliderChanged(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // A disabled Rigidbody is skipped, so the result may be null although one exists.
    for (Rigidbody* rb : gameObject()->GetComponents<Rigidbody>())
        if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace engine
