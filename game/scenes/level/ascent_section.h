#pragma once
// The ascent section (gameScenes[1]): the rocket flying along +z through a course of hoops and
// walls, a chase camera on its mount, the flame that shrinks with the fuel, the Earth below and a
// sky that darkens into space. Fills the controller's ascent fields and the ascent hints.
//   BuildAscentSection(ctx);   // after BuildMissionHud
#include <glm/vec2.hpp>
#include <vector>

#include "game/scenes/level/level_context.h"

namespace game {

// One gate of the course: a hoop at height y and distance z; the wall after it (if any)
// blocks above, below or both sides of the way to the next hoop.
struct AscentGate {
    float z = 0, y = 0;
    enum class Wall { None, Above, Below, Both } wall = Wall::None;
};

// The course flown in the ascent, nearest gate first.
const std::vector<AscentGate>& AscentCourse();
// Half the height of the gap a wall leaves open around the line between two hoops.
inline constexpr float kAscentWallGap = 3.5f;

void BuildAscentSection(LevelContext& ctx);

}  // namespace game
