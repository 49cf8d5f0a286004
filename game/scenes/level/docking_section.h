#pragma once
// The docking section (gameScenes[3], states 19-22): the station with its docking port, solar
// wings and the shuttle hangar below it (doors that open, the shuttle on its rail), the capsule
// that approaches and docks, the docking camera with its three poses, the cross-hair and the
// indicator light on the port, the docking hints. Fills the controller's docking fields.
//   BuildDockingSection(ctx);   // after BuildMissionHud
// For a player (or the autoplay): the docking port's centre is the object "DockingTarget"; the
// view is centred while its screen point sits on the cross-hair at the screen centre.
#include "game/scenes/level/level_context.h"

namespace game {

void BuildDockingSection(LevelContext& ctx);

}  // namespace game
