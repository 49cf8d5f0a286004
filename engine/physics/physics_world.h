#pragma once
// Internal: the Bullet world behind Rigidbody, the colliders and Physics. It is created with the
// first collider or body, stepped in FramePhase::PhysicsStep at Time::fixedDeltaTime, and
// dropped whole when the engine is reset (components from before then hold a stale epoch and
// are ignored). One step:
//   1 bodies whose components changed are rebuilt
//   2 kinematic and static bodies take their transform's pose (dynamic ones too when moved by hand)
//   3 the Bullet step
//   4 dynamic bodies write their pose to their transform
//   5 pairs touching now and not after the last step are delivered as enter callbacks
// Removing a component takes its body out of the Bullet world at once; the rest waits for the
// next step or query, so callbacks never see freed bodies.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
struct PhysicsBody;
struct Ray;
struct RaycastHit;

class PhysicsWorld {
public:
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Null until the first collider or body registers.
    static PhysicsWorld* Get();
    static PhysicsWorld& Instance();
    // Drops the world (engine reset); the next registration makes a new one.
    static void Shutdown();
    // Makes sure an engine reset drops the world and the Physics settings.
    static void ListenForReset();

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    void RigidbodyChanged(Rigidbody* rb);
    // The simulated body of rb, built first if a change is pending; null when it is not in the world.
    btRigidBody* BodyOf(const Rigidbody* rb);

    void Step(float dt);
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);
    void GravityChanged();
    void LayersChanged();

    // Bodies in the Bullet world (tests and diagnostics).
    size_t bodyCount() const;

private:
    PhysicsWorld();
    struct State;
    struct RayCollector;

    PhysicsBody* BodyFor(SceneObject* owner);
    bool Owns(const PhysicsBody* b, uint32_t epoch) const;
    void MarkDirty(PhysicsBody* b);
    void Prepare(PhysicsBody* b);
    void Flush();
    void FreeDead();
    void Build(PhysicsBody* b);
    void Unbuild(PhysicsBody* b);
    void Detached(PhysicsBody* b);
    void ForgetPairs(const PhysicsBody* b);
    void SyncFromTransforms(bool forQuery);
    void SaveKinematicState(float dt);
    void WriteToTransforms();
    void FindEnters();
    void Deliver();
    bool CastRay(const Ray& ray, float maxDistance, int layerMask, bool all, std::vector<RaycastHit>& out);

    std::unique_ptr<State> s_;
};

}  // namespace engine
