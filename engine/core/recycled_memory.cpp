#include "engine/core/recycled_memory.h"

#include <new>

#include "engine/core/main_thread.h"

namespace engine {
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;                    // sizes up to 1 KiB are kept
constexpr std::size_t kKeptBytesPerClass = 256 * 1024;  // beyond that a freed block goes back

struct FreeBlock {
    FreeBlock* next;
};
struct SizeClass {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
};
// Never freed, like the object slots: objects held by statics may be destroyed during exit.
SizeClass* Classes() {
    static auto* classes = new SizeClass[kClasses];
    return classes;
}
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }  // 0 for size 0
}  // namespace

bool RecycledMemory::Keeps() { return MainThread::IsMainThread(); }

void* RecycledMemory::Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k == 0 || k >= kClasses || !Keeps()) return ::operator new(size);
    SizeClass& c = Classes()[k];
    if (!c.head) return ::operator new(k* kGrain);
    FreeBlock* b = c.head;
    c.head = b->next;
    --c.count;
    return b;
}

void RecycledMemory::GiveBack(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t k = ClassOf(size);
    if (k == 0 || k >= kClasses) {
        ::operator delete(p, size);
        return;
    }
    SizeClass& c = Classes()[k];
    if (!Keeps() || (c.count + 1) * k * kGrain > kKeptBytesPerClass) {
        ::operator delete(p, k* kGrain);
        return;
    }
    c.head = new (p) FreeBlock{c.head};
    ++c.count;
}

std::size_t RecycledMemory::KeptBlocks() {
    std::size_t n = 0;
    for (std::size_t k = 0; k < kClasses; ++k) n += Classes()[k].count;
    return n;
}

}  // namespace engine
