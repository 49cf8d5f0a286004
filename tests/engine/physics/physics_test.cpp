/*
 * Runs small scenes through the engine's physics and checks what bodies, contact hooks, ray
 * queries and layer rules give back. Each test makes a Harness first, then builds its objects with
 * MakeBody, mostly steps the world in fixed steps, and reads the result from transforms, Rigidbody
 * values or a Recorder. Motion comes from small components that act in OnFixedUpdate, so it
 * reaches physics by the same path as game code. Recorders only append, so their counts cover the
 * whole life of an object. Layer rules are static settings of Physics, not of a scene, and the
 * tests that need them set them after making the Harness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// With 0.02 s per step, 50 steps make one second, and an object moved by 0.1 per step travels at
// 0.1 / 0.02 = 5 units a second.
constexpr double kStep = 0.02;  // one fixed step per frame

// Records the physics hooks it receives.
class Recorder : public Component {
public:
    // Nothing clears these lists, so their sizes count every call since the object was made. Tests
    // that need a count per phase take a copy of the size in between.
    std::vector<Collision> contacts;
    std::vector<Collision> triggers;

protected:
    void OnContact(const Collision& c) override { contacts.push_back(c); }
    void OnTriggerEnter(const Collision& c) override { triggers.push_back(c); }
};

// Moves its object by a fixed offset every fixed step, the way game code moves kinematic actors.
class Mover : public Component {
public:
    // Read afresh at every fixed step, so a test can reverse or stop the motion in mid-run by
    // assigning a new value.
    glm::vec3 step{0};

protected:
    void OnFixedUpdate() override { transform()->Translate(step, Space::World); }
};

// Turns its object about the world axes by a number of degrees per fixed step, not per second: 1
// degree per step of 0.02 s is 50 degrees, or about 0.873 radians, a second.
class Turner : public Component {
public:
    glm::vec3 degrees{0};

protected:
    void OnFixedUpdate() override { transform()->Rotate(degrees, Space::World); }
};

// Needs a Rigidbody on the same object, since the result of GetComponent is used without a null
// check. The torque is added again at every fixed step, so the push goes on for as long as the
// component runs.
class Spinner : public Component {
public:
    glm::vec3 torque{0, 1, 0};

protected:
    void OnFixedUpdate() override { GetComponent<Rigidbody>()->AddTorque(torque); }
};

// Static means a collider with no Rigidbody at all. Such an object can still be moved through its
// transform, which is what the MovedCollider cases do.
enum class Kind { Dynamic, Kinematic, Static };

// Builds a body with a collider of default size, which the expected numbers in this file take as a
// unit box or a sphere of radius 0.5. Gravity starts switched off, so a body falls only in tests
// that ask for it. The Recorder goes on last; callers add movers and change layers or sizes
// afterwards.
SceneObject* MakeBody(const char* name, glm::vec3 pos, Kind kind, bool sphere = false, bool trigger = false) {
    SceneObject* obj = SceneObject::Create(name);
    obj->transform()->SetPosition(pos);
    // The casts give both branches of the conditional one common type; pointers to the two
    // different collider classes would not compile here.
    Collider* c = sphere ? static_cast<Collider*>(obj->AddComponent<SphereCollider>())
                         : static_cast<Collider*>(obj->AddComponent<BoxCollider>());
    c->SetIsTrigger(trigger);
    if (kind != Kind::Static) {
        auto* rb = obj->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kind == Kind::Kinematic);
        rb->SetUseGravity(false);
    }
    obj->AddComponent<Recorder>();
    return obj;
}

// Angle in radians between the object's rotation and no rotation at all. It tells how far the
// object has turned but not about which axis.
float TurnAngle(const SceneObject* obj) { return glm::angle(obj->transform()->rotation()); }

}  // namespace

TEST(PhysicsBody, GravitySwitchedOnAtRunTimeMakesTheBodyFall) {
    Harness h(kStep);
    SceneObject* crate = MakeBody("crate", {0, 10, 0}, Kind::Dynamic);
    auto* rb = crate->GetComponent<Rigidbody>();
    h.Step(25);
    // Half a second without gravity must leave the height untouched, hence the exact comparison
    // rather than a tolerance.
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 10.0f);

    rb->SetUseGravity(true);
    h.Step(50);  // one second
    // About g/2 after a second of free fall, and the transform follows the body.
    EXPECT_NEAR(crate->transform()->position().y, 10.0f - 9.81f / 2, 0.3f);
    // The speed after one second is g * t = 9.81. The tolerances leave room for stepping: if each
    // step adds speed first and then moves, the drop is 9.81 * 0.02 * 0.02 * (1 + ... + 50) = 5.00
    // instead of 4.905.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.3f);

    // Switching gravity off does not take away the speed already gained, so the velocity is
    // cleared as well; otherwise the body would drift on downwards.
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 0});
    const float held = crate->transform()->position().y;
    h.Step(10);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, held);
}

TEST(PhysicsBody, ReleasedConstraintsLetAHeldCraftFallAndTumble) {
    Harness h(kStep);
    SceneObject* craft = MakeBody("craft", {0, 0, 0}, Kind::Dynamic);
    auto* rb = craft->GetComponent<Rigidbody>();
    rb->SetUseGravity(true);
    // Gravity and the Spinner's torque both act during the held phase, so the exact zeros below
    // show that position and rotation are each frozen.
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    craft->AddComponent<Spinner>();
    h.Step(30);
    EXPECT_FLOAT_EQ(craft->transform()->position().y, 0.0f);
    EXPECT_FLOAT_EQ(TurnAngle(craft), 0.0f);

    rb->SetConstraints(RigidbodyConstraints::None);
    h.Step(30);
    // 30 steps are 0.6 s, and free fall from rest covers 9.81 * 0.36 / 2 = 1.77 in that time, well
    // past the limit of 1.
    EXPECT_LT(craft->transform()->position().y, -1.0f);
    EXPECT_GT(TurnAngle(craft), 0.5f);
}

TEST(PhysicsBody, MovingADynamicBodysTransformPlacesTheBody) {
    Harness h(kStep);
    SceneObject* crate = MakeBody("crate", {0, 0, 0}, Kind::Dynamic);
    crate->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    h.Step(5);
    // By now the crate has drifted to about x = 0.1. Writing the transform must move the body
    // itself, and not be overwritten by the body's old pose at the next step.
    crate->transform()->SetPosition({0, 5, 0});
    h.Step(1);
    // The new x is 0 plus one step at speed 1, so 0.02: the placement replaces the position but
    // keeps the velocity.
    EXPECT_NEAR(crate->transform()->position().x, 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 5.0f);
    EXPECT_NEAR(crate->GetComponent<Rigidbody>()->position().y, 5.0f, 1e-5f);
}

TEST(PhysicsBody, KinematicBodyTakesTheVelocityOfItsTransformMovesAndPushes) {
    Harness h(kStep);
    SceneObject* pusher = MakeBody("pusher", {-2, 0, 0}, Kind::Kinematic);
    // Nothing sets a velocity on the pusher. The values checked below have to be derived from how
    // far its transform moved and turned within a step.
    pusher->AddComponent<Mover>()->step = {0.1f, 0, 0};
    pusher->AddComponent<Turner>()->degrees = {0, 1, 0};
    SceneObject* crate = MakeBody("crate", {1, 0, 0}, Kind::Dynamic);
    h.Step(5);
    auto* rb = pusher->GetComponent<Rigidbody>();
    // 0.1 per step over 0.02 s gives 5 units a second.
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, glm::radians(1.0f) / 0.02f, 1e-3f);
    // The facing sides start at -1.5 and 0.5, a gap of 2 that takes about 20 steps to close. After
    // 45 steps the pusher's centre is at -2 + 45 * 0.1 = 2.5, so the crate must have been pushed
    // beyond x = 2.
    h.Step(40);  // the pusher reaches and shoves the crate
    EXPECT_GT(crate->GetComponent<Rigidbody>()->velocity().x, 1.0f);
    EXPECT_GT(crate->transform()->position().x, 2.0f);

    pusher->GetComponent<Mover>()->SetEnabled(false);
    pusher->GetComponent<Turner>()->SetEnabled(false);
    // A single step without motion has to bring both velocities to exactly zero. A value left over
    // from the last move would go on pushing whatever the body touches.
    h.Step(1);
    EXPECT_EQ(rb->velocity(), glm::vec3(0));
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0));
}

// One pairing of a moving rock and a craft that stays in place. The two counts are for a single
// pass of the rock through the craft; the check multiplies them by the number of passes.
struct MeetCase {
    const char* name;
    Kind mover;
    Kind target;
    bool targetTrigger;
    int contacts;  // on each side
    int triggers;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const MeetCase& c, std::ostream* os) { *os << c.name; }

class PhysicsMeet : public testing::TestWithParam<MeetCase> {};

// Layers 8 and 9 each ignore themselves: their bodies are kept apart from the others.
void UseSelfIgnoringLayers() {
    Physics::IgnoreLayerCollision(8, 8);
    Physics::IgnoreLayerCollision(9, 9);
}

// Sends the rock through the craft three times and compares the records of both sides. The craft
// is a unit box at the origin and the rock a sphere of radius 0.5, so they overlap while the
// rock's y is between 1 and -1, which is 2 / 0.1 = 20 steps.
void ExpectEachOverlapOnce(Harness& h, const MeetCase& mc, int rockLayer, int craftLayer) {
    SceneObject* craft = MakeBody("craft", {0, 0, 0}, mc.target, false, mc.targetTrigger);
    craft->SetTag("Player");
    craft->SetLayer(craftLayer);
    SceneObject* rock = MakeBody("rock", {0, 2, 0}, mc.mover, true);
    rock->SetLayer(rockLayer);
    auto* mover = rock->AddComponent<Mover>();
    mover->step = {0, -0.1f, 0};
    h.Step(40);  // from y 2 to -2: overlapping for about twenty steps
    auto* atCraft = craft->GetComponent<Recorder>();
    auto* atRock = rock->GetComponent<Recorder>();
    // The counts are copied here because the same lists go on growing during the next two passes.
    const int firstContacts = static_cast<int>(atRock->contacts.size());
    const int firstTriggers = static_cast<int>(atRock->triggers.size());
    // At y = -2 the shapes are a full unit apart, so the old overlap has ended and the way back
    // must count as a new one.
    mover->step = {0, 0.1f, 0};
    h.Step(40);
    mover->step = {0, -0.1f, 0};
    h.Step(40);

    EXPECT_EQ(firstContacts, mc.contacts);
    EXPECT_EQ(firstTriggers, mc.triggers);
    // Comparing the first pass as well as the total tells a repeated report within one overlap
    // from a missing report on a later pass.
    EXPECT_EQ(atRock->contacts.size(), static_cast<size_t>(3 * mc.contacts));
    EXPECT_EQ(atRock->triggers.size(), static_cast<size_t>(3 * mc.triggers));
    EXPECT_EQ(atCraft->contacts.size(), atRock->contacts.size());
    EXPECT_EQ(atCraft->triggers.size(), atRock->triggers.size());
    // These loops check nothing when a list is empty; the size checks above cover that case.
    for (const auto* list : {&atRock->contacts, &atRock->triggers}) {
        for (const Collision& c : *list) {
            EXPECT_EQ(c.other, craft);
            EXPECT_TRUE(c.other->CompareTag("Player"));
            EXPECT_EQ(c.otherCollider, craft->GetComponent<Collider>());
        }
    }
    for (const auto* list : {&atCraft->contacts, &atCraft->triggers})
        for (const Collision& c : *list) EXPECT_EQ(c.otherCollider, rock->GetComponent<SphereCollider>());
}

// The mover drops through the target, comes back up and drops again: every new overlap is one
// enter on both objects, carrying the other object and its collider, however long it lasts;
// alike whether either side is on a layer that ignores itself.
TEST_P(PhysicsMeet, EachNewOverlapIsReportedOnceToBothObjects) {
    const MeetCase& mc = GetParam();
    // The pairs cover neither object, the rock only, the craft only and both on a self-ignoring
    // layer. The first entry is spelled as std::pair so that the list's element type can be
    // deduced. Each round gets a new Harness, so no records carry over.
    for (auto [rockLayer, craftLayer] : {std::pair{0, 0}, {8, 0}, {0, 8}, {8, 9}}) {
        SCOPED_TRACE(testing::Message() << "layers " << rockLayer << ", " << craftLayer);
        Harness h(kStep);
        UseSelfIgnoringLayers();
        ExpectEachOverlapOnce(h, mc, rockLayer, craftLayer);
    }
}

// A contact needs a Rigidbody on at least one side, while a trigger reports even when two bare
// colliders meet. That is why the last two cases differ only in the trigger flag but expect 1
// trigger and 0 reports.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PhysicsMeet,
    testing::Values(MeetCase{"KinematicHitsKinematic", Kind::Kinematic, Kind::Kinematic, false, 1, 0},
                    MeetCase{"KinematicHitsCollider", Kind::Kinematic, Kind::Static, false, 1, 0},
                    MeetCase{"KinematicEntersTrigger", Kind::Kinematic, Kind::Static, true, 0, 1},
                    MeetCase{"KinematicEntersKinematicTrigger", Kind::Kinematic, Kind::Kinematic, true, 0, 1},
                    MeetCase{"MovedColliderEntersTrigger", Kind::Static, Kind::Static, true, 0, 1},
                    MeetCase{"MovedColliderPassesCollider", Kind::Static, Kind::Static, false, 0, 0}),
    [](const testing::TestParamInfo<MeetCase>& i) { return std::string(i.param.name); });

TEST(PhysicsContact, ExactOverlapIsRequired) {
    // Near the box's edge: 0.509 from it is a miss although within Bullet's contact distance,
    // 0.495 is a hit although a box rounded by a collision margin would still be missed.
    Harness h(kStep);
    SceneObject* craft = MakeBody("craft", {0, 0, 0}, Kind::Kinematic);
    // The nearest point of the box is its edge at (0.5, 0.5), so the distance is 0.36 * sqrt(2) =
    // 0.509, just over the sphere's radius of 0.5. At 0.85 it becomes 0.35 * sqrt(2) = 0.495.
    SceneObject* rock = MakeBody("rock", {0.86f, 0.86f, 0}, Kind::Kinematic, true);
    h.Step(3);
    EXPECT_TRUE(rock->GetComponent<Recorder>()->contacts.empty());
    rock->transform()->SetPosition({0.85f, 0.85f, 0});
    h.Step(1);
    EXPECT_EQ(rock->GetComponent<Recorder>()->contacts.size(), 1u);
    EXPECT_EQ(craft->GetComponent<Recorder>()->contacts.size(), 1u);
}

TEST(PhysicsContact, DynamicBodyLandingOnTheGroundEntersOnceAndRests) {
    for (int layer : {0, 8}) {
        SCOPED_TRACE(layer);
        Harness h(kStep);
        UseSelfIgnoringLayers();
        SceneObject* ground = MakeBody("ground", {0, -0.5f, 0}, Kind::Static);
        // With a height of 1 around y = -0.5 the top face lies at y = 0, so a unit crate comes to
        // rest with its centre at 0.5.
        ground->GetComponent<BoxCollider>()->SetSize({10, 1, 10});
        SceneObject* crate = MakeBody("crate", {0, 2, 0}, Kind::Dynamic);
        crate->GetComponent<Rigidbody>()->SetUseGravity(true);
        crate->SetLayer(layer);
        // Three seconds, of which the fall of 1.5 takes about 0.55. The rest of the time shows
        // that lying on the ground adds no further enters.
        h.Step(150);
        EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
        EXPECT_EQ(crate->GetComponent<Recorder>()->contacts.size(), 1u);
        EXPECT_EQ(ground->GetComponent<Recorder>()->contacts.size(), 1u);
    }
}

TEST(PhysicsContact, DeactivatedObjectIsNotMetUntilReactivated) {
    Harness h(kStep);
    SceneObject* craft = MakeBody("craft", {0, 0, 0}, Kind::Kinematic);
    SceneObject* rock = MakeBody("rock", {0, 3, 0}, Kind::Kinematic, true);
    rock->AddComponent<Mover>()->step = {0, -0.1f, 0};
    craft->SetActive(false);
    h.Step(30);  // the rock passes the craft's place: y 3 -> 0
    EXPECT_TRUE(rock->GetComponent<Recorder>()->contacts.empty());
    // Stops the rock at the craft's centre, so that the overlap found after reactivation comes
    // from the craft's return and not from the rock's motion.
    rock->GetComponent<Mover>()->step = {0, 0, 0};
    craft->SetActive(true);  // back in the world, overlapping the rock
    h.Step(1);
    EXPECT_EQ(rock->GetComponent<Recorder>()->contacts.size(), 1u);
    EXPECT_EQ(craft->GetComponent<Recorder>()->contacts.size(), 1u);
}

TEST(PhysicsContact, HandlerDestroyingItsObjectStopsFurtherContacts) {
    // The asteroid pattern: on contact the rock destroys itself; the craft still hears of the hit.
    class SelfDestruct : public Component {
    protected:
        void OnContact(const Collision&) override { Destroy(gameObject()); }
    };
    for (int layer : {0, 8}) {
        SCOPED_TRACE(layer);
        Harness h(kStep);
        UseSelfIgnoringLayers();
        SceneObject* craft = MakeBody("craft", {0, 0, 0}, Kind::Kinematic);
        // Half a unit above the craft, so the two overlap from the start and the contact needs no
        // motion.
        SceneObject* rock = MakeBody("rock", {0, 0.5f, 0}, Kind::Kinematic, true);
        rock->SetLayer(layer);
        rock->AddComponent<SelfDestruct>();
        // The object may be gone after the steps, so the raw pointer is not used again; the Ref
        // turns false once its object has been destroyed.
        Ref<SceneObject> rockRef(rock);
        h.Step(3);
        EXPECT_FALSE(rockRef);
        EXPECT_EQ(craft->GetComponent<Recorder>()->contacts.size(), 1u);
    }
}

// One ray and what it should hit. The distance and normal are only read for a hit, so miss cases
// fill them with zeros.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    int layerMask;
    const char* hitName;  // nullptr: a miss
    float distance;
    glm::vec3 normal;
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class PhysicsRay : public testing::TestWithParam<RayCase> {};

// Two keys on a panel along -z: a box "near" (layer 0) centred 5 away and a sphere "far"
// (layer 3) centred 10 away, both of radius/half-size 0.5.
TEST_P(PhysicsRay, HitsTheFirstColliderItPointsAtWithinRange) {
    const RayCase& rc = GetParam();
    Harness h(kStep);
    MakeBody("near", {0, 0, -5}, Kind::Static);
    MakeBody("far", {0, 0, -10}, Kind::Static, true)->SetLayer(3);
    h.Step(1);
    RaycastHit hit;
    const bool got = Physics::Raycast(Ray{rc.origin, rc.direction}, rc.maxDistance, &hit, rc.layerMask);
    // An assertion that ends the test, because the checks below read fields of hit that hold no
    // result after a miss.
    ASSERT_EQ(got, rc.hitName != nullptr);
    if (!got) return;
    EXPECT_EQ(hit.gameObject->name(), rc.hitName);
    EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, rc.distance, 1e-3f);
    // The direction is normalised here because distances are in world units whatever the length of
    // the direction: (0, 0, -3) still has to give 4.5 and not 1.5.
    EXPECT_NEAR(glm::length(hit.point - (rc.origin + glm::normalize(rc.direction) * rc.distance)), 0.0f,
                1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - rc.normal), 0.0f, 1e-3f);
}

// The near face is at 5 - 0.5 = 4.5, so a range of 4.6 reaches it and 4.4 does not. The far sphere
// begins at 10 - 0.5 = 9.5, and from z = -20 its back at -10.5 is 9.5 away too. A mask of 1 << 3
// admits layer 3 alone, so the ray passes through the near box.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRay,
    testing::Values(
        RayCase{"NearKey", {0, 0, 0}, {0, 0, -1}, 100, Physics::kAllLayers, "near", 4.5f, {0, 0, 1}},
        RayCase{"UnnormalisedDirection",
                {0, 0, 0},
                {0, 0, -3},
                100,
                Physics::kAllLayers,
                "near",
                4.5f,
                {0, 0, 1}},
        RayCase{"JustInRange", {0, 0, 0}, {0, 0, -1}, 4.6f, Physics::kAllLayers, "near", 4.5f, {0, 0, 1}},
        RayCase{"ShortOfTheKey", {0, 0, 0}, {0, 0, -1}, 4.4f, Physics::kAllLayers, nullptr, 0, {}},
        RayCase{"PointingAside", {0, 0, 0}, {0, 1, -1}, 100, Physics::kAllLayers, nullptr, 0, {}},
        RayCase{"FromTheSide", {5, 0, -5}, {-1, 0, 0}, 100, Physics::kAllLayers, "near", 4.5f, {1, 0, 0}},
        RayCase{"MaskSkipsNear", {0, 0, 0}, {0, 0, -1}, 100, 1 << 3, "far", 9.5f, {0, 0, 1}},
        RayCase{"MaskSkipsAll", {0, 0, 0}, {0, 0, -1}, 100, 1 << 5, nullptr, 0, {}},
        RayCase{"FromBehind", {0, 0, -20}, {0, 0, 1}, 100, Physics::kAllLayers, "far", 9.5f, {0, 0, -1}}),
    [](const testing::TestParamInfo<RayCase>& i) { return std::string(i.param.name); });

TEST(PhysicsRayAll, ReportsEveryColliderNearestFirst) {
    for (auto [farLayer, nearLayer] : {std::pair{0, 0}, {8, 0}, {8, 9}}) {
        SCOPED_TRACE(testing::Message() << "layers " << farLayer << ", " << nearLayer);
        Harness h(kStep);
        UseSelfIgnoringLayers();
        // The far object is made first, so a result in order of creation would fail the
        // nearest-first check.
        MakeBody("far", {0, 0, -10}, Kind::Static, true)->SetLayer(farLayer);
        MakeBody("near", {0, 0, -5}, Kind::Kinematic)->SetLayer(nearLayer);
        // Spans x from 2.5 to 3.5, while the ray runs along x = 0, so it must be missing from the
        // hits.
        MakeBody("aside", {3, 0, -7}, Kind::Kinematic)->SetLayer(farLayer);
        std::vector<RaycastHit> hits = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, -1}}, 100);
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0].gameObject->name(), "near");
        EXPECT_NE(hits[0].rigidbody, nullptr);
        EXPECT_EQ(hits[1].gameObject->name(), "far");
        EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, 100, &hit, 1 << farLayer));
        // The mask admits only the far object's layer. The near box answers when it shares that
        // layer; otherwise the ray has to go through it.
        EXPECT_EQ(hit.gameObject->name(), farLayer == nearLayer ? "near" : "far");
    }
}

// Apart from the one near the end there is no step between a change and the query after it, so
// each ray must see the scene as it is at the time of the call.
TEST(PhysicsRay, DeactivatedDestroyedAndMovedObjectsAtOnce) {
    Harness h(kStep);
    SceneObject* key = MakeBody("key", {0, 0, -5}, Kind::Static);
    const Ray ray{{0, 0, 0}, {0, 0, -1}};
    ASSERT_TRUE(Physics::Raycast(ray, 100));

    key->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, 100));
    key->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray, 100));

    // Moved by its transform, without a physics step in between.
    key->transform()->SetPosition({0, 0, -8});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, &hit));
    // The front face of the moved box is at 8 - 0.5 = 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // The object must vanish from queries as soon as Destroy is called, and still be gone after
    // the next step.
    Destroy(key);
    EXPECT_FALSE(Physics::Raycast(ray, 100));
    h.Step(1);
    EXPECT_FALSE(Physics::Raycast(ray, 100));
}

TEST(PhysicsRay, TriggersCanBeLeftOutAndColliderChangesApply) {
    Harness h(kStep);
    SceneObject* gate = MakeBody("gate", {0, 0, -5}, Kind::Static, false, true);
    const Ray ray{{0, 0, 0}, {0, 0, -1}};
    EXPECT_TRUE(Physics::Raycast(ray, 100));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast(ray, 100));
    // Queries still skip triggers at this point, so the gate is hit again only because it has
    // become solid.
    gate->GetComponent<Collider>()->SetIsTrigger(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    gate->GetComponent<BoxCollider>()->SetSize({1, 1, 3});
    gate->transform()->SetLocalScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast(ray, 100, &hit));
    // The size of 3 times the scale of 2 makes the box 6 deep, so its front face is at 5 - 3 = 2.
    // Both changes have to reach the shape without a step.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

TEST(PhysicsLayers, IgnoredLayerPairsNeverMeet) {
    Harness h(kStep);
    Physics::IgnoreLayerCollision(8, 8);
    SceneObject* a = MakeBody("a", {0, 0, 0}, Kind::Kinematic, true);
    SceneObject* b = MakeBody("b", {0, 0.5f, 0}, Kind::Kinematic, true);
    // The spheres meet when their centres are less than 1 apart: a and c at 0.6 do, b and c at 1.1
    // do not. With a and b ignoring each other, a hears from c alone and b from nobody.
    SceneObject* c = MakeBody("c", {0, -0.6f, 0}, Kind::Kinematic, true);
    a->SetLayer(8);
    b->SetLayer(8);
    h.Step(2);
    EXPECT_TRUE(b->GetComponent<Recorder>()->contacts.empty());
    ASSERT_EQ(a->GetComponent<Recorder>()->contacts.size(), 1u);
    EXPECT_EQ(a->GetComponent<Recorder>()->contacts[0].other, c);

    // Meeting again at run time: the overlap they already have is a new one.
    Physics::IgnoreLayerCollision(8, 8, false);
    h.Step(2);
    ASSERT_EQ(b->GetComponent<Recorder>()->contacts.size(), 1u);
    EXPECT_EQ(b->GetComponent<Recorder>()->contacts[0].other, a);
    // One contact from c and now one from b; the lasting overlap with c is not reported again.
    EXPECT_EQ(a->GetComponent<Recorder>()->contacts.size(), 2u);
}

// Layers outside 0..31 count as the nearest valid one; the body is built once, not again at
// every step (a rebuild forgot the kinematic pose history and woke resting bodies).
TEST(PhysicsLayers, OutOfRangeLayersKeepKinematicVelocityAndLetBodiesSleep) {
    // 0 and 31 are the ends of the valid range, 40 counts as 31 and -1 as 0.
    for (int layer : {0, 31, 40, -1}) {
        SCOPED_TRACE(layer);
        Harness h(kStep);
        // Far from the ground, which covers x from -5 to 5, so the pusher neither touches the
        // crate nor keeps it awake.
        SceneObject* pusher = MakeBody("pusher", {-20, 0, 0}, Kind::Kinematic);
        pusher->AddComponent<Mover>()->step = {0.1f, 0, 0};
        pusher->SetLayer(layer);
        SceneObject* ground = MakeBody("ground", {0, -0.5f, 0}, Kind::Static);
        ground->GetComponent<BoxCollider>()->SetSize({10, 1, 10});
        SceneObject* crate = MakeBody("crate", {0, 0.6f, 0}, Kind::Dynamic);
        crate->GetComponent<Rigidbody>()->SetUseGravity(true);
        crate->SetLayer(layer);
        h.Step(5);
        EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->velocity().x, 5.0f, 1e-3f);
        pusher->GetComponent<Mover>()->SetEnabled(false);
        // Bullet lets a body sleep only after it has stayed slow for some time, so the crate needs
        // a long undisturbed rest. It starts just 0.1 above its resting height.
        h.Step(250);  // five seconds at rest on the ground
        EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    }
}
