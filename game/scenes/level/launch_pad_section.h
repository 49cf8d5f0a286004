#pragma once
// The launch pad section's gameplay (gameScenes[0], states 1-10), added to the pad, rockets and
// camera the level scene builds: the control desk with its ten symbol keys, progress lamps, time
// bar, score and symbol monitor, the launch flame under the rocket, the camera's mount and panel
// view, the fuel values and the launch hints.
//   BuildLaunchPadSection(ctx);   // after BuildMissionHud, with ctx.sections[0] in place
// Screen positions for a player (or the autoplay): the keys are named PanelKey0..PanelKey9 and
// key i answers symbol i.
#include "game/scenes/level/level_context.h"

namespace game {

void BuildLaunchPadSection(LevelContext& ctx);

}  // namespace game
