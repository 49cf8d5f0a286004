/*
 * Checks that the world poses a Transform keeps still match its local poses after local, world and
 * parenting changes. Each case builds a new five-object tree, reads the world values so that they
 * are kept, makes its change, and then compares every object with a recursive walk up its parents.
 * The comparison is on bytes, so the reference helpers must do the same arithmetic in the same
 * order as the engine; an equal result by another route could differ in the last bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// root > a > b > c, and d beside a under root.
struct Chain {
    Transform *root, *a, *b, *c, *d;

    Chain() {
        root = SceneObject::Create("root")->transform();
        a = SceneObject::Create("a", root)->transform();
        b = SceneObject::Create("b", a)->transform();
        c = SceneObject::Create("c", b)->transform();
        d = SceneObject::Create("d", root)->transform();
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalEulerAngles({10, 20, 30});
        a->SetLocalPosition({0, 1, 0});
        a->SetLocalScale({2, 2, 2});
        b->SetLocalEulerAngles({0, 45, 0});
        b->SetLocalPosition({3, 0, -1});
        c->SetLocalPosition({0.5f, 0.25f, 0});
        d->SetLocalPosition({-4, 0, 0});
    }
    // Index 0 is root and 4 is d; i must stay within that range.
    Transform* all(int i) const {
        return std::array<Transform*, 5>{root, a, b, c, d}[static_cast<size_t>(i)];
    }
};

// The world pose worked out from the local poses alone, the way it was before anything was kept.
glm::mat4 Fresh(const Transform* t) {
    // For c this groups as ((root * a) * b) * c. Floating-point products depend on the grouping,
    // so another one could fail the byte comparison.
    return t->parent() ? Fresh(t->parent()) * t->localMatrix() : t->localMatrix();
}
// Multiplies the quaternions alone, so scale never enters the rotation.
glm::quat FreshRotation(const Transform* t) {
    return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}

// Stricter than ==: 0.0 and -0.0 count as different. It suits types without padding, such as the
// float matrices, vectors and quaternions used here.
template <class T> bool Same(const T& x, const T& y) { return std::memcmp(&x, &y, sizeof(T)) == 0; }

// Called only for its effect of filling the kept values. Without it a stale pose could not show
// up, as nothing would have been kept before the change.
void Read(const Chain& ch) {
    for (int i = 0; i < 5; ++i) {
        ch.all(i)->localToWorldMatrix();
        ch.all(i)->worldToLocalMatrix();
        ch.all(i)->rotation();
        ch.all(i)->position();
    }
}

}  // namespace

// Each change comes after every world pose was read (and so kept): what is read after it must be
// what a fresh walk up the parents gives, bit for bit, everywhere below the change.
TEST(Transform, AKeptWorldPoseFollowsEveryChangeAbove) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
    };
    const Case cases[] = {
        {"local position of the root",
         [](Chain& ch) {
             ch.root->SetLocalPosition({5, 0, 0});
         }},
        {"local rotation in the middle",
         [](Chain& ch) { ch.a->SetLocalRotation(glm::quat(0.9f, 0.1f, 0.3f, 0)); }},
        {"local Euler angles",
         [](Chain& ch) {
             ch.b->SetLocalEulerAngles({0, 90, 10});
         }},
        {"local scale",
         [](Chain& ch) {
             ch.a->SetLocalScale({1, 3, 1});
         }},
        {"world position",
         [](Chain& ch) {
             ch.b->SetPosition({7, 7, 7});
         }},
        {"world rotation", [](Chain& ch) { ch.a->SetRotation(glm::quat(0.7f, 0, 0.7f, 0)); }},
        {"translate",
         [](Chain& ch) {
             ch.root->Translate({1, 0, 0});
         }},
        {"rotate about itself", [](Chain& ch) { ch.a->Rotate(glm::vec3(0, 15, 0)); }},
        {"rotate in the world", [](Chain& ch) { ch.root->Rotate(glm::vec3(5, 0, 0), Space::World); }},
        {"look at",
         [](Chain& ch) {
             ch.root->LookAt({10, -3, 2});
         }},
        {"move under another parent", [](Chain& ch) { ch.b->SetParent(ch.d); }},
        {"move under another, local pose kept", [](Chain& ch) { ch.b->SetParent(ch.d, false); }},
        {"detach", [](Chain& ch) { ch.a->SetParent(nullptr); }},
        {"a change after another",
         [](Chain& ch) {
             ch.c->SetLocalPosition({1, 1, 1});
             // Reading here keeps the pose of c again, so the turn of the root has to invalidate
             // it a second time.
             ch.c->position();
             ch.root->SetLocalEulerAngles({0, 0, 90});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new Harness and tree for each case, so changes do not add up.
        Harness h;
        Chain ch;
        Read(ch);
        k.change(ch);
        for (int i = 0; i < 5; ++i) {
            const Transform* t = ch.all(i);
            SCOPED_TRACE(t->gameObject()->name());
            // Worked out from the local poses the change left behind. A world setter or SetParent
            // is therefore checked for consistency, not for reaching the pose it was asked for.
            const glm::mat4 fresh = Fresh(t);
            EXPECT_TRUE(Same(t->localToWorldMatrix(), fresh));
            EXPECT_TRUE(Same(t->worldToLocalMatrix(), glm::inverse(fresh)));
            EXPECT_TRUE(Same(t->rotation(), FreshRotation(t)));
            // The parent's matrix is applied to the local position, with w = 1 so that its
            // translation counts.
            const glm::vec3 p = t->parent() ? glm::vec3(Fresh(t->parent()) * glm::vec4(t->localPosition(), 1))
                                            : t->localPosition();
            EXPECT_TRUE(Same(t->position(), p));
        }
    }
}
