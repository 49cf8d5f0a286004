/*
 * Checks SplitBroadphase against a brute-force model while boxes are created, moved and destroyed
 * at random. Each Body holds the layer and box that the test believes in, and its address serves
 * as the proxy's client object, so pairs from the cache and from the model can be compared
 * directly. Pairs are read only after calculateOverlappingPairs has run. The layer rules sit in
 * static Physics settings, which both the filter and the model consult.
 */
#include "engine/physics/split_broadphase.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "engine/physics/physics.h"

using namespace engine;

namespace {

// The layer is stored in the filter group above this many bits, so layer 8 becomes 8 << 8 = 2048.
// The broadphase gets the same shift and has to agree with the filter.
constexpr int kShift = 8;

// Layer 0 meets everything; 8 and 9 each ignore themselves, 8 and 9 meet; 10 ignores itself and 0.
struct LayerFilter : btOverlapFilterCallback {
    // Only the layers decide; the filter masks are not looked at.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return !Physics::GetIgnoreLayerCollision(a->m_collisionFilterGroup >> kShift,
                                                 b->m_collisionFilterGroup >> kShift);
    }
};

// A null proxy means that the body is out of the world at the moment. Proxies point back at their
// Body, so the vector must not reallocate while any proxy exists.
struct Body {
    int layer = 0;
    btVector3 mn, mx;
    btBroadphaseProxy* proxy = nullptr;
};

using PairSet = std::set<std::pair<const void*, const void*>>;

// Puts the two addresses in a fixed order, so that a pair compares equal whichever proxy the cache
// lists first.
std::pair<const void*, const void*> Ordered(const void* a, const void* b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

PairSet CachePairs(SplitBroadphase& bp) {
    PairSet out;
    btOverlappingPairCache* cache = bp.getOverlappingPairCache();
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& p = cache->getOverlappingPairArrayPtr()[i];
        out.insert(Ordered(p.m_pProxy0->m_clientObject, p.m_pProxy1->m_clientObject));
    }
    return out;
}

// Tests every pair of present bodies directly, with Bullet's own box test, so the expected set
// depends on no broadphase structure.
PairSet ModelPairs(const std::vector<Body>& bodies) {
    PairSet out;
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const Body &a = bodies[i], &b = bodies[j];
            if (!a.proxy || !b.proxy || Physics::GetIgnoreLayerCollision(a.layer, b.layer)) continue;
            if (TestAabbAgainstAabb2(a.mn, a.mx, b.mn, b.mx)) out.insert(Ordered(&a, &b));
        }
    return out;
}

}  // namespace

// Bodies drift, jump and come and go on a coarse grid (no pair within a rounding step of
// touching); after every step the cache holds exactly the overlapping pairs the layers allow.
TEST(SplitBroadphase, CacheHoldsExactlyTheAllowedOverlapsAsBodiesMoveJumpAndComeAndGo) {
    Physics::IgnoreLayerCollision(8, 8);
    Physics::IgnoreLayerCollision(9, 9);
    Physics::IgnoreLayerCollision(10, 10);
    Physics::IgnoreLayerCollision(10, 0);
    {
        SplitBroadphase bp(1000, 256, kShift);
        LayerFilter filter;
        bp.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // A fixed seed makes every run repeat the same sequence, so the step number in a failure
        // message is enough to find it again.
        std::mt19937 rng(7);
        // Multiples of 0.25 are exact in binary floating point, so repeated moves add up without
        // rounding drift.
        auto grid = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng) * 0.25f; };
        const int layers[] = {0, 0, 8, 8, 8, 9, 9, 10};
        std::vector<Body> bodies(80);
        auto make = [&](Body& b) {
            b.layer = layers[std::uniform_int_distribution<int>(0, 7)(rng)];
            b.mn = btVector3(grid(0, 40), grid(0, 40), grid(0, 8));
            b.mx = b.mn + btVector3(grid(1, 8), grid(1, 8), grid(1, 8));
            b.proxy = bp.createProxy(b.mn, b.mx, 0, &b, b.layer << kShift, -1, nullptr);
        };
        for (Body& b : bodies) make(b);
        // Bodies off layer 0 are the ones that should be held in the tree: layers 8, 9 and 10 each
        // ignore themselves.
        size_t apart = 0;
        for (const Body& b : bodies) apart += b.layer != 0;
        EXPECT_EQ(bp.treeProxyCount(), apart);

        for (int step = 0; step < 200; ++step) {
            for (Body& b : bodies) {
                // An absent body returns on 0 to 19. A present one is removed on 0 to 2, jumps on
                // 3 to 7 and otherwise drifts by at most 0.25 on each axis.
                const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
                if (!b.proxy) {
                    if (roll < 20) make(b);
                    continue;
                }
                if (roll < 3) {
                    bp.destroyProxy(b.proxy, nullptr);
                    b.proxy = nullptr;
                    continue;
                }
                // Mostly a step of a quarter, sometimes a jump across the field.
                const btVector3 move = roll < 8 ? btVector3(grid(-40, 40), grid(-40, 40), 0)
                                                : btVector3(grid(-1, 1), grid(-1, 1), grid(-1, 1));
                b.mn += move;
                b.mx += move;
                bp.setAabb(b.proxy, b.mn, b.mx, nullptr);
            }
            bp.calculateOverlappingPairs(nullptr);
            ASSERT_EQ(CachePairs(bp), ModelPairs(bodies)) << "step " << step;
            if (step % 50 == 0) {
                const btVector3 lo(5, 5, 0), hi(15, 15, 4);
                std::set<const void*> want, got;
                // The box query takes no account of layers, so the expected set includes bodies
                // from both the tree and the rest.
                for (const Body& b : bodies)
                    if (b.proxy && TestAabbAgainstAabb2(lo, hi, b.mn, b.mx)) want.insert(&b);
                struct Collect : btBroadphaseAabbCallback {
                    std::set<const void*>* out;
                    bool process(const btBroadphaseProxy* p) override {
                        out->insert(p->m_clientObject);
                        // Returning true asks for the search to go on, so that every hit is
                        // collected.
                        return true;
                    }
                } collect;
                collect.out = &got;
                bp.aabbTest(lo, hi, collect);
                EXPECT_EQ(got, want) << "step " << step;
            }
        }
        for (Body& b : bodies)
            if (b.proxy) bp.destroyProxy(b.proxy, nullptr);
        // Destroying a proxy must take its pairs out of the cache at once, without another
        // calculation.
        EXPECT_EQ(bp.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
        EXPECT_EQ(bp.treeProxyCount(), 0u);

        // With no tree proxy left a step drops the mirror; the next tree proxy builds it again.
        bp.calculateOverlappingPairs(nullptr);
        bodies.resize(2);
        bodies[0] = {0, btVector3(0, 0, 0), btVector3(1, 1, 1)};
        // The boxes share the space from 0.5 to 1 on each axis, and layers 0 and 8 may meet, so
        // exactly one pair is expected.
        bodies[1] = {8, btVector3(0.5f, 0.5f, 0.5f), btVector3(2, 2, 2)};
        for (Body& b : bodies) b.proxy = bp.createProxy(b.mn, b.mx, 0, &b, b.layer << kShift, -1, nullptr);
        bp.calculateOverlappingPairs(nullptr);
        EXPECT_EQ(CachePairs(bp), ModelPairs(bodies));
        EXPECT_EQ(CachePairs(bp).size(), 1u);
    }
    // The settings outlive this test, so they are put back for whichever test runs next in the
    // process.
    Physics::ResetSettings();
}
