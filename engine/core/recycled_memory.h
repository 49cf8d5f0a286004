#pragma once
// Memory of objects that come and go during play (spawned debris, asteroids, their parts), kept
// for the next one of the same size instead of going back to the heap, so a steady frame that
// spawns and destroys allocates nothing. Blocks are taken from the heap the first time and kept
// per size class (a bounded amount each); only the main thread keeps them, other threads (scene
// builds on a worker) use the heap directly, and any thread may free what another took.
//   void* p = RecycledMemory::Take(sizeof(T));   ...   RecycledMemory::GiveBack(p, sizeof(T));
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class RecycledMemory {
public:
    static void* Take(std::size_t size);
    static void GiveBack(void* p, std::size_t size) noexcept;
    // Blocks kept for reuse, for tests.
    static std::size_t KeptBlocks();
    static bool Keeps();  // true on the thread that recycles
};

// Emptied vectors kept with their capacity, for members of objects that come and go (children,
// components): a new object takes one instead of growing its own from nothing.
template <class T> class SpareVectors {
public:
    static std::vector<T> Take() {
        std::vector<T> v;
        if (RecycledMemory::Keeps() && !spares().empty()) {
            v = std::move(spares().back());
            spares().pop_back();
        }
        return v;
    }
    static void Keep(std::vector<T>& v) {
        v.clear();
        if (v.capacity() == 0 || v.capacity() > kLargest || !RecycledMemory::Keeps()) return;
        auto& s = spares();
        if (s.size() >= kKept) return;
        if (s.capacity() == 0) s.reserve(kKept);
        s.push_back(std::move(v));
    }

private:
    static constexpr std::size_t kKept = 512;
    static constexpr std::size_t kLargest = 64;  // bigger ones belong to long-lived objects
    // Never freed: objects held by other statics may still be destroyed during exit.
    static std::vector<std::vector<T>>& spares() {
        static auto* s = new std::vector<std::vector<T>>;
        return *s;
    }
};

}  // namespace engine
