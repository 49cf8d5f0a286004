#pragma once
// An object in a scene: a name, a tag, an active flag, a transform and components.
//   auto* rocket = SceneObject::Create("Rocket");
//   auto* fuel = rocket->AddComponent<Fuel>();
//   Destroy(rocket);            // swept at the end of the frame
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;

namespace detail {
// A component known to be a T, as a T.
template <class T, class C> T* AsType(C* c) {
    if constexpr (std::is_base_of_v<C, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);  // an interface beside Component
}
}  // namespace detail

class SceneObject : public Object {
public:
    // A new object in the parent's scene, or the active scene when there is no parent.
    static SceneObject* Create(std::string name = "Object", Transform* parent = nullptr);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* p = c.get();
        Attach(std::move(c));
        return p;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (IsA<T>(c.get()) && !IsGone(c.get())) return Cast<T>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (IsA<T>(c.get()) && !IsGone(c.get())) out.push_back(Cast<T>(c.get()));
        return out;
    }
    template <class T> T* GetOrAddComponent() {
        if (T* p = GetComponent<T>()) return p;
        return AddComponent<T>();
    }
    // Depth first, this object included.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (Transform* c : transform_.children())
            if (T* p = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* p = t->gameObject()->GetComponent<T>()) return p;
        return nullptr;
    }
    using ComponentList = std::vector<std::unique_ptr<Component>, Recycled<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // For a cache built from part of the hierarchy (the UI layout watches what it walks): once
    // watched, a change to this object's activation, components, their enabled flags, children
    // or destruction adds one to WatchedChanges(). Poses and component fields are not watched.
    void Watch() { watched_ = true; }
    static uint64_t WatchedChanges() { return watchedChanges_; }

    // First active object with this name across loaded scenes.
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend class Component;
    friend void DontDestroyOnLoad(SceneObject*);
    SceneObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged(bool wasActive);
    void PropagateActive(bool parentActive);
    static bool IsGone(const Component* c);
    void Touch() const {
        if (watched_) ++watchedChanges_;
    }
    // Whether c is a T, remembered per concrete class (per thread: scenes may be built on a
    // worker), so a hot look-up compares type pointers instead of walking the class tree.
    template <class T, class C = Component> static bool IsA(const C* c) {
        struct Known {
            const std::type_info* type;
            bool is;
        };
        // A fixed table, so a look-up never allocates; classes beyond it are asked each time.
        static thread_local std::array<Known, 64> known;
        static thread_local size_t count = 0;
        const std::type_info* type = &typeid(*c);
        for (size_t i = 0; i < count; ++i)
            if (known[i].type == type) return known[i].is;
        const bool is = dynamic_cast<const T*>(c) != nullptr;
        if (count < known.size()) known[count++] = {type, is};
        return is;
    }
    template <class T, class C = Component> static T* Cast(C* c) { return detail::AsType<T>(c); }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* p : GetComponents<T>()) out.push_back(p);
        for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool watched_ = false;
    static inline uint64_t watchedChanges_ = 0;
    Scene* scene_;
    Transform transform_;
    ComponentList components_;
};

// Marks an object (with its children) or a component for destruction at the end of the frame,
// or after `delay` seconds of game time.
void Destroy(Object* target, float delay = 0);
// Moves a root object and its children to the persistent scene that survives scene loads.
void DontDestroyOnLoad(SceneObject* obj);

// Every live component of type T across loaded scenes, in creation order.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);
// The same components handed to fn one by one, with no list made (for per-frame look-ups).
template <class T, class Fn> void ForEachObjectOfType(Fn fn, bool includeInactive = false);

}  // namespace engine
