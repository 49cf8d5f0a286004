#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/layer_check.h"
#include "engine/core/log.h"
#include "engine/core/ray.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics.h"
#include "engine/physics/split_broadphase.h"

RM_ENGINE_LAYER_CHECK();

namespace engine {

// One per scene object with enabled colliders or an enabled Rigidbody.
struct PhysicsBody {
    enum class Kind { Static, Kinematic, Dynamic };
    uint32_t id = 0;
    SceneObject* owner = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;  // enabled, in the order they were enabled
    bool dirty = false;                // waiting in the rebuild list
    bool dead = false;                 // nothing left on it; freed at the next step

    // What the last build made of it.
    Kind kind = Kind::Static;
    bool trigger = false;
    int layer = 0;
    bool compound = false;  // shape child i belongs to colliders[i]
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> root;
    std::unique_ptr<btRigidBody> object;  // in the Bullet world while set
    // The pose last exchanged with the transform: a different transform pose means it was moved.
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
    // Kinematic bodies: the pose at the last physics step, for their velocity.
    glm::vec3 stepPosition{0};
    glm::quat stepRotation{1, 0, 0, 0};

    bool Live() const { return object && !dead && owner->activeInHierarchy() && !owner->IsPendingDestroy(); }
    Collider* ColliderAt(int child) const {
        if (colliders.empty()) return nullptr;
        if (compound && child >= 0 && child < static_cast<int>(colliders.size())) return colliders[child];
        return colliders.front();
    }
};

namespace {

// Not a unique_ptr: at exit the engine's hook list may be gone before this would be destroyed.
PhysicsWorld* instance = nullptr;
uint32_t currentEpoch = 0;
bool listening = false;

// A contact point counts as touching below this distance for pairs with a dynamic body, which
// the solver keeps at about zero distance; other pairs need a true overlap.
constexpr float kDynamicTouch = 0.01f;
constexpr int kNoCollision = 0;
constexpr size_t kSpareBodies = 256;
// The broadphase's fixed capacity and the box it quantizes bounds in (32-bit steps of about 5e-5).
constexpr unsigned kMaxBodies = 16384;
constexpr float kWorldExtent = 100000.0f;

using bullet::ToBt;
using bullet::ToGlm;

// Layers outside the matrix count as the nearest one it has.
int LayerOf(const SceneObject* obj) { return std::clamp(obj->layer(), 0, Physics::kLayerCount - 1); }

PhysicsBody* BodyOfObject(const btCollisionObject* o) {
    return static_cast<PhysicsBody*>(o->getUserPointer());
}

uint64_t PairKey(const PhysicsBody* a, const PhysicsBody* b) {
    const uint64_t lo = std::min(a->id, b->id), hi = std::max(a->id, b->id);
    return lo << 32 | hi;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s, glm::vec3 scale) {
    scale = glm::abs(scale);
    switch (s.type) {
        case Collider::ShapeType::Box: {
            const glm::vec3 half = glm::abs(s.size) * scale * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // No rounding margin: the box is exactly its size (sphere and box-box tests stay exact).
            box->setMargin(0);
            box->setImplicitShapeDimensions(ToBt(half));
            return box;
        }
        case Collider::ShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::abs(s.radius) *
                                                   std::max({scale.x, scale.y, scale.z}));
        case Collider::ShapeType::Capsule: {
            const int axis = s.direction < 0 || s.direction > 2 ? 1 : s.direction;
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::abs(s.radius) * across;
            const float h = std::max(std::abs(s.height) * scale[axis] - 2 * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Broadphase groups: the low bits say what kind of body it is, the bits above hold its layer,
// so the filter below needs no look-up per candidate pair.
constexpr int kKindBits = 0xff;
constexpr int kLayerShift = 8;

// Group/mask filtering on the kind bits plus the layer matrix of Physics::IgnoreLayerCollision.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
        if (!(g0 & p1->m_collisionFilterMask & kKindBits) || !(g1 & p0->m_collisionFilterMask & kKindBits))
            return false;
        return !Physics::GetIgnoreLayerCollision(g0 >> kLayerShift, g1 >> kLayerShift);
    }
};

// Bullet derives a kinematic body's velocity from its last two poses through a matrix to
// quaternion round trip for every kinematic body; the world hands that to PhysicsWorld,
// which knows which bodies moved and whether they turned.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    std::function<void(btScalar)> saveKinematic;

protected:
    void saveKinematicState(btScalar dt) override { saveKinematic(dt); }
};

struct FoundPair {
    uint64_t key;
    PhysicsBody* a;
    PhysicsBody* b;
    Collider* colliderA;
    Collider* colliderB;
    glm::vec3 point;
    glm::vec3 normalOnB;  // from b towards a
    glm::vec3 velocityA;
    glm::vec3 velocityB;
};

// Bullet's pools hold 4096 contact manifolds and pair algorithms by default, 4 MB touched up
// front; a level meets a handful of pairs at once, and a crowded field spills to the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::State {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    // Sweep and prune for most bodies (pairs change only when bounds cross); bodies of a layer
    // that ignores itself are kept apart, so they never cost each other anything.
    SplitBroadphase broadphase{kWorldExtent, kMaxBodies + 1, kLayerShift};
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    uint32_t epoch = 0;
    uint32_t nextId = 1;
    Engine::HookId hook = 0;
    bool dispatching = false;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<SceneObject*, PhysicsBody*> byOwner;
    // Freed bodies and map entries kept for the next ones: bodies come and go during play.
    std::vector<std::unique_ptr<PhysicsBody>> spareBodies;
    std::vector<std::unordered_map<SceneObject*, PhysicsBody*>::node_type> spareEntries;
    std::vector<PhysicsBody*> dirty;
    size_t built = 0;                // bodies in the Bullet world
    std::vector<uint64_t> touching;  // sorted keys of the pairs touching after the last step
    std::vector<FoundPair> found;
    std::vector<FoundPair> enters;
    std::vector<uint64_t> keys;
    std::vector<char> entered;
    std::vector<RaycastHit> closest;  // a single-hit ray's answer, kept so a ray allocates nothing
};

struct PhysicsWorld::RayCollector : btCollisionWorld::RayResultCallback {
    int layerMask = Physics::kAllLayers;
    bool all = false;
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const PhysicsBody* b = BodyOfObject(obj);
        if (!b || !b->Live() || b->colliders.empty()) return false;
        if (!((1u << b->layer) & static_cast<unsigned>(layerMask))) return false;
        return Physics::queriesHitTriggers() || !b->trigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsBody* b = BodyOfObject(r.m_collisionObject);
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = b->ColliderAt(child);
        hit.gameObject = b->owner;
        hit.rigidbody = b->rigidbody;
        hit.distance = r.m_hitFraction * length;
        btVector3 p;
        p.setInterpolate3(from, to, r.m_hitFraction);
        hit.point = ToGlm(p);
        hit.normal = ToGlm(n.fuzzyZero() ? n : n.normalized());
        if (all) {
            out->push_back(hit);
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        if (out->empty())
            out->push_back(hit);
        else
            out->front() = hit;
        return r.m_hitFraction;
    }
};

PhysicsWorld::PhysicsWorld() : s_(std::make_unique<State>()) {
    s_->epoch = ++currentEpoch;
    s_->world.setGravity(ToBt(Physics::gravity()));
    s_->world.getPairCache()->setOverlapFilterCallback(&s_->filter);
    // Static bodies refresh their bounds only when they move.
    s_->world.setForceUpdateAllAabbs(false);
    // Room for a busy scene's pairs and bodies, so play does not grow these lists.
    s_->spareBodies.reserve(kSpareBodies);
    s_->spareEntries.reserve(kSpareBodies);
    s_->bodies.reserve(kSpareBodies);
    s_->dirty.reserve(kSpareBodies);
    for (auto* v : {&s_->found, &s_->enters}) v->reserve(kSpareBodies);
    for (auto* v : {&s_->touching, &s_->keys}) v->reserve(kSpareBodies);
    s_->entered.reserve(kSpareBodies);
    s_->closest.reserve(1);
    s_->world.saveKinematic = [this](btScalar dt) { SaveKinematicState(dt); };
    s_->hook = Engine::AddHook(FramePhase::PhysicsStep, [] {
        if (instance) instance->Step(Time::fixedDeltaTime());
    });
}

PhysicsWorld::~PhysicsWorld() {
    Engine::RemoveHook(s_->hook);
    for (auto& b : s_->bodies) Unbuild(b.get());
}

PhysicsWorld* PhysicsWorld::Get() { return instance; }

PhysicsWorld& PhysicsWorld::Instance() {
    ListenForReset();
    if (!instance) instance = new PhysicsWorld();
    return *instance;
}

void PhysicsWorld::Shutdown() {
    delete instance;
    instance = nullptr;
}

void PhysicsWorld::ListenForReset() {
    if (listening) return;
    listening = true;
    Engine::resetting().Subscribe([] {
        Shutdown();
        Physics::ResetSettings();
    });
}

size_t PhysicsWorld::bodyCount() const { return s_->built; }

bool PhysicsWorld::Owns(const PhysicsBody* b, uint32_t epoch) const { return b && epoch == s_->epoch; }

PhysicsBody* PhysicsWorld::BodyFor(SceneObject* owner) {
    auto it = s_->byOwner.find(owner);
    if (it != s_->byOwner.end()) return it->second;
    std::unique_ptr<PhysicsBody> body;
    if (s_->spareBodies.empty()) {
        body = std::make_unique<PhysicsBody>();
    } else {
        body = std::move(s_->spareBodies.back());
        s_->spareBodies.pop_back();
        // A fresh body that keeps its lists' storage.
        std::vector<Collider*> colliders = std::move(body->colliders);
        std::vector<std::unique_ptr<btCollisionShape>> shapes = std::move(body->shapes);
        *body = PhysicsBody{};
        colliders.clear();
        shapes.clear();
        body->colliders = std::move(colliders);
        body->shapes = std::move(shapes);
    }
    body->id = s_->nextId++;
    body->owner = owner;
    PhysicsBody* b = body.get();
    s_->bodies.push_back(std::move(body));
    if (s_->spareEntries.empty()) {
        s_->byOwner[owner] = b;
    } else {
        auto entry = std::move(s_->spareEntries.back());
        s_->spareEntries.pop_back();
        entry.key() = owner;
        entry.mapped() = b;
        s_->byOwner.insert(std::move(entry));
    }
    return b;
}

void PhysicsWorld::MarkDirty(PhysicsBody* b) {
    if (b->dirty || b->dead) return;
    b->dirty = true;
    s_->dirty.push_back(b);
}

void PhysicsWorld::Prepare(PhysicsBody* b) {
    if (!b->dirty) return;
    b->dirty = false;
    Build(b);
}

void PhysicsWorld::Flush() {
    // Index loop: nothing here adds to the list, but keep it robust against that.
    for (size_t i = 0; i < s_->dirty.size(); ++i) {
        PhysicsBody* b = s_->dirty[i];
        if (b->dirty && !b->dead) {
            b->dirty = false;
            Build(b);
        }
    }
    s_->dirty.clear();
}

void PhysicsWorld::FreeDead() {
    if (s_->dispatching) return;
    std::erase_if(s_->dirty, [](const PhysicsBody* b) { return b->dead; });
    std::erase_if(s_->bodies, [this](std::unique_ptr<PhysicsBody>& b) {
        if (!b->dead) return false;
        if (s_->spareBodies.size() < kSpareBodies) s_->spareBodies.push_back(std::move(b));
        return true;
    });
}

// ---- Components coming and going ----

void PhysicsWorld::AddCollider(Collider* c) {
    if (Owns(c->body_, c->epoch_)) return;
    PhysicsBody* b = BodyFor(c->gameObject());
    c->body_ = b;
    c->epoch_ = s_->epoch;
    b->colliders.push_back(c);
    MarkDirty(b);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!Owns(c->body_, c->epoch_)) return;
    PhysicsBody* b = c->body_;
    c->body_ = nullptr;
    std::erase(b->colliders, c);
    Detached(b);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (Owns(c->body_, c->epoch_)) MarkDirty(c->body_);
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    if (Owns(rb->body_, rb->epoch_)) return;
    PhysicsBody* b = BodyFor(rb->gameObject());
    if (b->rigidbody) {
        Log::Warning("Physics: " + rb->name() + " has more than one Rigidbody; the first one is used");
        return;
    }
    rb->body_ = b;
    rb->epoch_ = s_->epoch;
    b->rigidbody = rb;
    // Colliders already in the world become part of the body.
    Unbuild(b);
    MarkDirty(b);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
    if (!Owns(rb->body_, rb->epoch_)) return;
    PhysicsBody* b = rb->body_;
    rb->body_ = nullptr;
    if (b->rigidbody == rb) {
        Unbuild(b);  // keeps the velocity in rb
        b->rigidbody = nullptr;
    }
    Detached(b);
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb) {
    if (Owns(rb->body_, rb->epoch_)) MarkDirty(rb->body_);
}

