/*
 * Assembles the re-entry stage as a tree of scene objects under one section and hands the
 * controller references to the pieces it drives. The starting values come first, then the shuttle
 * with its camera, then the world, then the HUD; the world must follow the shuttle because it
 * reads the shuttle and camera back out of the controller. While the stage runs, one component
 * turns the controller's temperature into glow, plasma, sparks and horizon colour every late
 * update, and another keeps other directional lights off for as long as it is enabled.
 */
#include "game/scenes/level/reentry_section.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rotation_tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/content/mesh_builder.h"
#include "game/content/sprite_painter.h"
#include "game/mission/game_controller.h"
#include "game/scenes/level/explosion_burst.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/reentry_descent.h"
#include "game/scenes/level/return_props.h"
#include "game/scenes/level/section_look.h"
#include "game/scenes/ui_kit.h"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::SceneObject;
using engine::Transform;
using props::Paint;
using props::Part;

constexpr glm::vec3 kRigOffset{0, 2.6f, 11};  // behind and above the shuttle
constexpr glm::vec3 kCameraAim{0, 0.2f, -2};  // looked at, shuttle-local
constexpr float kAttitude = 28;               // nose-up pitch of the model, degrees
// The two ends of the horizon blend: Cool at temperature 0, Hot at 1. Cool is also the bottom
// colour of the section's look, so the blend starts from the colour the look gives.
constexpr glm::vec3 kSkyBottomCool{0.55f, 0.25f, 0.12f};
constexpr glm::vec3 kSkyBottomHot{0.95f, 0.38f, 0.10f};

// The forward renderer lights with the first directional light; while the re-entry runs, its
// own sun (the one the light tint goes to) is that light.
class SoleSun : public engine::Component {
public:
    engine::Ref<engine::Light> sun;

protected:
    // Switches off each enabled-or-not directional light in the list except the section's own sun,
    // and notes it so that OnDisable can bring it back. Lights of other types are left alone.
    void OnEnable() override {
        muted_.clear();
        for (engine::Light* l : engine::Light::allLights()) {
            if (l == sun.Get() || l->type != engine::LightType::Directional) continue;
            l->SetEnabled(false);
            muted_.emplace_back(l);
        }
    }
    // Undoes OnEnable. A light may be gone by now, so each reference is tested before use, and
    // clearing the list keeps a later disable from touching the same lights again.
    void OnDisable() override {
        for (auto& l : muted_)
            if (l) l->SetEnabled(true);
        muted_.clear();
    }

private:
    std::vector<engine::Ref<engine::Light>> muted_;
};

// The plasma around the nose and belly glows with the hull temperature, and the horizon with it.
class ReentryHeat : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> glow;
    engine::Ref<engine::ParticleEmitter> plasma;
    engine::Ref<engine::ParticleEmitter> sparks;  // glowing bits torn off the nose, hot hull only

protected:
    // Runs after the ordinary updates and derives all effects from one clamped value t, so they
    // stay in step. Without a controller t is 0 and the effects show a cool hull.
    void OnLateUpdate() override {
        GameController* gc = GameController::instance.Get();
        const float t = gc ? std::clamp(gc->temperature, 0.0f, 1.0f) : 0;
        // The alpha grows with the square of t, so the shell stays faint for long and then flares:
        // 0.06 at t = 0, 0.21 at 0.5, 0.66 at 1. Green and blue fall meanwhile, which turns the
        // yellowish glow to deep orange.
        if (engine::MeshRenderer* g = glow.Get())
            g->material()->color = {1, 0.75f - 0.35f * t, 0.25f - 0.15f * t, 0.06f + 0.6f * t * t};
        if (engine::ParticleEmitter* p = plasma.Get()) {
            // Linear in t: 8 particles a second when cool, 63 at t = 0.5, 118 at full heat. Only
            // the start colour is rewritten here; the end colour stays as BuildShuttle set it.
            p->rateOverTime = 8 + 110 * t;
            p->startColor = {1, 0.8f - 0.4f * t, 0.4f - 0.3f * t, 0.3f + 0.6f * t};
        }
        // Sparks need more than 0.2 of heat; below that the max holds the rate at 0 instead of
        // letting it go negative. At t = 0.6 the rate is 96, at t = 1 it is 192.
        if (engine::ParticleEmitter* p = sparks.Get()) p->rateOverTime = 240 * std::max(0.0f, t - 0.2f);
        // This is a global render setting and is written on every late update, so a horizon colour
        // set elsewhere lasts only until the next one while this component runs.
        engine::RenderSettings::skyBottomColor = kSkyBottomCool + (kSkyBottomHot - kSkyBottomCool) * t;
    }
};

