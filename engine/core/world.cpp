#include "engine/core/world.h"

#include <algorithm>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {
std::vector<Component*> all;
bool holes = false;
int buildDepth = 0;
std::vector<Ref<Component>> createQueue;
std::vector<Ref<Component>> startQueue;
std::vector<Ref<Object>> destroyQueue;
struct Delayed {
    Ref<Object> target;
    double due;
};
// Room made before the first frame, so a burst of destruction in play grows none of these.
template <class T> std::vector<T> Roomy(size_t n) {
    std::vector<T> v;
    v.reserve(n);
    return v;
}
std::vector<Delayed> delayed = Roomy<Delayed>(64);
uint64_t nextSerial = 0;

struct TypeIndex {
    bool (*matches)(const Component*);
    std::vector<Component*> items;
};
std::vector<TypeIndex> typeIndexes;
constexpr size_t kMaskedTypes = 64;

// Components unregistered since the type lists were last compacted, and which lists held them
// (bit `id` for the masked ones; the rest are always looked through). Destroying many at once
// takes them out of each list in one pass, in order, instead of one erase each. The lists are
// compacted before anyone reads them and before a component is registered, since recycled
// memory may give the next component a dead one's address.
std::vector<Component*> unlisted = Roomy<Component*>(256);
uint64_t unlistedLists = 0;

void CompactTypeLists() {
    if (unlisted.empty()) return;
    std::sort(unlisted.begin(), unlisted.end());
    for (size_t id = 0; id < typeIndexes.size(); ++id) {
        if (id < kMaskedTypes && !(unlistedLists >> id & 1)) continue;
        std::erase_if(typeIndexes[id].items,
                      [](Component* c) { return std::binary_search(unlisted.begin(), unlisted.end(), c); });
    }
    unlisted.clear();
    unlistedLists = 0;
}

// Per-hook lists: the runnable components that have the hook, sorted by creation. A hook run
// walks one by index; `edits` tells it to find its place again after an insertion moved the
// rest. A component that leaves a list leaves a hole (its serial still holds the order), swept
// out after the list's run or once half the list is holes: thousands leaving at once (the
// first frame's hooks that are not overridden, a scene unloaded) would otherwise move the rest
// of the list once for each.
enum HookKind : uint8_t { kUpdate, kLateUpdate, kFixedUpdate, kGui, kHookKinds };
struct HookEntry {
    uint64_t serial;
    Component* c;  // null: a hole
};
struct HookList {
    std::vector<HookEntry> items;
    size_t holes = 0;
    int running = 0;
    uint64_t edits = 0;

    void Sweep() {
        if (holes == 0 || running > 0) return;
        std::erase_if(items, [](const HookEntry& e) { return !e.c; });
        holes = 0;
        ++edits;
    }
};
HookList hookLists[kHookKinds];

void CollectSubtree(SceneObject* obj, std::vector<SceneObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform()->children()) CollectSubtree(c->gameObject(), out);
}

// Scratch lists that nested calls share as a stack: each call uses what it pushed from `base`
// on and drops it when done, so a list made every frame keeps its storage.
template <class T> struct StackScope {
    std::vector<T>& v;
    const size_t base;
    explicit StackScope(std::vector<T>& stack) : v(stack), base(stack.size()) {}
    ~StackScope() { v.resize(base); }
    StackScope(const StackScope&) = delete;
    StackScope& operator=(const StackScope&) = delete;
};
std::vector<SceneObject*> subtrees = Roomy<SceneObject*>(256);
std::vector<std::unique_ptr<SceneObject>> dying;
std::vector<Object*> dueNow = Roomy<Object*>(64);

