/*
 * Fills the level scene's shared builder list in one pass, from the HUD that the sections' own
 * pieces go above to the analytics placement at the end.
 */
#include "game/scenes/level/mission_sections.h"

#include "game/scenes/analytics_placement.h"
#include "game/scenes/level/ascent_section.h"
#include "game/scenes/level/docking_section.h"
#include "game/scenes/level/landing_section.h"
#include "game/scenes/level/launch_pad_section.h"
#include "game/scenes/level/level_scene.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/reentry_section.h"
#include "game/scenes/level/rescue_section.h"
#include "game/scenes/level/separation_section.h"

namespace game {

void RegisterMissionSections() {
    // A list that already has entries counts as registered, so a second call can't add the
    // sections twice; a single builder added elsewhere beforehand would also keep all nine below
    // out.
    if (LevelScene::SectionBuilderCount() > 0) return;
    LevelScene::AddSectionBuilder(BuildMissionHud);
    LevelScene::AddSectionBuilder(BuildLaunchPadSection);
    LevelScene::AddSectionBuilder(BuildAscentSection);
    LevelScene::AddSectionBuilder(BuildSeparationSection);
    LevelScene::AddSectionBuilder(BuildDockingSection);
    LevelScene::AddSectionBuilder(BuildRescueSection);
    LevelScene::AddSectionBuilder(BuildReentrySection);
    LevelScene::AddSectionBuilder(BuildLandingSection);
    LevelScene::AddSectionBuilder(scenes::PlaceLevelAnalytics);
}

}  // namespace game
