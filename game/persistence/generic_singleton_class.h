#pragma once
// Base of a component of which one instance lives for the whole run.
//   class ConnectionChecker : public GenericSingletonClass<ConnectionChecker> { ... };
//   ConnectionChecker::Instance()->Check();   // found in the scene, or created on demand
// On creation a component becomes the instance unless a live one exists; then it destroys its
// own scene object. A destroyed instance counts as none, so the next Instance() finds or
// creates another. Subclasses that override OnCreate call this one first and go on only if
// IsInstance().
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {
namespace detail {
// The unqualified class name of `type` ("game::ConnectionChecker" -> "ConnectionChecker").
std::string SingletonObjectName(const std::type_info& type);
}  // namespace detail

template <class T> class GenericSingletonClass : public engine::Component {
public:
    static T* Instance() {
        if (T* live = Live()) return live;
        for (T* found : engine::FindObjectsOfType<T>()) {
            if (!found->IsPendingDestroy()) {
                instance = found;
                return found;
            }
        }
        engine::SceneObject* obj = engine::SceneObject::Create(detail::SingletonObjectName(typeid(T)));
        T* made = obj->template AddComponent<T>();
        // Inside a scene build the creation step comes later; it then finds itself registered.
        instance = made;
        return made;
    }

protected:
    void OnCreate() override {
        // The registered instance may be this very component: Instance() found or made it before
        // its creation step ran. It stays; any other live instance means this one goes.
        T* live = Live();
        if (live && live != Self()) {
            engine::Destroy(gameObject());
            return;
        }
        instance = Self();
        engine::DontDestroyOnLoad(gameObject());
    }

    bool IsInstance() const { return Live() == this; }

private:
    T* Self() { return static_cast<T*>(this); }
    // Marked for destruction counts as gone already.
    static T* Live() {
        T* p = instance.Get();
        return p && !p->IsPendingDestroy() ? p : nullptr;
    }

    static inline engine::Ref<T> instance;
};

}  // namespace game
