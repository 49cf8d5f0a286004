#include "game/scenes/loading_scene.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_content.h"
#include "game/content/sprite_painter.h"
#include "game/flow/conditions_before_load.h"
#include "game/flow/load_scene_controller.h"
#include "game/flow/localization_condition.h"
#include "game/flow/view_load.h"
#include "game/localization/localizator.h"
#include "game/privacy/privacy_condition.h"
#include "game/scenes/analytics_placement.h"
#include "game/scenes/fit_font_to_width.h"
#include "game/scenes/loading_art.h"
#include "game/scenes/responsive_layout.h"
#include "game/scenes/scene_setup.h"
#include "game/scenes/ui_kit.h"

namespace game {

namespace {
void MakeProgressBar(engine::Transform* parent) {
    auto* track = ui::MakePanel("ProgressTrack", parent, {0.5f, 0}, {0, 110}, {560, 34},
                                {0.05f, 0.07f, 0.18f, 0.9f}, 17);
    track->raycastTarget = false;
    auto* fillRt = ui::MakeFill("ProgressFill", track->transform());
    fillRt->SetOffsets({5, 5}, {-5, -5});
    auto* fill = fillRt->gameObject()->AddComponent<engine::Image>();
    fill->sprite = content::MakeGradientBar(512, 24, {1.0f, 0.42f, 0.12f, 1}, {1.0f, 0.84f, 0.30f, 1}, 12);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    fillRt->gameObject()->AddComponent<ViewLoad>();
}
}  // namespace

void LoadingScene::Build(engine::Scene&) {
    // The first scene of a run starts the localization service; the condition below waits for it.
    if (!Localizator::IsInited()) Localizator::Init();
    scenes::MakeSpaceBackdrop(true, {1.4f, -3.4f, 0});

    auto* canvas = ui::MakeCanvas("LoadingCanvas", 0);
    auto* title =
        ui::MakeLabel("Title", canvas->transform(), {0.5f, 1}, {0, -110}, {860, 120}, "[game_title]", 76,
                      ui::palette::kTitle, engine::TextAnchor::MiddleCenter, true);
    auto* titleLayout = title->gameObject()->AddComponent<ui::ResponsiveLayout>();
    titleLayout->landscape = {.anchor = {0.5f, 1}, .pos = {0, -110}, .size = {860, 120}};
    titleLayout->portrait = {.anchor = {0.5f, 1}, .pos = {0, -190}, .size = {600, 220}};
    title->gameObject()->AddComponent<ui::FitFontToWidth>();
    MakeProgressBar(canvas->transform());
    scenes::MakeSpinner(canvas->transform(), {0.5f, 0}, {-240, 180}, 56);
    ui::MakeLabel("Caption", canvas->transform(), {0.5f, 0}, {30, 180}, {420, 56}, "[loading]", 34,
                  ui::palette::kTextSoft, engine::TextAnchor::MiddleLeft);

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
