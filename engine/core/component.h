#pragma once
// A behaviour attached to a scene object. Hooks, in the order the engine calls them:
//   OnCreate   once, at instantiation (or when the object first becomes active)
//   OnEnable   after OnCreate and on every later enable/activation
//   OnStart    once, before the first OnUpdate, at the start of the next frame
//   OnFixedUpdate / OnContact / OnTriggerEnter   in fixed steps
//   OnUpdate, OnLateUpdate, OnGui   every frame while enabled and active
//   OnDisable  on disable, deactivation, and before OnDestroy
//   OnDestroy  when the object or component is swept at the end of the frame
// Routines and scheduled calls belong to the component: deactivating its object stops the
// routines; destroying it stops both.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;

// Set by a toolkit's base class, so a hot walk over an object's components tells them apart
// without a cast.
enum class ComponentFamily : uint8_t { Other, Ui };

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    ComponentFamily family() const { return family_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Scheduled calls in game time; several may be pending under one name.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    explicit Component(ComponentFamily family) : family_(family) {}
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The defaults take the component off their per-frame list: it does not override them.
    virtual void OnUpdate() { NoHook(wantsUpdate_); }
    virtual void OnLateUpdate() { NoHook(wantsLateUpdate_); }
    virtual void OnFixedUpdate() { NoHook(wantsFixedUpdate_); }
    virtual void OnGui() { NoHook(wantsGui_); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContact(const Collision& c) {}
    virtual void OnTriggerEnter(const Collision& c) {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppQuit() {}

private:
    friend class SceneObject;
    friend class World;
    friend class PhysicsWorld;  // delivers contact and trigger callbacks
    friend class Routines;
    friend class Invokes;
    void UpdateRunnable();
    void NoHook(bool& wants);
    // OnEnable and OnDisable always come in pairs, whatever order activation, enabling and
    // destruction arrive in.
    void SendEnable();
    void SendDisable();

    SceneObject* owner_ = nullptr;
    ComponentFamily family_ = ComponentFamily::Other;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool inStartQueue_ = false;
    bool runnable_ = false;      // created, started, enabled, active, not being destroyed
    bool hooksDone_ = false;     // OnDestroy has run
    bool enableSent_ = false;    // OnEnable was the last of the pair delivered
    uint32_t routineCount_ = 0;  // live routines and pending calls owned, so stopping skips the scan
    uint32_t invokeCount_ = 0;
    size_t worldIndex_ = 0;
    uint64_t serial_ = 0;     // creation order: the per-hook lists are sorted by it
    uint64_t typeLists_ = 0;  // bit i: listed in type index i (the first 64)
    uint8_t hookLists_ = 0;   // bit h: on per-hook list h
    bool wantsUpdate_ = true, wantsLateUpdate_ = true, wantsFixedUpdate_ = true, wantsGui_ = true;
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine

#include "engine/core/world.h"

namespace engine {
inline bool World::Live(const Component* c) { return !c->hooksDone_; }

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : World::OfType<T>())
        if (World::Live(c) && (includeInactive || c->gameObject()->activeInHierarchy()))
            out.push_back(detail::AsType<T, Component>(c));
    return out;
}
template <class T, class Fn> void ForEachObjectOfType(Fn fn, bool includeInactive) {
    const std::vector<Component*>& list = World::OfType<T>();
    // The components present at the start, as FindObjectsOfType would list them; fn may create
    // more (they are appended), and Destroy only marks, so the indices hold.
    for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (World::Live(c) && (includeInactive || c->gameObject()->activeInHierarchy()))
            fn(detail::AsType<T, Component>(c));
    }
}
template <class T> T* FindObjectOfType(bool includeInactive) {
    for (Component* c : World::OfType<T>())
        if (World::Live(c) && (includeInactive || c->gameObject()->activeInHierarchy()))
            return detail::AsType<T, Component>(c);
    return nullptr;
}
}  // namespace engine
