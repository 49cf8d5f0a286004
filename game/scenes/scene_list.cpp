#include "game/scenes/scene_list.h"

#include "engine/core/scene_manager.h"
#include "game/analytics/amplitude_wrapper/add_wrapper_object.h"
#include "game/audio/audio_content.h"
#include "game/flow/campaign.h"
#include "game/scenes/backend_test_scene.h"
#include "game/scenes/level/level_scene.h"
#include "game/scenes/level/mission_sections.h"
#include "game/scenes/level_loading_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/service_views.h"
#include "game/scenes/startup_cube_scene.h"

namespace game {

// How the flow's scene names resolve (SceneManager matches exact names first, then aliases):
//   "Loading"  -> 0, the start-up loader (LoadSceneController and its conditions)
//   "menu"     -> 1, the main menu; "Menu" is its alias, used by the start-up loader
//   "mission1" .. "mission5" -> 2..6, the campaign's levels ("mission" is the first one's alias;
//              the menu's play button loads menu index + offset of the furthest unlocked level)
//   "loading"  -> 7, the level loader's scene (CustomLevelLoader)
// "Loading" and "loading" are two scenes: names are matched exactly, case included.
// The engine's own test scenes follow the game's, reached with --scene only.
void RegisterScenes() {
    RegisterAudioContent();
    scenes::RegisterServiceTemplates();
    RegisterMissionSections();
    AmplitudeWrapper::AddWrapperObject::Install();
    const auto prepareAudio = [](const std::function<void(float)>& progress) {
        PrepareAudioContent(progress);
    };
    std::vector<engine::SceneDesc> list = {
        {.name = LoadingScene::kName, .build = LoadingScene::Build},
        {.name = MenuScene::kName,
         .aliases = {MenuScene::kAlias},
         .build = MenuScene::Build,
         .prepare = prepareAudio},
    };
    for (int level = 1; level <= Campaign::kLevels; ++level)
        list.push_back(
            {.name = Campaign::LevelName(level),
             .aliases = level == 1 ? std::vector<std::string>{LevelScene::kName} : std::vector<std::string>{},
             .build = LevelScene::Build,
             .prepare = prepareAudio});
    list.push_back({.name = LevelLoadingScene::kName, .build = LevelLoadingScene::Build});
    list.push_back({.name = BackendTestScene::kName, .build = BackendTestScene::Build});
    list.push_back({.name = StartupCubeScene::kName, .build = StartupCubeScene::Build});
    engine::SceneManager::SetBuildList(std::move(list));
}

}  // namespace game
