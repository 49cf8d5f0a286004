#include "game/scenes/level_loading_scene.h"

#include "engine/core/scene_object.h"
#include "game/flow/custom_level_loader.h"
#include "game/scenes/analytics_placement.h"
#include "game/scenes/loading_art.h"
#include "game/scenes/ui_kit.h"

namespace game {

void LevelLoadingScene::Build(engine::Scene&) {
    // The same screen as the start-up loader's, so a level loads in the look the game opened with.
    scenes::MakeSpaceBackdrop(true, scenes::kLoadingRocketTall);
    auto* canvas = ui::MakeCanvas("LoadingCanvas", 0);
    scenes::MakeLoadingLayout(canvas->transform());
    auto* loader = engine::SceneObject::Create("LevelLoader");
    loader->AddComponent<CustomLevelLoader>()->StartScene = "menu";
    scenes::PlaceLoadingAnalytics(canvas->transform());
}

}  // namespace game