// A queue's items taken out to be worked through; the queue gets a kept empty buffer back, so a
// queue that fills every frame keeps its storage. Nested runs take buffers of their own.
template <class T> class Batch {
public:
    explicit Batch(std::vector<T>& queue) {
        if (levels.size() <= depth) levels.push_back(std::make_unique<std::vector<T>>());
        items_ = levels[depth++].get();
        items_->swap(queue);
    }
    ~Batch() {
        items_->clear();
        --depth;
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    std::vector<T>& items() { return *items_; }

private:
    static inline std::vector<std::unique_ptr<std::vector<T>>> levels;
    static inline size_t depth = 0;
    std::vector<T>* items_;
};
}  // namespace

void World::ForEachComponent(const std::function<void(Component*)>& fn) {
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && !c->hooksDone_) fn(c);
}

size_t World::ComponentCount() {
    size_t n = 0;
    for (Component* c : all) n += c && !c->hooksDone_;
    return n;
}

void World::BeginBuild() { ++buildDepth; }
bool World::Building() { return buildDepth > 0; }

void World::EndBuild() {
    if (buildDepth == 0 || --buildDepth > 0) return;
    // A creation step may open a build of its own (a template instantiated in OnCreate); that
    // inner build creates its own objects when it closes, before the rest of this batch.
    while (!createQueue.empty()) {
        Batch<Ref<Component>> batch(createQueue);
        for (auto& r : batch.items()) {
            Component* c = r.Get();
            if (c && !c->created_ && c->gameObject()->activeInHierarchy()) RunCreate(c);
        }
    }
}

size_t World::AddTypeIndex(bool (*matches)(const Component*)) {
    CompactTypeLists();
    if (typeIndexes.capacity() == 0) typeIndexes.reserve(kMaskedTypes);
    const size_t id = typeIndexes.size();
    TypeIndex& index = typeIndexes.emplace_back(TypeIndex{matches, {}});
    index.items.reserve(64);  // spawned kinds grow their lists in play otherwise
    for (Component* c : all) {
        if (!c || !matches(c)) continue;
        index.items.push_back(c);
        if (id < kMaskedTypes) c->typeLists_ |= uint64_t{1} << id;
    }
    return id;
}

const std::vector<Component*>& World::TypeList(size_t id) {
    CompactTypeLists();
    return typeIndexes[id].items;
}

void World::Register(Component* c) {
    CompactTypeLists();
    c->worldIndex_ = all.size();
    c->serial_ = ++nextSerial;
    all.push_back(c);
    for (size_t id = 0; id < typeIndexes.size(); ++id) {
        if (!typeIndexes[id].matches(c)) continue;
        typeIndexes[id].items.push_back(c);
        if (id < kMaskedTypes) c->typeLists_ |= uint64_t{1} << id;
    }
}

void World::Unregister(Component* c) {
    if (c->worldIndex_ < all.size() && all[c->worldIndex_] == c) {
        all[c->worldIndex_] = nullptr;
        holes = true;
    }
    if (c->typeLists_ != 0 || typeIndexes.size() > kMaskedTypes) {
        unlisted.push_back(c);
        unlistedLists |= c->typeLists_;
    }
    c->typeLists_ = 0;
    c->runnable_ = false;
    SyncHooks(c);
}

void World::SyncHooks(Component* c) {
    const bool wants[kHookKinds] = {c->wantsUpdate_, c->wantsLateUpdate_, c->wantsFixedUpdate_, c->wantsGui_};
    for (uint8_t h = 0; h < kHookKinds; ++h) {
        const bool on = c->runnable_ && wants[h];
        const uint8_t bit = uint8_t(1u << h);
        if (on == bool(c->hookLists_ & bit)) continue;
        HookList& list = hookLists[h];
        auto at = std::lower_bound(list.items.begin(), list.items.end(), c->serial_,
                                   [](const HookEntry& e, uint64_t s) { return e.serial < s; });
        const bool listed = at != list.items.end() && at->serial == c->serial_;
        c->hookLists_ ^= bit;
        if (on && listed) {  // its own hole
            at->c = c;
            --list.holes;
        } else if (on) {
            list.items.insert(at, {c->serial_, c});
            ++list.edits;
        } else if (listed) {
            at->c = nullptr;
            if (++list.holes * 2 > list.items.size()) list.Sweep();
        }
    }
}