btRigidBody* PhysicsWorld::BodyOf(const Rigidbody* rb) {
    if (!Owns(rb->body_, rb->epoch_) || rb->body_->rigidbody != rb) return nullptr;
    Prepare(rb->body_);
    return rb->body_->object.get();
}

// A component left the body: out of the Bullet world now; rebuilt from what is left later.
void PhysicsWorld::Detached(PhysicsBody* b) {
    Unbuild(b);
    if (b->colliders.empty() && !b->rigidbody) {
        b->dead = true;
        b->dirty = false;
        if (auto entry = s_->byOwner.extract(b->owner); entry && s_->spareEntries.size() < kSpareBodies)
            s_->spareEntries.push_back(std::move(entry));
        ForgetPairs(b);
        return;
    }
    MarkDirty(b);
}

void PhysicsWorld::ForgetPairs(const PhysicsBody* b) {
    std::erase_if(s_->touching,
                  [id = b->id](uint64_t k) { return (k >> 32) == id || (k & 0xffffffffu) == id; });
}

// ---- Building Bullet bodies ----

void PhysicsWorld::Unbuild(PhysicsBody* b) {
    if (!b->object) return;
    if (b->kind == PhysicsBody::Kind::Dynamic && b->rigidbody) {
        b->rigidbody->velocity_ = ToGlm(b->object->getLinearVelocity());
        b->rigidbody->angularVelocity_ = ToGlm(b->object->getAngularVelocity());
    }
    s_->world.removeRigidBody(b->object.get());
    --s_->built;
    b->object.reset();
    b->root.reset();
    b->shapes.clear();
}

