#pragma once
// Rigid bodies, colliders, contacts and ray casts, on Bullet.
//   auto* rb = obj->AddComponent<Rigidbody>();          // dynamic, falls under gravity
//   obj->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
//   RaycastHit hit;
//   if (Physics::Raycast(ray, 100, &hit)) hit.gameObject->...;
// Contacts reach OnContact / OnTriggerEnter of every enabled component of both objects once
// per new pair, in the fixed step after the physics step that found it. An object whose
// colliders are all without a Rigidbody is static: it still follows its transform when moved.
// Pairs need at least one body (dynamic or kinematic) or one trigger; two plain static objects
// never meet.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ray.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kLayerCount = 32;
    // Rays longer than this are cut to it: Bullet works in 32-bit floats.
    static constexpr float kMaxRayDistance = 10000.0f;

    // The closest collider along the ray within maxDistance (layerMask: bit per layer).
    static bool Raycast(const Ray& ray, float maxDistance = kMaxRayDistance, RaycastHit* hit = nullptr,
                        int layerMask = kAllLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit* hit = nullptr, int layerMask = kAllLayers);
    // Every collider along the ray within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kMaxRayDistance,
                                              int layerMask = kAllLayers);

    static glm::vec3 gravity() { return gravity_; }
    static void SetGravity(const glm::vec3& g);
    // Whether ray casts report trigger colliders (they do by default).
    static bool queriesHitTriggers() { return queriesHitTriggers_; }
    static void SetQueriesHitTriggers(bool on);
    // Objects on these two layers never meet (contacts and triggers); ray casts are not affected.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB) {
        if (layerA < 0 || layerB < 0 || layerA >= kLayerCount || layerB >= kLayerCount) return false;
        return (layerMatrix_[layerA] >> layerB) & 1u;
    }

    // Internal: back to the defaults (engine reset).
    static void ResetSettings();

private:
    static inline glm::vec3 gravity_{0, -9.81f, 0};
    static inline bool queriesHitTriggers_ = true;
    static inline unsigned layerMatrix_[kLayerCount] = {};  // bit b of row a: a and b ignore each other
};

}  // namespace engine
