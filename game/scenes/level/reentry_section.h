#pragma once
// The re-entry section (gameScenes[5], states 28-32): the shuttle falling along -z in its
// re-entry attitude with the shaking tween, the plasma glow that follows the hull temperature,
// the engine flame, the chase camera on a rig that stays behind at the end, the explosion of a
// burn-up, the sun that takes the light tint, and the HUD gauges of temperature and G-force with
// their warnings and the hold hint. Fills the controller's re-entry fields.
//   BuildReentrySection(ctx);   // after BuildMissionHud
#include "game/scenes/level/level_context.h"

namespace game {

void BuildReentrySection(LevelContext& ctx);

}  // namespace game
