/*
 * Draws the template and the height independently, so a template is not tied to one height.
 */
#include "game/mission/spawn_wreckage.h"

#include "engine/core/random.h"

namespace game {

const std::string& SpawnWreckage::Draw(float& height) {
    // Static because Draw returns a reference, which must outlive the call.
    static const std::string none;
    const int which = engine::Random::Range(0, static_cast<int>(wreckage.size()));
    height = massSpawn[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(massSpawn.size())))];
    return wreckage.empty() ? none : wreckage[static_cast<size_t>(which)];
}

}  // namespace game