SectionLook::Look ReentryLook() {
    SectionLook::Look l;
    l.skyTop = {0.01f, 0.01f, 0.06f};
    l.skyBottom = kSkyBottomCool;
    l.ambient = {0.34f, 0.28f, 0.28f};
    l.stars = true;
    return l;
}

// Nests three objects: the shuttle carries the position, Shake takes the tween's rotation, and the
// model holds the fixed pitch, so none of them overwrites another's transform. The explosion, the
// air specks and the camera rig hang from the shuttle itself, which keeps the shaking out of the
// picture's frame.
void BuildShuttle(GameController& gc, Transform* root) {
    auto* shuttle = SceneObject::Create("ReentryShuttle", root);
    gc.shuttleScene8 = shuttle;
    // The shake turns this object about z; the model sits in it at its re-entry attitude.
    auto* shake = SceneObject::Create("Shake", shuttle->transform());
    auto* tween = shake->AddComponent<engine::RotationTween>();
    tween->style = engine::TweenStyle::PingPong;
    tween->duration = 0.07f;
    // The shake follows scaled time, so it stops when the game time does.
    tween->ignoreTimeScale = false;
    // Both ends are zero, so the tween runs without turning anything until its ends are set apart
    // through the controller's reference.
    tween->from = tween->to = glm::vec3(0);
    gc.tweenShuttleScene8 = tween;
    auto* model = props::ShuttleModel("Model", shake->transform());
    model->transform()->SetLocalEulerAngles({kAttitude, 0, 0});

    auto* heat = shuttle->AddComponent<ReentryHeat>();
    // A unit sphere stretched to a long, flat shell under the belly. It is a child of the model
    // and so pitches with it. The colour given here holds only until ReentryHeat rewrites it.
    heat->glow = Part("Plasma", model->transform(), content::MakeSphere(1, 24, 14),
                      props::Halo("Plasma", {1, 0.6f, 0.2f, 0.1f}), {0, -0.75f, -1.2f}, {1.9f, 0.9f, 3.6f});
    // The rate and start colour are only first values, since ReentryHeat replaces both; lifetime,
    // speed, spread and end colour stay as given. The direction is in the model's space: backward
    // and slightly up.
    heat->plasma = props::Plume("PlasmaTrail", model->transform(), {0, -0.8f, -2.6f}, {0, 0.25f, 1},
                                {.lifetime = 0.45f,
                                 .rate = 20,
                                 .speed = 14,
                                 .size = 0.9f,
                                 .endScale = 3,
                                 .angle = 25,
                                 .radius = 1.0f,
                                 .start = {1, 0.7f, 0.3f, 0.6f},
                                 .end = {1, 0.25f, 0.05f, 0}});
    // Starts at rate 0 because ReentryHeat alone decides when the hull is hot enough for sparks.
    heat->sparks = props::Plume("Sparks", model->transform(), {0, -0.6f, -3.2f}, {0, 0.15f, 1},
                                {.lifetime = 0.35f,
                                 .rate = 0,
                                 .speed = 26,
                                 .size = 0.14f,
                                 .endScale = 0.5f,
                                 .angle = 35,
                                 .radius = 1.2f,
                                 .start = {1, 0.95f, 0.7f, 1},
                                 .end = {1, 0.45f, 0.1f, 0}});
    gc.flameShuttleScene8 = props::Plume("Flame", model->transform(), {0, 0.4f, 3.5f}, {0, 0, 1},
                                         {.lifetime = 0.2f,
                                          .rate = 60,
                                          .speed = 8,
                                          .size = 0.7f,
                                          .endScale = 2.5f,
                                          .start = {0.8f, 0.88f, 1, 1},
                                          .end = {0.4f, 0.5f, 1, 0}});
    auto* boom = ExplosionBurst::Make("Explosion", shuttle->transform(), 6);
    // Shake holds the model with its plasma, sparks and flame, while the burst and the camera rig
    // are its siblings, so hiding it leaves the blast and the view of it in place.
    boom->hide = shake;
    gc.explosion1 = boom->gameObject();

    // Specks of air ahead that the shuttle rushes through: they show the speed building up.
    props::Plume("Streaks", shuttle->transform(), {0, 0, -60}, {0, 0, 1},
                 {.lifetime = 2.5f,
                  .rate = 70,
                  .speed = 0,
                  .size = 0.22f,
                  .endScale = 1,
                  .radius = 22,
                  .start = {1, 0.85f, 0.7f, 0.8f},
                  .end = {1, 0.55f, 0.3f, 0}})
        ->shape = engine::EmitterShape::Sphere;

    // The rig carries the offset and the camera sits at the rig's origin, so either can be moved
    // without disturbing the other.
    auto* rig = SceneObject::Create("ReentryCameraRig", shuttle->transform());
    rig->transform()->SetLocalPosition(kRigOffset);
    auto* cam = props::SectionCamera("ReentryCamera", rig->transform(), 60);
    // LookAt takes a world point while the aim is shuttle-local; the two agree as long as the
    // section and shuttle sit unrotated at the origin. From 11 behind and 2.6 up, the view then
    // drops 2.4 over 13 units, about 10 degrees down.
    cam->transform()->LookAt(kCameraAim);
    gc.cameraScene8 = cam;
}

