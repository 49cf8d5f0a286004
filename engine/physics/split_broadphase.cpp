/*
 * Splits proxies between a sweep and prune and one bounding-volume tree per layer, and feeds the
 * pairs of both into one cache. createProxy picks the side, and the range of the id tells every
 * later call which side a proxy is on. The sweep handles its own pairs; calculateOverlappingPairs
 * collects those that involve a tree proxy, compares them with the previous step's sorted list and
 * passes on only the differences. For this the swept proxies are also held in a mirror tree, which
 * createProxy, setAabb and destroyProxy must keep in step with the sweep.
 */
#include "engine/physics/split_broadphase.h"

#include <algorithm>

#include "engine/core/layer_check.h"
#include "engine/physics/physics.h"

RM_ENGINE_LAYER_CHECK();

namespace engine {

namespace {

// Tree proxies take ids above any the sweep hands out, so the pair cache tells them apart.
constexpr int kTreeIds = 1 << 24;
// A tree leaf is grown by this, and by this many steps of its last move ahead, so that a body
// moving steadily is put back in its tree every few steps, not every step.
constexpr btScalar kLeafMargin = 0.05f;
constexpr btScalar kLookAhead = 8;

// The first id fills the upper 32 bits, so keys sort by a, then by b. Callers pass the lower id
// first, which gives a pair one key whichever way round it was found.
uint64_t KeyOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return uint64_t(uint32_t(a->m_uniqueId)) << 32 | uint32_t(b->m_uniqueId);
}

btDbvtVolume Grown(const btVector3& mn, const btVector3& mx) {
    btDbvtVolume v = btDbvtVolume::FromMM(mn, mx);
    v.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    return v;
}

// Moves p's leaf to its new bounds when they leave the grown ones; p still holds the old bounds.
void Place(btDbvt& tree, btDbvtNode* leaf, const btBroadphaseProxy* p, const btVector3& mn,
           const btVector3& mx) {
    // The tight box is tested against the grown leaf, so small moves cost no tree update. On
    // leaving it, the box is stretched along the last move: 0.1 along x adds 0.8 on that side,
    // besides the margin.
    btDbvtVolume v = btDbvtVolume::FromMM(mn, mx);
    if (leaf->volume.Contain(v)) return;
    if (Intersect(leaf->volume, v)) {
        tree.update(leaf, v, (mn - p->m_aabbMin) * kLookAhead, kLeafMargin);
    } else {
        v = Grown(mn, mx);  // a jump: its last move says nothing of the next one
        tree.update(leaf, v);
    }
}

btBroadphaseProxy* ProxyOf(const btDbvtNode* n) { return static_cast<btBroadphaseProxy*>(n->data); }

bool Overlap(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    return TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax);
}

// Leaves are grown, so the callback may be given a proxy whose true bounds the ray misses.
struct RayTester : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit RayTester(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(ProxyOf(leaf)); }
};

struct AabbTester : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    btVector3 mn, mx;
    AabbTester(btBroadphaseAabbCallback& c, const btVector3& lo, const btVector3& hi)
        : callback(c), mn(lo), mx(hi) {}
    void Process(const btDbvtNode* leaf) override {
        const btBroadphaseProxy* p = ProxyOf(leaf);
        // The leaf that matched is larger than the body, so the true bounds are tested again here.
        if (TestAabbAgainstAabb2(mn, mx, p->m_aabbMin, p->m_aabbMax)) callback.process(p);
    }
};

}  // namespace

// The object outlives its proxy: a freed slot keeps it for reuse, with leaf null meanwhile. The
// layer is stored to find the right tree again.
struct SplitBroadphase::TreeProxy : btBroadphaseProxy {
    btDbvtNode* leaf = nullptr;
    int layer = 0;
};

// Leaves of two trees whose grown bounds meet: a pair when the true bounds meet and the filter lets it.
struct SplitBroadphase::PairCollector : btDbvt::ICollide {
    SplitBroadphase& owner;
    explicit PairCollector(SplitBroadphase& o) : owner(o) {}
    void Process(const btDbvtNode* x, const btDbvtNode* y) override {
        btBroadphaseProxy* a = ProxyOf(x);
        btBroadphaseProxy* b = ProxyOf(y);
        // Filtering here keeps refused pairs out of found_, and so out of the record of what the
        // cache holds.
        if (!Overlap(a, b) || !owner.pairs_.needsBroadphaseCollision(a, b)) return;
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        owner.found_.push_back({KeyOf(a, b), a, b});
    }
};

