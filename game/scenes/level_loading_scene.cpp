#include "game/scenes/level_loading_scene.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/flow/custom_level_loader.h"
#include "game/scenes/analytics_placement.h"
#include "game/scenes/loading_art.h"
#include "game/scenes/ui_kit.h"

namespace game {

void LevelLoadingScene::Build(engine::Scene&) {
    scenes::MakeSpaceBackdrop(false);
    auto* canvas = ui::MakeCanvas("LoadingCanvas", 0);
    ui::MakePanel("Shade", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {4000, 4000},
                  {0.01f, 0.02f, 0.07f, 0.35f}, 0)
        ->raycastTarget = false;
    scenes::MakeSpinner(canvas->transform(), {0.5f, 0.5f}, {0, 40}, 120);
    ui::MakeLabel("Caption", canvas->transform(), {0.5f, 0.5f}, {0, -70}, {600, 60}, "[loading]", 38,
                  ui::palette::kTextSoft);
    auto* loader = engine::SceneObject::Create("LevelLoader");
    loader->AddComponent<CustomLevelLoader>()->StartScene = "menu";
    scenes::PlaceLoadingAnalytics(canvas->transform());
}

}  // namespace game