// Adds the sun, the globe and the component that animates the descent. Call it after BuildShuttle,
// whose shuttle and camera are read here from the controller.
void BuildWorld(GameController& gc, SceneObject* section) {
    Transform* root = section->transform();
    auto* sunObj = SceneObject::Create("ReentrySun", root);
    sunObj->transform()->SetLocalEulerAngles({-40, 20, 0});
    auto* sun = sunObj->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->intensity = 1.15f;
    sun->color = {1, 1, 1};
    gc.derectionalLight = sun;
    // The sun given to the controller and the one spared by SoleSun must be the same light, or a
    // tint would land on a light that is switched off.
    section->AddComponent<SoleSun>()->sun = sun;

    auto* descent = section->AddComponent<ReentryDescent>();
    descent->earth = ReentryDescent::BuildEarth(root);
    descent->shuttle = gc.shuttleScene8;
    descent->camera = gc.cameraScene8 ? gc.cameraScene8->gameObject() : nullptr;
    descent->cameraAim = kCameraAim;
}

// Carries the two parts of a finished gauge back to BuildHud: the slider for its value and the
// group for its visibility. The HUD tree holds the objects; these are plain pointers.
struct Gauge {
    engine::Slider* slider;
    engine::FadeGroup* group;
};

// Builds one gauge in a corner of the HUD. The bar runs from colour `from` to colour `to`, and the
// icon takes `to`, the colour of the high end.
Gauge MakeGauge(const char* name, Transform* hud, glm::vec2 anchor, glm::vec2 pos, const char* key,
                glm::vec4 from, glm::vec4 to, content::IconKind icon) {
    auto* root = ui::MakeRect(name, hud, anchor, pos, {330, 96}, anchor);
    auto* group = root->gameObject()->AddComponent<engine::FadeGroup>();
    // Invisible until the group's alpha is raised through the controller. It takes no input
    // either, so a press on this corner still reaches whatever lies below.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* back = ui::MakeFill("Back", root->transform())->gameObject()->AddComponent<engine::Image>();
    back->color = ui::palette::kShade;
    back->cornerRadius = 24;
    back->raycastTarget = false;
    ui::MakeIcon("Icon", root->transform(), icon, {0, 0.5f}, {38, -10}, 44, to);
    // The brackets mark the text as a key, as in [temperature], rather than the words to show.
    ui::MakeLabel("Caption", root->transform(), {0.5f, 1}, {24, -22}, {260, 34}, std::string("[") + key + "]",
                  26, ui::palette::kTextSoft, engine::TextAnchor::MiddleCenter, true);
    auto* slider = MakeGaugeBar(root->transform(), {.position = {70, 18}, .from = from, .to = to});
    return {slider, group};
}

