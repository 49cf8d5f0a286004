/*
 * Assembles the pieces of the loading screens from UI and scene helpers: a layout with title,
 * progress bar and spinner, and a 3D backdrop with camera, sun, planet, moon and optional rocket.
 * The layout goes on a canvas the caller made, while the backdrop creates its own scene objects.
 * Motion and fitting to the screen's shape are left to components attached here, so nothing in
 * this code runs per frame.
 */
#include "game/scenes/loading_art.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/mesh_builder.h"
#include "game/content/sprite_painter.h"
#include "game/flow/simple_rotator.h"
#include "game/flow/view_load.h"
#include "game/scenes/fit_font_to_width.h"
#include "game/scenes/responsive_layout.h"
#include "game/scenes/responsive_pose.h"
#include "game/scenes/rocket_models.h"
#include "game/scenes/scene_setup.h"
#include "game/scenes/tall_screen_fov.h"
#include "game/scenes/ui_kit.h"

namespace game::scenes {

namespace {
void MakeProgressBar(engine::Transform* parent) {
    auto* track = ui::MakePanel("ProgressTrack", parent, {0.5f, 0}, {0, 110}, {560, 34},
                                {0.05f, 0.07f, 0.18f, 0.9f}, 17);
    // Decoration only: the bar's images should not catch pointer hits.
    track->raycastTarget = false;
    auto* fillRt = ui::MakeFill("ProgressFill", track->transform());
    // The inset of 5 turns the 560 x 34 track into a 550 x 24 fill, which matches the sprite's
    // height of 24; its corner radius of 12 is half that, giving round ends. Change these numbers
    // together.
    fillRt->SetOffsets({5, 5}, {-5, -5});
    auto* fill = fillRt->gameObject()->AddComponent<engine::Image>();
    fill->sprite = content::MakeGradientBar(512, 24, {1.0f, 0.42f, 0.12f, 1}, {1.0f, 0.84f, 0.30f, 1}, 12);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    // Starts empty, so no full bar shows before there is progress to report.
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    fillRt->gameObject()->AddComponent<ViewLoad>();
}
}  // namespace

void MakeLoadingLayout(engine::Transform* canvas) {
    auto* title = ui::MakeLabel("Title", canvas, {0.5f, 1}, {0, -110}, {860, 120}, "[game_title]", 76,
                                ui::palette::kTitle, engine::TextAnchor::MiddleCenter, true);
    auto* titleLayout = title->gameObject()->AddComponent<ui::ResponsiveLayout>();
    // Repeats the place and size given to MakeLabel above; keep the two equal when moving the
    // title.
    titleLayout->landscape = {.anchor = {0.5f, 1}, .pos = {0, -110}, .size = {860, 120}};
    titleLayout->portrait = {.anchor = {0.5f, 1}, .pos = {0, -190}, .size = {600, 220}};
    title->gameObject()->AddComponent<ui::FitFontToWidth>();
    MakeProgressBar(canvas);
    // The spinner and its caption share the height 180, above the bar at 110, so they have to move
    // together.
    MakeSpinner(canvas, {0.5f, 0}, {-240, 180}, 56);
    ui::MakeLabel("Caption", canvas, {0.5f, 0}, {30, 180}, {420, 56}, "[loading]", 34, ui::palette::kTextSoft,
                  engine::TextAnchor::MiddleLeft);
}

engine::SceneObject* MakeSpinner(engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos, float size) {
    // Painted on the first call and then shared by every spinner, both for the faint full ring and
    // for the arc that lies over it.
    static const engine::SpritePtr ring = content::MakeRing(128, 16);
    auto* rt = ui::MakeRect("Spinner", parent, anchor, pos, {size, size});
    auto* back = rt->gameObject()->AddComponent<engine::Image>();
    back->sprite = ring;
    back->color = {1, 1, 1, 0.14f};
    back->raycastTarget = false;

    auto* arcRt = ui::MakeFill("Arc", rt->transform());
    auto* arc = arcRt->gameObject()->AddComponent<engine::Image>();
    arc->sprite = ring;
    arc->type = engine::ImageType::Filled;
    arc->fillMethod = engine::FillMethod::Radial360;
    // Three tenths of the circle, an arc of 108 degrees.
    arc->fillAmount = 0.3f;
    arc->color = ui::palette::kPrimary;
    arc->raycastTarget = false;
    // The rotator sits on the arc's own object, so the returned holder and the faint ring stay
    // still.
    arcRt->gameObject()->AddComponent<SimpleRotator>()->vector3 = {0, 0, -300};
    return rt->gameObject();
}

void MakeSpaceBackdrop(bool withRocket, glm::vec3 portraitRocket) {
    SetSpaceLook();
    auto* cam = MakeMainCamera({0, 2.4f, 11}, {0, 2.2f, 0}, 45);
    auto* fit = cam->gameObject()->AddComponent<AspectCameraFit>();
    // The same angle as the camera is created with; change both to alter the wide view.
    fit->landscapeFov = 45;
    fit->portraitFov = 72;
    MakeSun({35, -40, 0});

    auto* planet = engine::SceneObject::Create("Planet");
    planet->transform()->SetPosition({-7.5f, -5.5f, -8});
    // The mesh has radius 0.5, so this scale makes a planet of radius 5.5; the moon below comes to
    // 0.9 in the same way.
    planet->transform()->SetLocalScale(glm::vec3(11));
    auto* r = planet->AddComponent<engine::MeshRenderer>();
    // The same meshes in every scene that shows the backdrop: made once.
    static const engine::MeshPtr planetMesh = content::MakeSphere(0.5f, 48, 32);
    static const engine::MeshPtr moonMesh =
        content::MakeRock({.seed = 7, .radius = 0.5f, .subdivisions = 3, .roughness = 0.2f});
    r->mesh = planetMesh;
    // Unlike the meshes, the materials are made anew on each call, so recolouring one backdrop
    // leaves another's paint alone.
    r->SetSharedMaterial(engine::Material::Create("Planet", {0.22f, 0.46f, 0.95f, 1}));
    planet->AddComponent<SimpleRotator>()->vector3 = {0, 4, 0};

    auto* moon = engine::SceneObject::Create("Moon");
    moon->transform()->SetPosition({7, 6.5f, -14});
    moon->transform()->SetLocalScale(glm::vec3(1.8f));
    auto* mr = moon->AddComponent<engine::MeshRenderer>();
    mr->mesh = moonMesh;
    mr->SetSharedMaterial(engine::Material::Create("Moon", {0.78f, 0.76f, 0.72f, 1}));

    // Without the rocket the backdrop still has its camera, light, planet and moon.
    if (!withRocket) return;
    auto* holder = engine::SceneObject::Create("RocketTurntable");
    // Position belongs to this component, which holds one place per screen shape; the tilt and the
    // turning are set on the holder separately.
    auto* pose = holder->AddComponent<ResponsivePose>();
    pose->landscapePosition = {4.9f, -0.3f, 0};
    pose->portraitPosition = portraitRocket;
    holder->transform()->SetLocalEulerAngles({0, 0, -8});
    BuildShowcaseRocket(holder->transform(), 0, 0, 0);
    holder->AddComponent<SimpleRotator>()->vector3 = {0, 25, 0};
}

}  // namespace game::scenes