void PhysicsWorld::Build(PhysicsBody* b) {
    using Kind = PhysicsBody::Kind;
    Unbuild(b);
    if (b->dead || (b->colliders.empty() && !b->rigidbody)) return;
    if (s_->built >= kMaxBodies) {
        Log::Error("Physics: more than " + std::to_string(kMaxBodies) + " bodies; " + b->owner->name() +
                   " is left out");
        return;
    }
    Transform* t = b->owner->transform();
    b->position = t->position();
    b->rotation = t->rotation();
    b->scale = t->lossyScale();
    b->layer = LayerOf(b->owner);
    Rigidbody* rb = b->rigidbody;
    b->kind = !rb ? Kind::Static : rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
    b->trigger =
        std::any_of(b->colliders.begin(), b->colliders.end(), [](Collider* c) { return c->isTrigger(); });

    for (Collider* c : b->colliders) b->shapes.push_back(MakeShape(c->shape(), b->scale));
    btCollisionShape* shape = nullptr;
    b->compound = false;
    if (b->shapes.size() == 1 && b->colliders[0]->center() == glm::vec3(0)) {
        shape = b->shapes[0].get();
    } else {
        b->root = std::make_unique<btCompoundShape>(false, static_cast<int>(b->shapes.size()));
        for (size_t i = 0; i < b->shapes.size(); ++i) {
            const glm::vec3 offset = b->colliders[i]->center() * b->scale;
            b->root->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)),
                                   b->shapes[i].get());
        }
        b->compound = true;
        shape = b->root.get();
    }

    const bool dynamic = b->kind == Kind::Dynamic;
    const float mass = dynamic ? std::max(rb->mass(), 1e-6f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (b->shapes.empty())
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a unit ball
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = ToBt(b->position, b->rotation);
    b->object = std::make_unique<btRigidBody>(info);
    btRigidBody* o = b->object.get();
    o->setUserPointer(b);

    int flags = o->getCollisionFlags();
    if (b->kind == Kind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);

    // Kinematic bodies go in their own group so that they meet each other; statics never meet
    // statics, but static triggers meet everything else.
    int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    if (b->kind == Kind::Kinematic) {
        group = btBroadphaseProxy::KinematicFilter;
    } else if (b->kind == Kind::Static) {
        group = b->trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^ group;
    }
    if (b->colliders.empty()) mask = kNoCollision;
    group |= b->layer << kLayerShift;
    mask &= kKindBits;
    if (b->kind == Kind::Kinematic) o->setActivationState(DISABLE_DEACTIVATION);
    b->stepPosition = b->position;
    b->stepRotation = b->rotation;
    s_->world.addRigidBody(o, group, mask);
    ++s_->built;

    if (dynamic) {
        o->setDamping(1 - std::exp(-std::max(rb->drag(), 0.0f)),
                      1 - std::exp(-std::max(rb->angularDrag(), 0.0f)));
        if (!rb->useGravity()) {
            o->setFlags(o->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            o->setGravity(btVector3(0, 0, 0));
        }
        rb->ApplyConstraints(o);
        o->setLinearVelocity(ToBt(rb->velocity_) * o->getLinearFactor());
        o->setAngularVelocity(ToBt(rb->angularVelocity_) * o->getAngularFactor());
        o->activate(true);
    }
}

// ---- The step ----

void PhysicsWorld::SyncFromTransforms(bool forQuery) {
    using Kind = PhysicsBody::Kind;
    for (size_t i = 0; i < s_->bodies.size(); ++i) {
        PhysicsBody* b = s_->bodies[i].get();
        if (!b->object || b->dead) continue;
        const Transform* t = b->owner->transform();
        if (t->lossyScale() != b->scale || LayerOf(b->owner) != b->layer) {
            Build(b);
            if (forQuery) s_->world.updateSingleAabb(b->object.get());
            continue;
        }
        const glm::vec3 p = t->position();
        const glm::quat q = t->rotation();
        if (p == b->position && q == b->rotation) continue;
        b->position = p;
        b->rotation = q;
        btRigidBody* o = b->object.get();
        const btTransform x = ToBt(p, q);
        // Kinematic bodies: Bullet derives their velocity from the last step's pose to this one.
        o->setWorldTransform(x);
        if (b->kind == Kind::Dynamic) o->setInterpolationWorldTransform(x);
        // A static body that moves stays awake from then on, so that it meets static triggers.
        if (b->kind != Kind::Kinematic) o->activate(true);
        if (forQuery || b->kind == Kind::Static) s_->world.updateSingleAabb(o);
    }
}

void PhysicsWorld::SaveKinematicState(float dt) {
    for (size_t i = 0; i < s_->bodies.size(); ++i) {
        PhysicsBody* b = s_->bodies[i].get();
        if (b->kind != PhysicsBody::Kind::Kinematic || !b->object || b->dead) continue;
        btRigidBody* o = b->object.get();
        const bool moved = b->position != b->stepPosition, turned = b->rotation != b->stepRotation;
        if (!moved && !turned && o->getLinearVelocity().isZero() && o->getAngularVelocity().isZero())
            continue;
        const btVector3 v = ToBt((b->position - b->stepPosition) / dt);
        btVector3 w(0, 0, 0);
        if (turned) {
            glm::quat d = b->rotation * glm::inverse(b->stepRotation);
            if (d.w < 0) d = -d;  // the short way round
            const float angle = glm::angle(d);
            if (angle > 0) w = ToBt(glm::axis(d) * (angle / dt));
        }
        o->setLinearVelocity(v);
        o->setAngularVelocity(w);
        o->setInterpolationLinearVelocity(v);
        o->setInterpolationAngularVelocity(w);
        o->setInterpolationWorldTransform(o->getWorldTransform());
        b->stepPosition = b->position;
        b->stepRotation = b->rotation;
    }
}

void PhysicsWorld::WriteToTransforms() {
    for (size_t i = 0; i < s_->bodies.size(); ++i) {
        PhysicsBody* b = s_->bodies[i].get();
        if (b->kind != PhysicsBody::Kind::Dynamic || !b->object || b->dead || !b->object->isActive())
            continue;
        const btTransform& x = b->object->getWorldTransform();
        const btQuaternion q = x.getRotation();
        Transform* t = b->owner->transform();
        t->SetPosition(ToGlm(x.getOrigin()));
        t->SetRotation(glm::quat(q.w(), q.x(), q.y(), q.z()));
        b->position = t->position();
        b->rotation = t->rotation();
    }
}

void PhysicsWorld::FindEnters() {
    using Kind = PhysicsBody::Kind;
    auto& found = s_->found;
    found.clear();
    const int n = s_->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = s_->dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        PhysicsBody* a = BodyOfObject(m->getBody0());
        PhysicsBody* b = BodyOfObject(m->getBody1());
        const bool dynamicPair = a->kind == Kind::Dynamic || b->kind == Kind::Dynamic;
        int deepest = 0;
        for (int j = 1; j < points; ++j)
            if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        const uint64_t key = PairKey(a, b);
        bool touching = pt.getDistance() < 0;
        if (dynamicPair) {
            // Resting contacts hover about zero: once touching, a pair stays so while Bullet keeps points.
            touching = pt.getDistance() < kDynamicTouch ||
                       std::binary_search(s_->touching.begin(), s_->touching.end(), key);
        }
        if (touching && a->Live() && b->Live()) {
            found.push_back({key, a, b, a->ColliderAt(pt.m_index0), b->ColliderAt(pt.m_index1),
                             ToGlm(pt.getPositionWorldOnB()), ToGlm(pt.m_normalWorldOnB),
                             ToGlm(a->object->getLinearVelocity()), ToGlm(b->object->getLinearVelocity())});
        }
        // Without a dynamic body nothing needs old points: each step judges the pair afresh.
        if (!dynamicPair) m->clearManifold();
    }

    auto& keys = s_->keys;
    keys.clear();
    for (const FoundPair& f : found) keys.push_back(f.key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    auto& entered = s_->entered;
    entered.assign(keys.size(), 0);
    s_->enters.clear();
    for (const FoundPair& f : found) {
        const size_t at =
            static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), f.key) - keys.begin());
        if (entered[at] || std::binary_search(s_->touching.begin(), s_->touching.end(), f.key)) continue;
        entered[at] = 1;
        s_->enters.push_back(f);
    }
    s_->touching.swap(keys);
}