// Built like a gauge but with fixed text, so the group that fades it is all the caller needs.
engine::FadeGroup* MakeWarning(const char* name, Transform* hud, glm::vec2 anchor, glm::vec2 pos,
                               const char* key) {
    // Two lines tall: the long languages wrap the warning.
    auto* root = ui::MakeRect(name, hud, anchor, pos, {330, 84}, anchor);
    auto* group = root->gameObject()->AddComponent<engine::FadeGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* back = ui::MakeFill("Back", root->transform())->gameObject()->AddComponent<engine::Image>();
    back->color = ui::palette::kDanger;
    back->cornerRadius = 22;
    back->raycastTarget = false;
    ui::MakeLabel("Text", root->transform(), {0.5f, 0.5f}, {0, 0}, {320, 80}, std::string("[") + key + "]",
                  24, ui::palette::kText, engine::TextAnchor::MiddleCenter, true);
    return group;
}

// Temperature goes to the left corner and acceleration to the right, hence the negative x offset
// there. The gauges start 30 up and are 96 tall, so they end at 126; the warnings start at 140 and
// clear them by 14.
void BuildHud(GameController& gc, LevelContext& ctx) {
    Transform* hud = MissionHudRoot(ctx)->transform();
    const Gauge heat = MakeGauge("TemperatureGauge", hud, {0, 0}, {30, 30}, "temperature",
                                 {1, 0.85f, 0.3f, 1}, {0.95f, 0.2f, 0.12f, 1}, content::IconKind::Star);
    const Gauge force =
        MakeGauge("AccelerationGauge", hud, {1, 0}, {-30, 30}, "acceleration", {0.3f, 0.85f, 0.5f, 1},
                  {0.95f, 0.25f, 0.3f, 1}, content::IconKind::ArrowDown);
    gc.temperatureSlider = heat.slider;
    gc.temperatureSliderAlpha = heat.group;
    gc.accelerationSlider = force.slider;
    gc.accelerationSliderAlpha = force.group;
    // The field numbers don't follow the order on screen: tutor2 is the temperature warning and
    // tutor1 the acceleration one. Swapping them would warn about the wrong gauge.
    gc.tutor2Scene8 = MakeWarning("WarnTemperature", hud, {0, 0}, {30, 140}, "warn_temperature");
    gc.tutor1Scene8 = MakeWarning("WarnAcceleration", hud, {1, 0}, {-30, 140}, "warn_acceleration");
    gc.tutor0Scene8 = MakeStageHint(hud, {.name = "ReentryHint",
                                          .key = "hint_reentry",
                                          .untilState = stage::kReentryFadeIn,
                                          .anchor = {0.5f, 0.8f},
                                          .gesture = StageHint::Gesture::Hold,
                                          .icon = content::IconKind::Hand,
                                          .iconOffset = {0, -120}});
}

}  // namespace

// Expects a controller, at least six sections and a mission HUD already in place; none of these is
// checked here.
void BuildReentrySection(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    const LevelSettings& s = LevelSettings::Load();
    // The second argument stands in when the settings have no such entry. At the default 0.1 the
    // stage opens calm: plasma at 19 a second, no sparks, and a glow alpha of 0.066.
    gc.temperature = s.Float("temperature", 0.1f);
    gc.acceleration = s.Float("acceleration", 0.3f);
    gc.speedScene8 = s.Float("speedScene8", 0.5f);

    SceneObject* section = ctx.sections[5];
    section->AddComponent<SectionLook>()->look = ReentryLook();
    BuildShuttle(gc, section->transform());
    BuildWorld(gc, section);
    BuildHud(gc, ctx);
}

}  // namespace game
