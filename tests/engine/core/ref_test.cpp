// Handles: a handle to a destroyed object reads empty even after a new object has taken its
// slot, and dereferencing an empty handle stops the program instead of touching freed memory.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
class Probe : public Component {
public:
    int value = 7;
};
}  // namespace

TEST(Ref, AStaleHandleStaysEmptyWhenItsSlotIsReused) {
    Harness h;
    auto* old = SceneObject::Create("old")->AddComponent<Probe>();
    const Ref<Probe> stale = old;
    const uint32_t slot = old->InstanceSlot();
    Destroy(old->gameObject());
    EXPECT_EQ(stale.Get(), old) << "still answers until the sweep";
    h.Step();
    ASSERT_FALSE(stale);

    // Freed slots are handed out again: make objects until one sits in the old slot.
    std::vector<Ref<Probe>> fresh;
    Probe* reused = nullptr;
    for (int i = 0; i < 16 && !reused; ++i) {
        auto* p = SceneObject::Create("new")->AddComponent<Probe>();
        fresh.emplace_back(p);
        if (p->InstanceSlot() == slot) reused = p;
    }
    ASSERT_NE(reused, nullptr) << "no new object took the freed slot";
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_FALSE(stale == Ref<Probe>(reused));
    for (const Ref<Probe>& r : fresh) EXPECT_EQ(r->value, 7);
}

TEST(RefDeathTest, DereferencingAnEmptyHandleFailsLoudly) {
    const Ref<Probe> empty;
    EXPECT_DEATH((void)*empty, "empty handle");
}
