#pragma once
// Memory of objects that come and go during play (spawned debris, asteroids, their parts, their
// child and component lists), kept for the next one of the same size instead of going back to
// the heap, so a steady frame that spawns and destroys allocates nothing. Blocks are taken from
// the heap the first time and kept per size class (a bounded amount each); only the main thread
// keeps them, other threads (scene builds on a worker) use the heap directly, and any thread may
// free what another took.
//   void* p = RecycledMemory::Take(sizeof(T));   ...   RecycledMemory::GiveBack(p, sizeof(T));
//   std::vector<T*, Recycled<T*>> list;          // its storage recycled the same way
#include <cstddef>

namespace engine {

class RecycledMemory {
public:
    static void* Take(std::size_t size);
    static void GiveBack(void* p, std::size_t size) noexcept;
    // Blocks kept for reuse, for tests.
    static std::size_t KeptBlocks();
    // While held (a scene being built, once), new blocks come from the heap and the kept ones
    // stay for what play spawns afterwards. When the outermost hold ends, each size class is
    // topped up to a share of what the build took: room for play to spawn more of the same.
    struct Hold {
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

template <class T> struct Recycled {
    using value_type = T;
    Recycled() = default;
    template <class U> Recycled(const Recycled<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(RecycledMemory::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RecycledMemory::GiveBack(p, n * sizeof(T)); }
    template <class U> bool operator==(const Recycled<U>&) const { return true; }
};

}  // namespace engine
