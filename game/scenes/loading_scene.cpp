#include "game/scenes/loading_scene.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene_object.h"
#include "game/audio/audio_content.h"
#include "game/flow/conditions_before_load.h"
#include "game/flow/load_scene_controller.h"
#include "game/flow/localization_condition.h"
#include "game/localization/localizator.h"
#include "game/privacy/privacy_condition.h"
#include "game/scenes/analytics_placement.h"
#include "game/scenes/loading_art.h"
#include "game/scenes/scene_setup.h"
#include "game/scenes/ui_kit.h"

namespace game {

void LoadingScene::Build(engine::Scene&) {
    // The first scene of a run starts the localization service; the condition below waits for it.
    if (!Localizator::IsInited()) Localizator::Init();
    scenes::MakeSpaceBackdrop(true, scenes::kLoadingRocketTall);

    auto* canvas = ui::MakeCanvas("LoadingCanvas", 0);
    scenes::MakeLoadingLayout(canvas->transform());

    auto* loader = engine::SceneObject::Create("SceneLoader");
    auto* conditions = loader->AddComponent<ConditionsBeforeLoad>();
    conditions->conditions.push_back(std::make_shared<LocalizationCondition>());
    conditions->conditions.push_back(std::make_shared<GDPRWrapper::PrivacyCondition>());
    auto* controller = loader->AddComponent<LoadSceneController>();
    controller->conditionsBeforeLoad = conditions;
    controller->firstNextScene = "Menu";
    scenes::PlaceStartupServices(canvas->transform());
    // The clips render on a worker while this screen shows; the menu's players find them ready.
    // A headless run steps frames faster than real time, so there they render here and now:
    // what happens in its frames must not depend on how fast a worker thread is. A page has no
    // worker threads at all.
    if (engine::Application::isHeadless() || !engine::MainThread::workersAvailable())
        PrepareAudioContent();
    else
        PrepareAudioContentAsync();
}

}  // namespace game
