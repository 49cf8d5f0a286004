#include "engine/core/world.h"

#include <algorithm>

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
std::vector<Delayed> delayed;

void CollectSubtree(SceneObject* obj, std::vector<SceneObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform()->children()) CollectSubtree(c->gameObject(), out);
}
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
        std::vector<Ref<Component>> batch;
        batch.swap(createQueue);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (c && !c->created_ && c->gameObject()->activeInHierarchy()) RunCreate(c);
        }
    }
}

void World::Register(Component* c) {
    c->worldIndex_ = all.size();
    all.push_back(c);
}

void World::Unregister(Component* c) {
    if (c->worldIndex_ < all.size() && all[c->worldIndex_] == c) {
        all[c->worldIndex_] = nullptr;
        holes = true;
    }
}

void World::QueueCreate(Component* c) { createQueue.emplace_back(c); }

void World::RunCreate(Component* c) {
    if (c->created_ || c->pendingDestroy_) return;
    c->created_ = true;
    c->OnCreate();
    if (c->enabled_ && c->owner_->activeInHierarchy() && !c->pendingDestroy_ && !c->hooksDone_) c->SendEnable();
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

void World::RunFixedUpdates() {
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && c->runnable_ && c->wantsFixedUpdate_) c->OnFixedUpdate();
}

void World::RunUpdates() {
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && c->runnable_ && c->wantsUpdate_) c->OnUpdate();
}

void World::RunLateUpdates() {
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && c->runnable_ && c->wantsLateUpdate_) c->OnLateUpdate();
}

void World::RunGui() {
    for (size_t i = 0; i < all.size(); ++i)
        if (Component* c = all[i]; c && c->runnable_ && c->wantsGui_) c->OnGui();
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
        if (Component* p = comps[i].get(); p->created_ && !p->hooksDone_ && !p->pendingDestroy_ && p->isActiveAndEnabled())
            p->OnContact(c);
}

void World::SendTriggerEnter(SceneObject* obj, const Collision& c) {
    if (!obj) return;
    auto& comps = obj->components_;
    for (size_t i = 0; i < comps.size(); ++i)
        if (Component* p = comps[i].get(); p->created_ && !p->hooksDone_ && !p->pendingDestroy_ && p->isActiveAndEnabled())
            p->OnTriggerEnter(c);
}

void World::MarkDestroy(Object* target, float delay) {
    if (!target) return;
    if (delay > 0) {
        delayed.push_back({Ref<Object>(target), static_cast<double>(Time::time()) + delay});
        return;
    }
    if (target->pendingDestroy_) return;
    if (auto* obj = dynamic_cast<SceneObject*>(target)) {
        std::vector<SceneObject*> sub;
        CollectSubtree(obj, sub);
        for (SceneObject* o : sub) {
            o->pendingDestroy_ = true;
            for (auto& c : o->components_) {
                c->pendingDestroy_ = true;
                c->UpdateRunnable();
            }
        }
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        c->pendingDestroy_ = true;
        c->UpdateRunnable();
    }
    destroyQueue.emplace_back(target);
}

void World::ProcessDelayedDestroys() {
    if (delayed.empty()) return;
    const double now = Time::time();
    std::vector<Object*> due;
    std::erase_if(delayed, [&](const Delayed& d) {
        Object* o = d.target.Get();
        if (!o) return true;
        if (now < d.due) return false;
        due.push_back(o);
        return true;
    });
    for (Object* o : due) MarkDestroy(o, 0);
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
    std::vector<SceneObject*> sub;
    for (int round = 0, fresh = 1; fresh && round < 8; ++round) {
        fresh = 0;
        sub.clear();
        CollectSubtree(obj, sub);
        for (SceneObject* o : sub) {
            o->pendingDestroy_ = true;
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->hooksDone_) continue;
                DestroyComponentNow(c);
                fresh = 1;
            }
        }
    }
    sub.clear();
    CollectSubtree(obj, sub);
    obj->transform()->DetachFromParent();
    std::vector<std::unique_ptr<SceneObject>> owned;
    for (SceneObject* o : sub)
        if (o->scene_) owned.push_back(o->scene_->Take(o));
    while (!owned.empty()) owned.pop_back();  // children (later in pre-order) go first
}

void World::Sweep() {
    while (!destroyQueue.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue);
        for (auto& r : batch) {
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
    if (holes) {
        std::erase(all, nullptr);
        for (size_t i = 0; i < all.size(); ++i) all[i]->worldIndex_ = i;
        holes = false;
    }
}

}  // namespace engine
