#pragma once
// What "collect garbage" means here: memory already freed is handed back to the system, so the
// next scene starts from a smaller heap. Cheap enough to run between scenes.
namespace game {

class GarbageCollector {
public:
    static void Collect();
    // How many collections ran (tests of the loaders' steps).
    static int count();
};

}  // namespace game
