#include "engine/core/object.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Never freed: objects held by other statics may still be destroyed during exit.
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>;
    return *slots;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot_].object = this;
}

Object::~Object() {
    auto& s = Slots()[slot_];
    s.object = nullptr;
    ++s.generation;
    FreeSlots().push_back(slot_);
}

uint32_t Object::InstanceGeneration() const { return Slots()[slot_].generation; }

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    auto& slots = Slots();
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

void Object::FailEmptyDereference() {
    std::fputs("fatal: dereferenced an empty handle (its object is gone or was never set)\n", stderr);
    std::abort();
}

}  // namespace engine
