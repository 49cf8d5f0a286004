#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as empty once the target
// has been destroyed (swept at the end of the frame), so "a destroyed instance counts as none".
//   Ref<Fuel> fuel = obj->GetComponent<Fuel>();
//   if (fuel) fuel->Add(1);
// The raw pointer (Get(), or an explicit cast) is for calls within the frame: anything kept across
// frames (members, captures, containers) keeps the handle, which cannot dangle.
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const {
        if (slot_ == kNone) return nullptr;
        Object* o = Object::Resolve(slot_, generation_);
        return o ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    // Stops the program on an empty handle rather than dereferencing null.
    T& operator*() const {
        T* p = Get();
        if (!p) Object::FailEmptyDereference();
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    explicit operator T*() const { return Get(); }
    void Reset(T* p = nullptr) {
        if (!p) {
            slot_ = kNone;
            ptr_ = nullptr;
            return;
        }
        const Object* o = static_cast<const Object*>(p);
        slot_ = o->InstanceSlot();
        generation_ = o->InstanceGeneration();
        ptr_ = p;
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t slot_ = kNone;
    uint32_t generation_ = 0;
    T* ptr_ = nullptr;
};

}  // namespace engine