void PhysicsWorld::Deliver() {
    s_->dispatching = true;
    for (size_t i = 0; i < s_->enters.size(); ++i) {
        const FoundPair& e = s_->enters[i];
        // An earlier handler may have deactivated or destroyed either side.
        if (!e.a->Live() || !e.b->Live()) continue;
        const bool trigger = e.a->trigger || e.b->trigger;
        const Collision forA{.other = e.b->owner,
                             .otherCollider = e.colliderB,
                             .point = e.point,
                             .normal = e.normalOnB,
                             .relativeVelocity = e.velocityA - e.velocityB};
        const Collision forB{.other = e.a->owner,
                             .otherCollider = e.colliderA,
                             .point = e.point,
                             .normal = -e.normalOnB,
                             .relativeVelocity = e.velocityB - e.velocityA};
        auto send = trigger ? &World::SendTriggerEnter : &World::SendContact;
        send(e.a->owner, forA);
        if (!e.b->dead && e.b->owner->activeInHierarchy()) send(e.b->owner, forB);
    }
    s_->enters.clear();
    s_->dispatching = false;
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0 || s_->dispatching) return;
    FreeDead();
    Flush();
    SyncFromTransforms(false);
    // maxSubSteps 0: exactly one step of dt, the engine already runs the fixed-step clock.
    s_->world.stepSimulation(dt, 0);
    WriteToTransforms();
    FindEnters();
    Deliver();
}

