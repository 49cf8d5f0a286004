/*
 * Counts each collection and, on glibc, has malloc_trim return free heap memory to the system.
 */
#include "game/flow/garbage_collector.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace game {

namespace {
int collections = 0;
}

void GarbageCollector::Collect() {
    ++collections;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int GarbageCollector::count() { return collections; }

}  // namespace game
