#pragma once
// Base of everything a Ref<T> can point at. Each live object owns a slot in a
// generation-checked table; a handle whose generation no longer matches reads as empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/recycled_memory.h"

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Objects come and go during play: their memory is reused rather than freed.
    static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { RecycledMemory::GiveBack(p, size); }

    uint32_t InstanceSlot() const { return slot_; }
    uint32_t InstanceGeneration() const;
    // True from Destroy() until the object is swept at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Internal: the slot table. Inline: every Ref<T> access goes through it.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        if (slot >= slotCount_) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    // Internal: what Ref<T>::operator* does with an empty handle.
    [[noreturn]] static void FailEmptyDereference();

protected:
    friend class World;
    bool pendingDestroy_ = false;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // The table's storage as it stands (it moves when the table grows).
    static inline const Slot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;
    static std::vector<Slot>& Slots();

    uint32_t slot_;
};

}  // namespace engine