size_t World::UpdateListSize() { return hookLists[kUpdate].items.size() - hookLists[kUpdate].holes; }

void World::QueueCreate(Component* c) { createQueue.emplace_back(c); }

void World::RunCreate(Component* c) {
    if (c->created_ || c->pendingDestroy_) return;
    c->created_ = true;
    c->OnCreate();
    if (c->enabled_ && c->owner_->activeInHierarchy() && !c->pendingDestroy_ && !c->hooksDone_)
        c->SendEnable();
    c->UpdateRunnable();
    RequestStart(c);
}

void World::RequestStart(Component* c) {
    if (c->started_ || c->inStartQueue_) return;
    c->inStartQueue_ = true;
    startQueue.emplace_back(c);
}

void World::RunStarts() {
    // Components created by OnStart are started in the same pass; inactive ones wait.
    size_t begin = 0;
    while (begin < startQueue.size()) {
        const size_t end = startQueue.size();
        for (size_t i = begin; i < end; ++i) {
            Component* c = startQueue[i].Get();
            if (!c || c->started_ || c->pendingDestroy_ || !c->created_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->inStartQueue_ = false;
            c->OnStart();
            c->UpdateRunnable();
        }
        begin = end;
    }
    std::erase_if(startQueue, [](const Ref<Component>& r) {
        Component* c = r.Get();
        return !c || c->started_ || c->pendingDestroy_;
    });
}

// Calls the hook on each listed component in creation order; one enabled, disabled or
// destroyed by an earlier call is taken or skipped as the list then stands.
template <class Call> void World::RunHookList(uint8_t kind, Call call) {
    HookList& list = hookLists[kind];
    struct Running {  // holes wait while the list is walked, however the walk ends
        HookList& list;
        explicit Running(HookList& l) : list(l) { ++list.running; }
        ~Running() {
            --list.running;
            list.Sweep();
        }
    } running(list);
    for (size_t i = 0; i < list.items.size();) {
        const HookEntry e = list.items[i];
        if (!e.c) {
            ++i;
            continue;
        }
        const uint64_t edits = list.edits;
        call(e.c);  // c may be gone when the call returns (a scene unloaded at once)
        if (list.edits == edits) {
            ++i;
            continue;
        }
        i = std::upper_bound(list.items.begin(), list.items.end(), e.serial,
                             [](uint64_t s, const HookEntry& x) { return s < x.serial; }) -
            list.items.begin();
    }
}

void World::RunFixedUpdates() {
    RunHookList(kFixedUpdate, [](Component* c) { c->OnFixedUpdate(); });
}
void World::RunUpdates() {
    RunHookList(kUpdate, [](Component* c) { c->OnUpdate(); });
}
void World::RunLateUpdates() {
    RunHookList(kLateUpdate, [](Component* c) { c->OnLateUpdate(); });
}
void World::RunGui() {
    RunHookList(kGui, [](Component* c) { c->OnGui(); });
}

void World::BroadcastAppPause(bool paused) {
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && c->created_ && c->isActiveAndEnabled() && !c->pendingDestroy_)
            c->OnAppPause(paused);
}

void World::BroadcastAppQuit() {
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && c->created_ && !c->hooksDone_) c->OnAppQuit();
}

void World::SendContact(SceneObject* obj, const Collision& c) {
    if (!obj) return;
    auto& comps = obj->components_;
    for (size_t i = 0; i < comps.size(); ++i)  // by index: a handler may add components
        if (Component* p = comps[i].get();
            p->created_ && !p->hooksDone_ && !p->pendingDestroy_ && p->isActiveAndEnabled())
            p->OnContact(c);
}

void World::SendTriggerEnter(SceneObject* obj, const Collision& c) {
    if (!obj) return;
    auto& comps = obj->components_;
    for (size_t i = 0; i < comps.size(); ++i)
        if (Component* p = comps[i].get();
            p->created_ && !p->hooksDone_ && !p->pendingDestroy_ && p->isActiveAndEnabled())
            p->OnTriggerEnter(c);
}

