#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
std::vector<std::string> journal;

// Records every hook it receives, tagged with its object's name.
class Recorder : public Component {
protected:
    void OnCreate() override { journal.push_back(name() + ":create"); }
    void OnEnable() override { journal.push_back(name() + ":enable"); }
    void OnStart() override { journal.push_back(name() + ":start"); }
    void OnUpdate() override { journal.push_back(name() + ":update"); }
    void OnDisable() override { journal.push_back(name() + ":disable"); }
    void OnDestroy() override { journal.push_back(name() + ":destroy"); }
};

class Spawner : public Component {
protected:
    void OnUpdate() override {
        if (done_) return;
        done_ = true;
        SceneObject::Create("child")->AddComponent<Recorder>();
    }
    bool done_ = false;
};
}  // namespace

TEST(Lifecycle, HooksRunInOrderAndObjectsCreatedDuringAFrameStartNextFrame) {
    Harness h;
    journal.clear();
    auto* a = SceneObject::Create("a");
    a->AddComponent<Recorder>();
    a->AddComponent<Spawner>();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable"}));
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "child:create",
                                                 "child:enable"}));
    journal.clear();
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"child:start", "a:update", "child:update"}));
}

TEST(Lifecycle, BuildScopeHoldsCreationUntilFieldsAreSet) {
    Harness h;
    journal.clear();
    {
        BuildScope scope;
        SceneObject::Create("b")->AddComponent<Recorder>();
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"b:create", "b:enable"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivationAndStopsUpdating) {
    Harness h;
    journal.clear();
    auto* p = SceneObject::Create("p");
    auto* c = SceneObject::Create("c", p->transform());
    p->SetActive(false);
    c->AddComponent<Recorder>();
    h.Step();
    EXPECT_TRUE(journal.empty());
    p->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:create", "c:enable"}));
    h.Step();
    journal.clear();
    p->SetActive(false);
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"}));
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
}

TEST(Lifecycle, DestroyIsDeferredAndRefsEmptyAfterTheSweep) {
    Harness h;
    journal.clear();
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("kid", parent->transform());
    Ref<Recorder> rec = child->AddComponent<Recorder>();
    Ref<SceneObject> pref = parent;
    h.Step();
    journal.clear();
    Destroy(parent);
    // Still answers during the rest of the frame.
    EXPECT_TRUE(pref);
    EXPECT_TRUE(rec);
    h.Step();
    EXPECT_FALSE(pref);
    EXPECT_FALSE(rec);
    EXPECT_EQ(journal, (std::vector<std::string>{"kid:disable", "kid:destroy"}));
}

TEST(Lifecycle, DestroyWithDelayUsesGameTime) {
    Harness h;
    Ref<SceneObject> o = SceneObject::Create("o");
    Destroy(o.Get(), 0.5f);
    h.StepSeconds(0.4);
    EXPECT_TRUE(o);
    h.StepSeconds(0.2);
    EXPECT_FALSE(o);
}

TEST(Transform, DetachKeepsWorldPoseAndEulerRoundTrips) {
    Harness h;
    auto* p = SceneObject::Create("p");
    p->transform()->SetPosition({1, 2, 3});
    p->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = SceneObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    const glm::vec3 world = c->transform()->position();
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.z, 1, 1e-5);  // +x yawed 90 degrees is -z, scaled by 2: 3 - 2
    c->transform()->SetParent(nullptr);
    const glm::vec3 after = c->transform()->position();
    EXPECT_NEAR(glm::distance(world, after), 0, 1e-5);
    EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-5);
    const glm::vec3 e = Transform::QuatToEuler(Transform::EulerToQuat({10, 20, 30}));
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}
