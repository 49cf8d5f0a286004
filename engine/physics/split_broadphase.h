#pragma once
// Internal: the broadphase behind PhysicsWorld. Most bodies sit in a sweep and prune. A body on
// a layer that ignores itself (a field of rocks that pass through each other) stays out of it:
// there every two of them crossing on an axis cost a pair test per step that the filter then
// throws away, so a field of N such bodies costs N^2. They sit in one bounding-volume tree per
// layer instead, and each step pairs those trees with a tree mirroring the other bodies (kept
// only while such bodies exist), so their cost follows what they can meet, not each other.
// All pairs share one pair cache, and its filter still judges every pair.
#include <btBulletCollisionCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SplitBroadphase : public btBroadphaseInterface {
public:
    // A proxy's layer is its filter group shifted right by layerShift.
    SplitBroadphase(btScalar extent, unsigned maxSwept, int layerShift);
    ~SplitBroadphase() override;
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    // Bodies kept out of the sweep (tests and diagnostics).
    size_t treeProxyCount() const { return treeCount_; }

private:
    struct TreeProxy;
    struct Pair {
        uint64_t key;
        btBroadphaseProxy* a;  // the lower id
        btBroadphaseProxy* b;
    };
    struct PairCollector;

    static constexpr int kLayers = 32;

    bool InTree(const btBroadphaseProxy* p) const;
    void StartMirror();
    void DropMirror();
    void AddToMirror(btBroadphaseProxy* p);
    void Forget(const btBroadphaseProxy* p);

    btHashedOverlappingPairCache pairs_;
    bt32BitAxisSweep3 sweep_;
    int layerShift_;
    btDbvt trees_[kLayers];
    btDbvt mirror_;  // the swept proxies, from the first tree proxy until a step finds none
    bool mirrored_ = false;
    std::vector<btBroadphaseProxy*> swept_;                // by id
    std::vector<btDbvtNode*> mirrorLeaves_;                // by id
    std::vector<std::unique_ptr<TreeProxy>> treeProxies_;  // by id - kTreeIds
    std::vector<int> freeSlots_;
    size_t treeCount_ = 0;
    std::vector<Pair> pairsNow_;  // the tree pairs in the cache, sorted by key
    std::vector<Pair> found_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace engine
