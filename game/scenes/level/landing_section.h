#pragma once
// The landing section (gameScenes[6], states 33-34): a long runway in daylight with its
// markings, lights, grass and a control tower, the shuttle gliding in along +x with its engine
// glow, the smoke trails shown at touchdown and a camera that paces the shuttle from the side.
// Fills the controller's landing fields and shows the landing caption.
//   BuildLandingSection(ctx);   // after BuildMissionHud
#include "game/scenes/level/level_context.h"

namespace game {

void BuildLandingSection(LevelContext& ctx);

}  // namespace game
