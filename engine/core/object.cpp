/*
 * Keeps the table that lets handles detect dead objects. Construction takes a freed slot or adds
 * one; destruction empties the slot and raises its generation.
 */
#include "engine/core/object.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}
}  // namespace

// Never freed: objects held by other statics may still be destroyed during exit.
std::vector<Object::Slot>& Object::Slots() {
    static auto* slots = new std::vector<Slot>;
    return *slots;
}

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        // Growth may move the storage, so the pointer Resolve reads must be refreshed.
        slots_ = slots.data();
        slotCount_ = slots.size();
    }
    slots[slot_].object = this;
}

Object::~Object() {
    auto& s = Slots()[slot_];
    s.object = nullptr;
    // A handle to generation 1 stays empty even after a new object reuses the slot at generation
    // 2.
    ++s.generation;
    FreeSlots().push_back(slot_);
}

uint32_t Object::InstanceGeneration() const { return Slots()[slot_].generation; }

void Object::FailEmptyDereference() {
    std::fputs("fatal: dereferenced an empty handle (its object is gone or was never set)\n", stderr);
    std::abort();
}

}  // namespace engine
