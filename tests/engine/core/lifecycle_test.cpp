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

class Other : public Recorder {};

// Deactivates its own object from its second OnEnable.
class SelfDeactivator : public Component {
protected:
    void OnEnable() override {
        if (++enables_ == 2) gameObject()->SetActive(false);
    }
    int enables_ = 0;
};

// Adds a Recorder to its own object when enabled.
class Adder : public Component {
protected:
    void OnEnable() override {
        if (!gameObject()->GetComponent<Recorder>()) gameObject()->AddComponent<Recorder>();
    }
};

// Spawns a child object from OnStart and from OnDestroy.
class StartSpawner : public Component {
protected:
    void OnStart() override { SceneObject::Create("fromStart")->AddComponent<Recorder>(); }
    void OnDestroy() override { SceneObject::Create("late", transform())->AddComponent<Recorder>(); }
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
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update",
                                                 "child:create", "child:enable"}));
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

TEST(Lifecycle, EnableAndDisableStayPairedWhateverTheOrderOfChanges) {
    // Each case ends with the object inactive; every OnEnable must be matched by one OnDisable.
    struct Case {
        const char* what;
        void (*run)(Harness&, SceneObject*);
    };
    const Case cases[] = {
        {"deactivated by an earlier component's OnEnable",
         [](Harness& h, SceneObject* o) {
             o->AddComponent<SelfDeactivator>();
             o->AddComponent<Recorder>();
             h.Step();
             o->SetActive(false);
             o->SetActive(true);
         }},
        {"component added by another OnEnable during activation",
         [](Harness& h, SceneObject* o) {
             o->SetActive(false);
             o->AddComponent<Adder>();
             o->SetActive(true);
             o->SetActive(false);
         }},
        {"disabled, then deactivated, then destroyed",
         [](Harness& h, SceneObject* o) {
             auto* r = o->AddComponent<Recorder>();
             r->SetEnabled(false);
             o->SetActive(false);
             r->SetEnabled(true);
             Destroy(o);
             h.Step();
         }},
        {"destroyed, then toggled before the sweep",
         [](Harness& h, SceneObject* o) {
             o->AddComponent<Recorder>();
             Destroy(o);
             o->SetActive(false);
             o->SetActive(true);
             o->SetActive(false);
             h.Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        journal.clear();
        c.run(h, SceneObject::Create("o"));
        int enables = 0, disables = 0, depth = 0;
        for (const std::string& e : journal) {
            if (e == "o:enable") ++enables, ++depth;
            if (e == "o:disable") ++disables, --depth;
            EXPECT_GE(depth, 0) << "OnDisable without OnEnable";
            EXPECT_LE(depth, 1) << "OnEnable twice in a row";
        }
        EXPECT_GT(enables, 0);
        EXPECT_EQ(enables, disables);
    }
}

TEST(Lifecycle, ChildrenFollowParentActivationAndKeepTheirOwnFlag) {
    Harness h;
    journal.clear();
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", root->transform());
    auto* leaf = SceneObject::Create("leaf", mid->transform());
    leaf->AddComponent<Recorder>();
    mid->SetActive(false);
    root->SetActive(false);
    root->SetActive(true);  // mid is still off by itself: leaf stays inactive
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"leaf:create", "leaf:enable", "leaf:disable", "leaf:enable"}));
    // Moving under an inactive parent deactivates; detaching keeps its own flag.
    mid->SetActive(false);
    auto* other = SceneObject::Create("other");
    leaf->transform()->SetParent(other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
}

TEST(Lifecycle, ObjectsCreatedInStartStartThatFrameAndThoseFromOnDestroyAreSweptWithHooks) {
    Harness h;
    journal.clear();
    auto* o = SceneObject::Create("o");
    o->AddComponent<StartSpawner>();
    h.Step();
    // fromStart was created during step 3, so it starts in the same step, before updates.
    EXPECT_EQ(journal, (std::vector<std::string>{"fromStart:create", "fromStart:enable", "fromStart:start",
                                                 "fromStart:update"}));
    journal.clear();
    Ref<SceneObject> ref = o;
    Destroy(o);
    h.Step();
    EXPECT_FALSE(ref);
    // The child made by OnDestroy of a dying object still gets its full set of hooks.
    EXPECT_EQ(journal, (std::vector<std::string>{"fromStart:update", "late:create", "late:enable",
                                                 "late:disable", "late:destroy"}));
}

TEST(Lifecycle, DestroyingOneComponentLeavesItsObjectRunning) {
    Harness h;
    journal.clear();
    auto* o = SceneObject::Create("o");
    Ref<Recorder> first = o->AddComponent<Recorder>();
    auto* second = o->AddComponent<Other>();
    h.Step();
    journal.clear();
    Destroy(second);
    EXPECT_EQ(o->GetComponent<Other>(), second);  // still answers this frame
    h.Step();
    EXPECT_TRUE(first);
    EXPECT_EQ(o->GetComponent<Other>(), nullptr);
    EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
    // The marked one stops updating at once and is swept at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"o:update", "o:disable", "o:destroy"}));
    journal.clear();
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"o:update"}));
}

