/*
 * Keeps an object's effective activation, its components and its scene in step with the transform
 * tree. SetActive and reparenting both end in PropagateActive, which works out the flag from the
 * parent's and, only when it flips, runs component hooks and then goes down to the children. The
 * Scene owns its objects, so changing scene means a Take and an Add for every object of a subtree.
 * Watched objects report changes through Touch.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(this) {}

SceneObject::~SceneObject() {
    Touch();
    transform_.DetachFromParent();
    // Children are not destroyed here: they become roots, with no pointer left to this object, and
    // their cached world poses, which were built on it, go stale.
    for (Transform* c : transform_.children_) {
        c->parent_ = nullptr;
        c->Moved(Transform::kAllCached);
    }
    transform_.children_.clear();
    components_.clear();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::SceneForNewObjects();
    // The constructor is private, so std::make_unique could not call it.
    SceneObject* obj = scene->Add(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene)));
    // Keeps the local pose, and lets an inactive parent switch the new object off before any
    // component is attached.
    if (parent) obj->transform_.SetParent(parent, false);
    return obj;
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Touch();
    // A root counts as having an active parent.
    const Transform* p = transform_.parent();
    PropagateActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void SceneObject::PropagateActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // No flip here means none below. Activating a child under an inactive parent gives true &&
    // false = false, which it already was, so no hook runs.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Touch();
    // A hook may flip this object again; the nested call then finishes the job, so stop here.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        Component* c = components_[i].get();
        if (c->hooksDone_) continue;
        if (now) {
            // Attach creates nothing while the object is inactive, so the first activation has to
            // do it.
            if (!c->created_) {
                if (World::Building())
                    World::QueueCreate(c);
                else
                    World::RunCreate(c);
                continue;
            }
            if (c->enabled_ && !c->pendingDestroy_) c->SendEnable();
            c->UpdateRunnable();
            World::RequestStart(c);
        } else {
            c->SendDisable();
            // Stops the component's routines even if the component itself was already disabled.
            Routines::StopAll(c);
            c->UpdateRunnable();
        }
    }
    // Copied, as hooks may reparent children, onto one stack that nested calls share (per
    // thread: scenes may be built on a worker).
    static thread_local std::vector<Transform*> kids;
    // Example: three children sit at 0..2 with base 0; a nested call starts at base 3 and trims
    // back to 3 when it leaves. Entries are read by index because a nested insert may reallocate
    // the stack.
    const size_t base = kids.size();
    kids.insert(kids.end(), transform_.children().begin(), transform_.children().end());
    // Trims the stack on the early return below as well.
    struct Pop {
        size_t base;
        ~Pop() { kids.resize(base); }
    } pop{base};
    for (size_t i = base, end = kids.size(); i < end; ++i) {
        if (activeInHierarchy_ != now) return;
        Transform* k = kids[i];
        // A child that a hook moved elsewhere is skipped; SetParent has already updated it from
        // its new parent.
        if (k->parent() == &transform_) k->gameObject()->PropagateActive(activeInHierarchy_);
    }
}

void SceneObject::OnParentChanged(bool wasActive) {
    const Transform* p = transform_.parent();
    if (p && p->gameObject()->scene_ != scene_) {
        Scene* to = p->gameObject()->scene_;
        static thread_local std::vector<SceneObject*> sub;  // kept: moving a spawned object is routine
        // The list grows while it is walked, so it ends up holding the whole subtree, parents
        // before children.
        sub.assign(1, this);
        for (size_t i = 0; i < sub.size(); ++i)
            for (Transform* c : sub[i]->transform_.children()) sub.push_back(c->gameObject());
        for (SceneObject* o : sub) {
            auto owned = o->scene_->Take(o);
            o->scene_ = to;
            to->Add(std::move(owned));
        }
    }
    (void)wasActive;
    // Comes after the move, so hooks see the new scene.
    PropagateActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->owner_ = this;
    // The component is listed before its creation runs, so a create hook can already find it
    // through GetComponent.
    components_.push_back(std::move(c));
    Touch();
    World::Register(p);
    if (!activeInHierarchy_) return;
    if (World::Building())
        World::QueueCreate(p);
    else
        World::RunCreate(p);
}

bool SceneObject::IsGone(const Component* c) { return c->hooksDone_; }

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    SceneManager::ForEachLoadedObject([&](SceneObject* o) {
        // The walk cannot be stopped early, so the first match is kept and later ones are ignored.
        if (!found && o->activeInHierarchy_ && !o->pendingDestroy_ && o->name_ == name) found = o;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    SceneManager::ForEachLoadedObject([&](SceneObject* o) {
        if (!found && o->activeInHierarchy_ && !o->pendingDestroy_ && o->tag_ == tag) found = o;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    SceneManager::ForEachLoadedObject([&](SceneObject* o) {
        if (o->activeInHierarchy_ && !o->pendingDestroy_ && o->tag_ == tag) out.push_back(o);
    });
    return out;
}

void Destroy(Object* target, float delay) { World::MarkDestroy(target, delay); }

void DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    // Given a child, the whole tree above it moves too, so a hierarchy is never split between
    // scenes.
    obj = obj->transform()->root()->gameObject();
    Scene* to = SceneManager::PersistentScene();
    if (obj->scene() == to) return;
    std::vector<SceneObject*> sub{obj};
    for (size_t i = 0; i < sub.size(); ++i)
        for (Transform* c : sub[i]->transform()->children()) sub.push_back(c->gameObject());
    for (SceneObject* o : sub) {
        auto owned = o->scene_->Take(o);
        o->scene_ = to;
        to->Add(std::move(owned));
    }
}

}  // namespace engine
