#pragma once
// The rescue section (gameScenes[4], states 23-27): the player's craft flying along -z with the
// side-on camera on its mount, the two spawners with their cosmonaut and debris templates, the
// Earth and drifting rocks behind, the score label and the rescue hint. Fills the controller's
// rescue fields (and the debris explosion when no earlier section gave one).
//   BuildRescueSection(ctx);   // after BuildMissionHud
// For a player (or the autoplay): the craft is "RescueCraft"; cosmonauts and debris appear as
// objects named "Cosmonaut" and "Debris" below the section.
#include "game/scenes/level/level_context.h"

namespace game {

inline constexpr const char* kCosmonautTemplate = "Mission/Cosmonaut";
inline constexpr const char* kWreckageTemplates[3] = {"Mission/Wreckage0", "Mission/Wreckage1",
                                                      "Mission/Wreckage2"};
// The debris hit's explosion, used when no earlier section gave the controller one.
inline constexpr const char* kRescueExplosionTemplate = "Mission/RescueExplosion";

void BuildRescueSection(LevelContext& ctx);

}  // namespace game
