#include "engine/core/recycled_memory.h"

#include <algorithm>
#include <new>

#include "engine/core/main_thread.h"

namespace engine {
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;                   // sizes up to 1 KiB are kept
constexpr std::size_t kKeptBytesPerClass = 64 * 1024;  // beyond that a freed block goes back
constexpr std::size_t kShareOfBuild = 4;               // a hold sets aside 1/4 of what it took,
constexpr std::size_t kLeastSetAside = 32;             // and at least this many of a size it used

struct FreeBlock {
    FreeBlock* next;
};
struct SizeClass {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
    std::size_t takenWhileHeld = 0;
};
// Never freed, like the object slots: objects held by statics may be destroyed during exit.
SizeClass* Classes() {
    static auto* classes = new SizeClass[kClasses];
    return classes;
}
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }  // 0 for size 0
bool Kept(std::size_t k) { return k > 0 && k < kClasses; }
std::size_t MostKept(std::size_t k) { return kKeptBytesPerClass / (k * kGrain); }
int holds = 0;

void Push(SizeClass& c, void* p) {
    c.head = new (p) FreeBlock{c.head};
    ++c.count;
}
}  // namespace

RecycledMemory::Hold::Hold() { ++holds; }

RecycledMemory::Hold::~Hold() {
    if (--holds > 0) return;
    for (std::size_t k = 1; k < kClasses; ++k) {
        SizeClass& c = Classes()[k];
        const std::size_t share =
            std::max(c.takenWhileHeld / kShareOfBuild, std::min(c.takenWhileHeld, kLeastSetAside));
        const std::size_t want = std::min(share, MostKept(k));
        c.takenWhileHeld = 0;
        while (c.count < want) Push(c, ::operator new(k* kGrain));
    }
}

void* RecycledMemory::Take(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (!Kept(k)) return ::operator new(size);
    if (!MainThread::IsMainThread()) return ::operator new(k* kGrain);
    SizeClass& c = Classes()[k];
    if (holds > 0) ++c.takenWhileHeld;
    if (!c.head || holds > 0) return ::operator new(k* kGrain);
    FreeBlock* b = c.head;
    c.head = b->next;
    --c.count;
    return b;
}

void RecycledMemory::GiveBack(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t k = ClassOf(size);
    if (!Kept(k)) {
        ::operator delete(p, size);
        return;
    }
    SizeClass& c = Classes()[k];
    if (!MainThread::IsMainThread() || c.count >= MostKept(k)) {
        ::operator delete(p, k* kGrain);
        return;
    }
    Push(c, p);
}

std::size_t RecycledMemory::KeptBlocks() {
    std::size_t n = 0;
    for (std::size_t k = 0; k < kClasses; ++k) n += Classes()[k].count;
    return n;
}

}  // namespace engine