// ---- Queries and settings ----

bool PhysicsWorld::CastRay(const Ray& ray, float maxDistance, int layerMask, bool all,
                           std::vector<RaycastHit>& out) {
    const float len = glm::length(ray.direction);
    if (!(len > 0) || !(maxDistance > 0)) return false;
    Flush();
    SyncFromTransforms(true);
    const float distance = std::min(maxDistance, Physics::kMaxRayDistance);
    const glm::vec3 dir = ray.direction / len;
    RayCollector cb;
    cb.layerMask = layerMask;
    cb.all = all;
    cb.from = ToBt(ray.origin);
    cb.to = ToBt(ray.origin + dir * distance);
    cb.length = distance;
    cb.out = &out;
    s_->world.rayTest(cb.from, cb.to, cb);
    if (all)
        std::stable_sort(out.begin(), out.end(),
                         [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return !out.empty();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit) {
    std::vector<RaycastHit>& out = s_->closest;
    out.clear();
    if (!CastRay(ray, maxDistance, layerMask, false, out)) return false;
    if (hit) *hit = out.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    CastRay(ray, maxDistance, layerMask, true, out);
    return out;
}

void PhysicsWorld::GravityChanged() {
    const btVector3 g = ToBt(Physics::gravity());
    s_->world.setGravity(g);
    // Bullet only updates awake bodies; sleeping ones must feel the new pull too.
    for (auto& b : s_->bodies) {
        if (!b->object || b->kind != PhysicsBody::Kind::Dynamic || !b->rigidbody->useGravity()) continue;
        b->object->setGravity(g);
        b->object->activate(true);
    }
}

void PhysicsWorld::LayersChanged() {
    // Pairs are filtered when Bullet first sees them: rebuild so existing ones are judged again.
    for (auto& b : s_->bodies)
        if (b->object) MarkDirty(b.get());
}

}  // namespace engine
