/*
 * These tests cover a component type of which one instance is kept for the whole run. Asking for
 * the instance returns a live one if it exists and otherwise makes an object for it; a copy that
 * runs its creation step later removes its own object. The delicate part is timing: inside a scene
 * build, components exist before their creation steps run, so an instance may be handed out first
 * and must still be the one that stays.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "game/persistence/generic_singleton_class.h"
#include "tests/support/harness.h"

using namespace engine;
using game::GenericSingletonClass;
using testing_support::Harness;

namespace game_test_services {
class Checker : public GenericSingletonClass<Checker> {
public:
    bool created = false;
    bool keeper = false;  // what IsInstance() said during the creation step

protected:
    void OnCreate() override {
        // The base step has to come first, because `keeper` records whether this component counts
        // as the instance once that step is done.
        GenericSingletonClass<Checker>::OnCreate();
        created = true;
        keeper = IsInstance();
    }
};
}  // namespace game_test_services
using game_test_services::Checker;

namespace {
size_t LiveCheckers() {
    size_t n = 0;
    // Destruction takes effect at a later step, so components already marked for it are left out
    // of the count.
    for (Checker* c : FindObjectsOfType<Checker>(true)) n += !c->IsPendingDestroy();
    return n;
}
}  // namespace

TEST(GenericSingleton, InstanceIsCreatedOnDemandOnceAndSurvivesSceneChanges) {
    Harness h;
    Checker* c = Checker::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name(), "Checker");
    EXPECT_TRUE(c->created);
    EXPECT_EQ(c->gameObject()->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(Checker::Instance(), c);
    h.Step();
    EXPECT_EQ(LiveCheckers(), 1u);
}

TEST(GenericSingleton, LaterCopyRemovesItsOwnObject) {
    Harness h;
    // Ref turns false once its object is destroyed, so it can be checked after the step; the raw
    // `copy` is used before the step alone.
    Ref<Checker> first = SceneObject::Create("first")->AddComponent<Checker>();
    Ref<SceneObject> second = SceneObject::Create("second");
    Checker* copy = second->AddComponent<Checker>();
    EXPECT_TRUE(first->keeper);
    EXPECT_FALSE(copy->keeper);
    EXPECT_EQ(Checker::Instance(), first.Get());
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    EXPECT_EQ(LiveCheckers(), 1u);
}

TEST(GenericSingleton, ComponentFoundBeforeItsCreationStepStaysTheInstance) {
    Harness h;
    Ref<Checker> built;
    Ref<Checker> spare;
    {
        BuildScope scope;  // a scene build: creation steps wait until it closes
        built = SceneObject::Create("built")->AddComponent<Checker>();
        spare = SceneObject::Create("spare")->AddComponent<Checker>();
        EXPECT_FALSE(built->created);
        // The request picks the first component built, although its creation step is still
        // pending, and does not make a third.
        EXPECT_EQ(Checker::Instance(), built.Get());
    }
    EXPECT_TRUE(built->keeper);
    EXPECT_FALSE(spare->keeper);
    EXPECT_EQ(built->gameObject()->scene(), SceneManager::PersistentScene());
    h.Step();
    EXPECT_TRUE(built);
    EXPECT_FALSE(spare);
    EXPECT_EQ(LiveCheckers(), 1u);
}

TEST(GenericSingleton, InstanceMadeInsideABuildIsKeptWhenTheBuildCloses) {
    Harness h;
    Ref<Checker> made;
    {
        BuildScope scope;
        // No component exists yet, so the request makes one, and the open scope delays its
        // creation step like that of a scene object.
        made = Checker::Instance();
        EXPECT_FALSE(made->created);
    }
    EXPECT_TRUE(made->keeper);
    h.Step();
    EXPECT_TRUE(made);
    EXPECT_EQ(Checker::Instance(), made.Get());
}

TEST(GenericSingleton, DestroyedInstanceCountsAsNone) {
    Harness h;
    Ref<Checker> old = Checker::Instance();
    // This just marks the object; it is removed in the Step below, so for a moment the old and the
    // new instance exist side by side.
    Destroy(old->gameObject());
    // Marked for destruction already counts as gone: a new one is made at once.
    Checker* next = Checker::Instance();
    EXPECT_NE(next, old.Get());
    h.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(Checker::Instance(), next);
    EXPECT_EQ(LiveCheckers(), 1u);
}
