#pragma once
// The separation section (gameScenes[2]): the rocket in orbit over the Earth, its bottom and
// centre stages that drop away, the fairing halves and top cover that open and fall, the craft
// inside, the follow camera, the asteroid field with its two asteroid sources and the
// explosion of a hit. Fills the controller's separation fields and the hints of the stage.
//   BuildSeparationSection(ctx);   // after BuildMissionHud
#include "game/scenes/level/level_context.h"

namespace game {

// Object template paths of the field's asteroids, the background asteroids and the hit.
inline constexpr const char* kAsteroidTemplate = "Mission/Asteroid";  // + index
inline constexpr const char* kFarAsteroidTemplate = "Mission/FarAsteroid";
inline constexpr const char* kExplosionTemplate = "Mission/Explosion";

void BuildSeparationSection(LevelContext& ctx);

}  // namespace game
