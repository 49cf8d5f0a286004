#include "game/scenes/level/mission_sections.h"

#include "game/scenes/level/launch_pad_section.h"
#include "game/scenes/level/level_scene.h"
#include "game/scenes/level/mission_hud.h"

namespace game {

void RegisterMissionSections() {
    if (LevelScene::SectionBuilderCount() > 0) return;
    LevelScene::AddSectionBuilder(BuildMissionHud);
    LevelScene::AddSectionBuilder(BuildLaunchPadSection);
}

}  // namespace game