TEST(Lifecycle, LookupsByTypeAndNameSpanScenesAndSkipInactiveAndDestroyed) {
    Harness h;
    auto* keeper = SceneObject::Create("keeper");
    auto* kept = keeper->AddComponent<Recorder>();
    DontDestroyOnLoad(keeper);
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent->transform());
    auto* inChild = child->AddComponent<Recorder>();
    auto* off = SceneObject::Create("off");
    off->AddComponent<Recorder>();
    off->SetActive(false);

    EXPECT_EQ(keeper->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(SceneObject::Find("keeper"), keeper);
    EXPECT_EQ(SceneObject::Find("off"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(), inChild);
    EXPECT_EQ(child->GetComponentInParent<Recorder>(), inChild);
    EXPECT_EQ(parent->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(parent->transform()->Find("child"), child->transform());
    EXPECT_EQ(child->GetComponentInParent<StartSpawner>(), nullptr);

    Destroy(keeper);
    EXPECT_EQ(SceneObject::Find("keeper"), nullptr);  // marked objects are no longer found
    h.Step();
    EXPECT_EQ(FindObjectOfType<Recorder>(), inChild);
    (void)kept;
}

namespace {
// An interface beside Component, found through the type index by a cross-cast.
class Tagged {
public:
    virtual ~Tagged() = default;
};
class TaggedRecorder : public Recorder, public Tagged {};
// No per-frame hook of its own.
class Idle : public Component {};

// Each frame: records its update and applies the toggles its fields ask for.
class Toggler : public Component {
public:
    Component* disable = nullptr;
    Component* enable = nullptr;

protected:
    void OnUpdate() override {
        journal.push_back(name() + ":update");
        if (disable) disable->SetEnabled(false);
        if (enable) enable->SetEnabled(true);
        disable = enable = nullptr;
    }
};
}  // namespace

// The index answers in creation order from its first look-up on, whether the objects came
// before or after it, and drops what is destroyed.
TEST(Lifecycle, TypeLookupsFollowCreationActivationAndDestruction) {
    Harness h;
    auto* a = SceneObject::Create("a")->AddComponent<TaggedRecorder>();
    auto* b = SceneObject::Create("b")->AddComponent<Other>();
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a, b}));
    EXPECT_EQ(FindObjectsOfType<Tagged>(), (std::vector<Tagged*>{a}));
    auto* c = SceneObject::Create("c")->AddComponent<TaggedRecorder>();
    EXPECT_EQ(FindObjectsOfType<Tagged>(), (std::vector<Tagged*>{a, c}));
    EXPECT_EQ(FindObjectsOfType<Other>(), (std::vector<Other*>{b}));

    a->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{b, c}));
    EXPECT_EQ(FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{a, b, c}));
    Destroy(c->gameObject());
    h.Step();
    EXPECT_EQ(FindObjectsOfType<Tagged>(true), (std::vector<Tagged*>{a}));
    EXPECT_EQ(FindObjectOfType<TaggedRecorder>(), nullptr);  // a is inactive
    EXPECT_EQ(FindObjectOfType<TaggedRecorder>(true), a);
}

// Many destroyed in one frame leave the index together; what is created next (perhaps where
// they were) is listed once, after the survivors, which keep their order.
TEST(Lifecycle, TypeLookupsKeepOrderWhenManyAreDestroyedAtOnce) {
    Harness h;
    std::vector<Idle*> all;
    for (int i = 0; i < 300; ++i) all.push_back(SceneObject::Create("crowd")->AddComponent<Idle>());
    ASSERT_EQ(FindObjectsOfType<Idle>(true).size(), 300u);
    std::vector<Idle*> expected;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0) {
            expected.push_back(all[i]);
        } else {
            Destroy(all[i]->gameObject());
        }
    }
    h.Step();  // no look-up before the next are made
    for (int i = 0; i < 250; ++i) expected.push_back(SceneObject::Create("next")->AddComponent<Idle>());
    EXPECT_EQ(FindObjectsOfType<Idle>(true), expected);
}

// A component enabled by an earlier one's update runs that same frame when it comes later in
// creation order, and not when it comes earlier; one disabled on the way is skipped.
TEST(Lifecycle, UpdatesEnabledOrDisabledDuringTheUpdatePassKeepCreationOrder) {
    Harness h;
    auto* early = SceneObject::Create("early")->AddComponent<Toggler>();
    auto* driver = SceneObject::Create("driver")->AddComponent<Toggler>();
    auto* middle = SceneObject::Create("middle")->AddComponent<Toggler>();
    auto* late = SceneObject::Create("late")->AddComponent<Toggler>();
    SceneObject::Create("plain")->AddComponent<Idle>();
    h.Step();
    early->SetEnabled(false);
    late->SetEnabled(false);
    EXPECT_EQ(World::UpdateListSize(), 2u);  // the plain one never asked again

    journal.clear();
    driver->enable = early;
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"driver:update", "middle:update"}));

    journal.clear();
    driver->disable = middle;
    driver->enable = late;
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"early:update", "driver:update", "late:update"}));

    // Taken out and put back within the pass: it runs in its place.
    journal.clear();
    driver->disable = late;
    driver->enable = late;
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"early:update", "driver:update", "late:update"}));
    EXPECT_EQ(World::UpdateListSize(), 3u);
}
