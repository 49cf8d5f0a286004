/*
 * Returns the same template each time and varies only the height, between minPosY and maxPosY.
 */
#include "game/mission/spawn_cosmonaut.h"

#include "engine/core/random.h"

namespace game {

const std::string& SpawnCosmonaut::Draw(float& height) {
    height = engine::Random::Range(minPosY, maxPosY);
    return cosmonaut;
}

}  // namespace game
