/*
 * The static face of physics: ray casts go to the current world and find nothing when there is
 * none, while settings are kept here and outlive any world. Each setter first makes sure that an
 * engine reset will restore the defaults. Gravity and layer changes are then passed to a running
 * world, which must update the bodies it has already built.
 */
#include "engine/physics/physics.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

Transform* RaycastHit::transform() const { return gameObject ? gameObject->transform() : nullptr; }

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w && w->Raycast(ray, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                      int layerMask) {
    return Raycast(Ray{origin, direction}, maxDistance, hit, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w ? w->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

void Physics::SetGravity(const glm::vec3& g) {
    PhysicsWorld::ListenForReset();
    gravity_ = g;
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->GravityChanged();
}

void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::ListenForReset();
    queriesHitTriggers_ = on;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerB < 0 || layerA >= kLayerCount || layerB >= kLayerCount) return;
    PhysicsWorld::ListenForReset();
    const unsigned a = 1u << layerA, b = 1u << layerB;
    if (ignore) {
        // Both rows are written to keep the matrix symmetric: for layers 3 and 5, row 3 gets bit 5
        // and row 5 gets bit 3.
        layerMatrix_[layerA] |= b;
        layerMatrix_[layerB] |= a;
    } else {
        layerMatrix_[layerA] &= ~b;
        layerMatrix_[layerB] &= ~a;
    }
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->LayersChanged();
}

void Physics::ResetSettings() {
    gravity_ = {0, -9.81f, 0};
    queriesHitTriggers_ = true;
    for (unsigned& row : layerMatrix_) row = 0;
}

}  // namespace engine