void World::MarkDestroy(Object* target, float delay) {
    if (!target) return;
    if (delay > 0) {
        delayed.push_back({Ref<Object>(target), Time::timeAsDouble() + delay});
        return;
    }
    if (target->pendingDestroy_) return;
    if (auto* obj = dynamic_cast<SceneObject*>(target)) {
        StackScope scope(subtrees);
        CollectSubtree(obj, subtrees);
        for (size_t i = scope.base; i < subtrees.size(); ++i) {
            SceneObject* o = subtrees[i];
            o->pendingDestroy_ = true;
            o->Touch();
            for (auto& c : o->components_) {
                c->pendingDestroy_ = true;
                c->UpdateRunnable();
            }
        }
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        c->pendingDestroy_ = true;
        c->owner_->Touch();
        c->UpdateRunnable();
    }
    // Both buffers the queue trades with its batch get room the first time each is the queue.
    constexpr size_t kRoom = 128;
    if (destroyQueue.capacity() < kRoom) destroyQueue.reserve(kRoom);
    destroyQueue.emplace_back(target);
}

void World::ProcessDelayedDestroys() {
    if (delayed.empty()) return;
    const double now = Time::timeAsDouble();
    StackScope scope(dueNow);
    std::erase_if(delayed, [&](const Delayed& d) {
        Object* o = d.target.Get();
        if (!o) return true;
        if (now + 1e-6 < d.due) return false;  // within a microsecond counts as due (as in routines)
        dueNow.push_back(o);
        return true;
    });
    for (size_t i = scope.base; i < dueNow.size(); ++i) MarkDestroy(dueNow[i], 0);
}

void World::DestroyComponentNow(Component* c) {
    if (c->hooksDone_) return;
    c->pendingDestroy_ = true;
    c->UpdateRunnable();
    c->SendDisable();
    c->hooksDone_ = true;
    Routines::StopAll(c);
    Invokes::CancelAll(c);
    if (c->created_) c->OnDestroy();
}

void World::DestroyObjectNow(SceneObject* obj) {
    // Hooks may add children or components to the dying tree: repeat until every component has
    // had its hooks (bounded, so a hook that always adds one cannot hang the sweep).
    StackScope scope(subtrees);
    for (int round = 0, fresh = 1; fresh && round < 8; ++round) {
        fresh = 0;
        subtrees.resize(scope.base);
        CollectSubtree(obj, subtrees);
        for (size_t k = scope.base; k < subtrees.size(); ++k) {
            SceneObject* o = subtrees[k];
            o->pendingDestroy_ = true;
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->hooksDone_) continue;
                DestroyComponentNow(c);
                fresh = 1;
            }
        }
    }
    subtrees.resize(scope.base);
    CollectSubtree(obj, subtrees);
    obj->transform()->DetachFromParent();
    const size_t owned = dying.size();
    for (size_t k = scope.base; k < subtrees.size(); ++k)
        if (SceneObject* o = subtrees[k]; o->scene_) dying.push_back(o->scene_->Take(o));
    while (dying.size() > owned) {  // children (later in pre-order) go first
        std::unique_ptr<SceneObject> o = std::move(dying.back());
        dying.pop_back();
    }
}

void World::Sweep() {
    while (!destroyQueue.empty()) {
        Batch<Ref<Object>> batch(destroyQueue);
        for (auto& r : batch.items()) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* obj = dynamic_cast<SceneObject*>(o)) {
                DestroyObjectNow(obj);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
                SceneObject* owner = c->owner_;
                auto& v = owner->components_;
                auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
                if (it != v.end()) v.erase(it);
            }
        }
    }
    CompactTypeLists();
    if (holes) {
        std::erase(all, nullptr);
        for (size_t i = 0; i < all.size(); ++i) all[i]->worldIndex_ = i;
        holes = false;
    }
}

}  // namespace engine