// The sweep is given the address of pairs_, so pairs_ must stay declared before sweep_: it is then
// built first and destroyed last.
SplitBroadphase::SplitBroadphase(btScalar extent, unsigned maxSwept, int layerShift)
    : sweep_(btVector3(-extent, -extent, -extent), btVector3(extent, extent, extent), maxSwept, &pairs_,
             /*disableRaycastAccelerator=*/true),
      layerShift_(layerShift) {}

// Defined here because the unique_ptr members need the complete TreeProxy to delete it.
SplitBroadphase::~SplitBroadphase() = default;

bool SplitBroadphase::InTree(const btBroadphaseProxy* p) const { return p->m_uniqueId >= kTreeIds; }

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
    // The side is chosen once and kept until the proxy is destroyed; later changes to the layer
    // rules do not move it. With a layerShift of 8, for instance, group 768 is layer 3.
    const int layer = group >> layerShift_;
    if (!Physics::GetIgnoreLayerCollision(layer, layer)) {
        btBroadphaseProxy* p =
            sweep_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        // The sweep keeps a reused handle's old bounds until its first move.
        p->m_aabbMin = aabbMin;
        p->m_aabbMax = aabbMax;
        const size_t id = static_cast<size_t>(p->m_uniqueId);
        // Both arrays grow together, so an id valid in one is valid in the other.
        if (swept_.size() <= id) {
            swept_.resize(id + 1, nullptr);
            mirrorLeaves_.resize(id + 1, nullptr);
        }
        swept_[id] = p;
        // With tree proxies about, a new swept proxy must join the mirror, or they would never be
        // paired with it.
        if (mirrored_) AddToMirror(p);
        return p;
    }
    int slot;
    // Freed slots are reused before the array grows. The proxies sit behind unique_ptr, so the
    // pointers handed out stay valid when it does grow.
    if (freeSlots_.empty()) {
        slot = static_cast<int>(treeProxies_.size());
        treeProxies_.push_back(std::make_unique<TreeProxy>());
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    TreeProxy* p = treeProxies_[slot].get();
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = group;
    p->m_collisionFilterMask = mask;
    // Slot 3 becomes id kTreeIds + 3; destroyProxy subtracts the offset to get the slot back.
    p->m_uniqueId = kTreeIds + slot;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->layer = layer;
    p->leaf = trees_[layer].insert(Grown(aabbMin, aabbMax), p);
    ++treeCount_;
    if (!mirrored_) StartMirror();
    return p;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // pairsNow_ holds raw pointers, and both proxy and id can be reused. A pair left there could
    // later be taken for one of the new owner's.
    Forget(proxy);
    if (!InTree(proxy)) {
        const size_t id = static_cast<size_t>(proxy->m_uniqueId);
        // The mirror leaf goes before the sweep releases the handle it points to.
        if (mirrorLeaves_[id]) mirror_.remove(mirrorLeaves_[id]);
        mirrorLeaves_[id] = nullptr;
        swept_[id] = nullptr;
        sweep_.destroyProxy(proxy, dispatcher);  // drops its pairs with tree proxies too
        return;
    }
    auto* p = static_cast<TreeProxy*>(proxy);
    // The sweep knows nothing of this proxy, so its pairs have to be taken out of the cache here.
    pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
    trees_[p->layer].remove(p->leaf);
    p->leaf = nullptr;
    freeSlots_.push_back(p->m_uniqueId - kTreeIds);
    --treeCount_;  // the mirror waits for the next step: a rebuilt body comes back at once
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    if (InTree(proxy)) {
        auto* p = static_cast<TreeProxy*>(proxy);
        // Place works out the last move from the bounds still in the proxy, so they are
        // overwritten only afterwards.
        Place(trees_[p->layer], p->leaf, p, aabbMin, aabbMax);
        p->m_aabbMin = aabbMin;
        p->m_aabbMax = aabbMax;
        return;
    }
    // The entry is null while there is no mirror. This too comes before the sweep stores the new
    // bounds.
    if (btDbvtNode* leaf = mirrorLeaves_[static_cast<size_t>(proxy->m_uniqueId)])
        Place(mirror_, leaf, proxy, aabbMin, aabbMax);
    sweep_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    if (!InTree(proxy)) return sweep_.getAabb(proxy, aabbMin, aabbMax);
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SplitBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    sweep_.rayTest(from, to, callback, aabbMin, aabbMax);
    if (treeCount_ == 0) return;
    RayTester tester(callback);
    for (btDbvt& tree : trees_) {
        if (!tree.m_root) continue;
        // rayStack_ is shared by all calls and keeps its memory between them, so rays must be cast
        // one at a time.
        tree.rayTestInternal(tree.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                             callback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
    }
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    sweep_.aabbTest(aabbMin, aabbMax, callback);
    if (treeCount_ == 0) return;
    AabbTester tester(callback, aabbMin, aabbMax);
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvt& tree : trees_)
        if (tree.m_root) tree.collideTV(tree.m_root, box, tester);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    sweep_.calculateOverlappingPairs(dispatcher);
    // Each pair in pairsNow_ involves a tree proxy, and destroyProxy forgets a proxy's pairs, so
    // the list is already empty here and needs no clearing.
    if (treeCount_ == 0) {
        if (mirrored_) DropMirror();
        return;
    }
    found_.clear();
    PairCollector collector(*this);
    for (int l = 0; l < kLayers; ++l) {
        const btDbvtNode* root = trees_[l].m_root;
        if (!root) continue;
        if (mirror_.m_root) mirror_.collideTTpersistentStack(root, mirror_.m_root, collector);
        // Starting above l visits two layers once and never pairs a layer with itself. mirror_
        // only lends its traversal stack to this call.
        for (int m = l + 1; m < kLayers; ++m)
            if (trees_[m].m_root && !Physics::GetIgnoreLayerCollision(l, m))
                mirror_.collideTTpersistentStack(root, trees_[m].m_root, collector);
    }
    // New pairs enter the cache in id order whatever the trees' shapes; gone ones leave it.
    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    // The merge below needs both lists in key order; pairsNow_ has it because it is the sorted
    // list of the last step.
    std::sort(found_.begin(), found_.end(), byKey);
    size_t i = 0, j = 0;
    // With old keys 2 and 5 and new keys 5 and 9, 2 is removed, 5 is left alone and 9 is added.
    // Leaving a lasting pair untouched preserves the collision data Bullet keeps with it.
    while (i < pairsNow_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairsNow_.size() && pairsNow_[i].key < found_[j].key)) {
            pairs_.removeOverlappingPair(pairsNow_[i].a, pairsNow_[i].b, dispatcher);
            ++i;
        } else if (i == pairsNow_.size() || found_[j].key < pairsNow_[i].key) {
            pairs_.addOverlappingPair(found_[j].a, found_[j].b);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // The new list becomes the record for the next step, and the old one's memory is reused for
    // collecting.
    pairsNow_.swap(found_);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    sweep_.getBroadphaseAabb(aabbMin, aabbMax);
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) { sweep_.resetPool(dispatcher); }

void SplitBroadphase::StartMirror() {
    mirrored_ = true;
    // Null entries are ids whose proxy has been destroyed.
    for (btBroadphaseProxy* p : swept_)
        if (p) AddToMirror(p);
}

void SplitBroadphase::DropMirror() {
    mirrored_ = false;
    mirror_.clear();
    // Clearing the tree frees its nodes, so the pointers must go too: setAabb and destroyProxy
    // take a non-null one as a live leaf.
    std::fill(mirrorLeaves_.begin(), mirrorLeaves_.end(), nullptr);
}

void SplitBroadphase::AddToMirror(btBroadphaseProxy* p) {
    mirrorLeaves_[static_cast<size_t>(p->m_uniqueId)] = mirror_.insert(Grown(p->m_aabbMin, p->m_aabbMax), p);
}

void SplitBroadphase::Forget(const btBroadphaseProxy* p) {
    if (pairsNow_.empty()) return;
    // erase_if keeps the order of the rest, which the merge relies on.
    std::erase_if(pairsNow_, [p](const Pair& x) { return x.a == p || x.b == p; });
}

}  // namespace engine
