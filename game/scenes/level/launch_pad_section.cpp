#include "game/scenes/level/launch_pad_section.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/image.h"
#include "engine/ui/world_text.h"
#include "game/content/mesh_builder.h"
#include "game/content/sprite_painter.h"
#include "game/mission/fuel.h"
#include "game/mission/game_controller.h"
#include "game/mission/game_controller_setter.h"
#include "game/mission/my_button.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/level/lift_off_camera.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/monitor_mirror.h"
#include "game/scenes/level/panel_view_fit.h"
#include "game/scenes/level/start_key_beacon.h"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::SceneObject;
using engine::Transform;

// Where the camera stands at the desk and how its mount is pitched: the controller turns the
// camera's own angles toward (16, 0, 0), and the mount's -28 degrees make that a look 12 degrees
// down onto the desk, with the rocket beyond it. The desk stands behind the camera of the
// rocket-choice screen, so the camera backs up to it and the lift-off shows over the desk.
constexpr glm::vec3 kMountPitch{-28, 0, 0};
constexpr glm::vec3 kPanelView{0, 1.75f, 15.5f};
constexpr float kDeskZ = 13.55f;
constexpr float kKeyPitch = 0.34f;  // spacing of the keys on the desk
constexpr float kPadTop = 0.6f;     // the rockets stand on the pad at this height

struct Looks {
    MaterialPtr dark = engine::Material::Create("DeskBody", {0.16f, 0.18f, 0.24f, 1});
    MaterialPtr deskTop = engine::Material::Create("DeskTop", {0.24f, 0.27f, 0.36f, 1});
    MaterialPtr key = engine::Material::Create("Key", {0.86f, 0.88f, 0.92f, 1});
    MaterialPtr bar = engine::Material::Create("TimeBar", {1.0f, 0.72f, 0.18f, 1});
};

engine::MeshRenderer* Part(const std::string& name, Transform* parent, engine::MeshPtr mesh,
                           const MaterialPtr& m, glm::vec3 pos, glm::vec3 scale = glm::vec3(1),
                           glm::vec3 euler = glm::vec3(0)) {
    auto* obj = SceneObject::Create(name, parent);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->SetLocalScale(scale);
    obj->transform()->SetLocalEulerAngles(euler);
    auto* r = obj->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(m);
    return r;
}

// A quad in the local XY plane facing +z, uvs upright (texture row 0 at the top).
engine::MeshPtr MakeQuad() {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "quad";
    m->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->normals.assign(4, {0, 0, 1});
    m->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

MaterialPtr Glyph(const engine::SpritePtr& sprite, glm::vec4 color) {
    auto m = engine::Material::Create("Glyph", color);
    m->texture = sprite->texture;
    m->unlit = true;
    m->transparent = true;
    return m;
}

// The launch flame under the rocket; its first child is the full-thrust flame.
void BuildFlame(GameController& gc, Transform* rocket) {
    auto* obj = SceneObject::Create("LaunchFlame", rocket);
    obj->transform()->SetLocalPosition({0, kPadTop + 0.05f, 0});
    obj->transform()->SetLocalEulerAngles({-90, 0, 0});  // the cone opens downwards
    auto* flame = obj->AddComponent<engine::ParticleEmitter>();
    flame->Setup({.startLifetime = 0.25f,
                  .rateOverTime = 70,
                  .startSpeed = 3,
                  .startSize = 0.5f,
                  .endSizeScale = 2.2f,
                  .startColor = {1.0f, 0.75f, 0.25f, 1},
                  .endColor = {0.9f, 0.2f, 0.05f, 0},
                  .shapeAngle = 12,
                  .shapeRadius = 0.3f,
                  .world = true});
    auto* full = SceneObject::Create("FullThrust", obj->transform());
    full->AddComponent<engine::ParticleEmitter>()->Setup({.startLifetime = 0.9f,
                                                          .rateOverTime = 160,
                                                          .startSpeed = 6,
                                                          .startSize = 0.9f,
                                                          .endSizeScale = 3.5f,
                                                          .startColor = {1.0f, 0.9f, 0.55f, 1},
                                                          .endColor = {0.7f, 0.7f, 0.75f, 0},
                                                          .shapeAngle = 18,
                                                          .shapeRadius = 0.4f,
                                                          .world = true});
    full->SetActive(false);
    obj->SetActive(false);
    gc.flameScene3 = flame;
}

// The control desk in front of the panel view: two rows of five keys, the lamps, the time bar,
// the score and the monitor that shows the symbol to answer.
void BuildDesk(GameController& gc, Transform* root, const Looks& looks) {
    // Keys sit in a parent at world height 0 (their rest height is compared with local heights).
    auto* desk = SceneObject::Create("ControlDesk", root);
    desk->transform()->SetLocalPosition({kPanelView.x, 0, kDeskZ});
    Transform* d = desk->transform();
    const auto box = content::MakeBox(glm::vec3(1));
    Part("Body", d, box, looks.dark, {0, 0.45f, 0}, {2.3f, 0.9f, 0.9f});
    Part("Top", d, box, looks.deskTop, {0, 0.93f, 0}, {2.4f, 0.06f, 1.0f});
    // A low back panel, so the rocket's base and its flame show over it.
    Part("Back", d, box, looks.dark, {0, 1.255f, -0.42f}, {2.4f, 0.62f, 0.12f});

    const auto symbols = content::MakeSymbols(128);
    const auto quad = MakeQuad();
    const glm::vec3 keySize{0.27f, 0.07f, 0.25f};
    const auto keyMesh = content::MakeBox(keySize);
    for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
        const int row = i / 5, col = i % 5;
        auto* key = SceneObject::Create("PanelKey" + std::to_string(i), d);
        key->transform()->SetLocalPosition({(col - 2) * kKeyPitch, 1.0f, 0.28f - row * kKeyPitch});
        auto* r = key->AddComponent<engine::MeshRenderer>();
        r->mesh = keyMesh;
        r->SetSharedMaterial(looks.key);
        key->AddComponent<engine::BoxCollider>()->SetSize(keySize);
        key->AddComponent<MyButton>();
        Part("Cap", key->transform(), quad, Glyph(symbols[static_cast<size_t>(i)], {0.08f, 0.12f, 0.28f, 1}),
             {0, 0.0365f, 0}, {0.2f, 0.2f, 1}, {-90, 0, 0});
        gc.buttons.push_back(key);
    }
    SceneObject::Create("StartKeyBeacon", gc.buttons[1]->transform())->AddComponent<StartKeyBeacon>();
    gc.symbols = symbols;

    // Lamps in a row under the monitor, one per right answer.
    const auto lampMesh = content::MakeSphere(0.5f, 14, 8);
    for (int i = 0; i < 10; ++i) {
        auto* lamp =
            Part("Lamp" + std::to_string(i), d, lampMesh, engine::Material::Create("Lamp", {1, 1, 1, 1}),
                 {-0.9f + 0.2f * i, 1.04f, -0.35f}, glm::vec3(0.085f));
        lamp->material()->unlit = true;
        gc.lamps.push_back(lamp);
    }

    // The time bar shrinks toward its left end: the bar hangs from a pivot at that end.
    auto* pivot = SceneObject::Create("TimeBar", d);
    pivot->transform()->SetLocalPosition({-0.95f, 1.47f, -0.34f});
    Part("Bar", pivot->transform(), box, looks.bar, {0.55f, 0, 0}, {1.1f, 0.06f, 0.04f});
    gc.timerSlider = pivot;

    auto* score = SceneObject::Create("Score", d);
    score->transform()->SetLocalPosition({0.75f, 1.23f, -0.34f});
    auto* text = score->AddComponent<engine::WorldText>();
    text->SetText("0");
    text->characterSize = 0.24f;
    text->bold = true;
    text->color = {0.4f, 1.0f, 0.5f, 1};
    gc.tempIndicator = text;

    // The monitor: the symbol display the controller writes, shown on the desk's screen.
    auto* screen = Part("Monitor", d, quad, engine::Material::Create("Screen", {0.3f, 1.0f, 0.8f, 1}),
                        {0.0f, 1.23f, -0.35f}, {0.24f, 0.24f, 1});
    screen->material()->unlit = true;
    screen->material()->transparent = true;
    Part("ScreenFrame", d, box, engine::Material::Create("ScreenGlass", {0.02f, 0.05f, 0.07f, 1}),
         {0.0f, 1.23f, -0.37f}, {0.3f, 0.3f, 0.02f});
    auto* display = screen->gameObject()->AddComponent<engine::Image>();  // never drawn: not on a canvas
    display->sprite = symbols.front();
    gc.monitor = display;
    screen->gameObject()->AddComponent<MonitorMirror>();
}

// The level's camera becomes the pad camera: it moves into a pitched mount of the section (so it
// goes off with the section after lift-off) and keeps the pose of the rocket-choice view.
void BuildCamera(GameController& gc, LevelContext& ctx, Transform* root) {
    auto* mount = SceneObject::Create("PadCameraMount", root);
    mount->transform()->SetLocalEulerAngles(kMountPitch);
    SceneObject* cam = ctx.mainCamera;
    if (!cam) {
        cam = SceneObject::Create("PadCamera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 3.3f, 12.5f});
        cam->transform()->LookAt({0, 2.7f, 0});
        cam->AddComponent<engine::Camera>()->fieldOfView = 42;
    }
    cam->transform()->SetParent(mount->transform(), true);
    gc.cameraScene1 = cam;
    cam->GetOrAddComponent<LiftOffCamera>()->rocket = gc.rocketScene3;
    auto* point = SceneObject::Create("PanelView", root);
    point->transform()->SetPosition(kPanelView);
    auto* fit = point->AddComponent<PanelViewFit>();
    fit->wide = kPanelView;
    // On a tall screen the view rises and backs off a little: the key rows still span it, seen more
    // from above (taller keys) and low on the screen, where a thumb reaches.
    fit->narrowOffset = {0, 1.035f, 0.57f};
    gc.movePoint1Scene2 = point;
}

// The rocket that lifts off: a parent at the pad's origin, carrying the rocket stand with every
// rocket model (the lift-off places it from height 0 upwards).
void BuildLaunchRocket(GameController& gc, Transform* root) {
    if (gc.rocketScene3) return;
    auto* rocket = SceneObject::Create("LaunchRocket", root);
    if (Transform* stand = root->Find("RocketStand")) stand->SetParent(rocket->transform(), true);
    gc.rocketScene3 = rocket;
}

// The three fuel values live below the controller, so they outlive none of its hooks.
void BuildFuel(GameController& gc) {
    const LevelSettings& s = LevelSettings::Load();
    Transform* parent = gc.gameObject()->transform();
    auto make = [&](const char* name, const std::string& key, float def) {
        auto* f = SceneObject::Create(name, parent)->AddComponent<Fuel>();
        f->fuelKey = key;
        f->defaultValue = def;
        return f;
    };
    Fuel* tank = make("FuelTank", s.String("fuelTankKey", "FuelTankModel"), s.Float("fuelTankDefault", 100));
    Fuel* current =
        make("CurrentFuel", s.String("currentFuelKey", "CurrentFuel"), s.Float("currentFuelDefault", 0));
    Fuel* perTap = make("FuelPerTap", s.String("fuelPerTapKey", "FuelStationCoefficient"),
                        s.Float("fuelPerTapDefault", 7));
    auto* setter = SceneObject::Create("FuelSetter", parent)->AddComponent<GameControllerSetter>();
    setter->gameController = &gc;
    setter->fuelTankModel = tank;
    setter->currentFuel = current;
    setter->fuelStationCoeffient = perTap;
    gc.timeTap1 = s.Float("timeTap1", 6);
}

void BuildHints(GameController& gc, LevelContext& ctx) {
    Transform* hud = MissionHudRoot(ctx)->transform();
    // At the foot of a wide screen, beside the gauge in the corner and below the rocket's legs, where
    // the taps on the rocket leave it readable, with the hand above its end, clear of a long caption;
    // it starts at the gauge, so no sliver of the pad's front shows between them. A tall screen has
    // room for it above the gauge.
    gc.tutor1.push_back(MakeStageHint(hud, {.name = "HintFuelTap",
                                            .key = "hint_fuel_tap",
                                            .untilState = stage::kFuelling,
                                            .anchor = {0.5f, 0},
                                            .position = {145, 70},
                                            .width = 776,
                                            .gesture = StageHint::Gesture::Tap,
                                            .icon = content::IconKind::Hand,
                                            .iconOffset = {307, 110}}));
    // Beside the timer it speaks of on a wide screen, on the side away from the pause button, as the
    // row below it would cover the rocket's nose.
    gc.tutor1.push_back(MakeStageHint(hud, {.name = "HintFuelTimer",
                                            .key = "hint_fuel_timer",
                                            .untilState = stage::kFuelling,
                                            .anchor = {0.5f, 1},
                                            .position = {-352, -58},
                                            .width = 440}));
    gc.tutor3 = MakeStageHint(hud, {.name = "HintPanelStart",
                                    .key = "hint_panel_start",
                                    .untilState = stage::kStartKey,
                                    .anchor = {0.5f, 1},
                                    .position = {0, -150}});  // the key itself is marked (StartKeyBeacon)
    // The symbol task explains itself while it runs (no stage shows this one: it waits for 7).
    auto* symbolsHint = MakeStageHint(hud, {.name = "HintSymbols",
                                            .key = "hint_symbols",
                                            .untilState = stage::kSymbolAnswer,
                                            .anchor = {0.5f, 1},
                                            .position = {0, -150},
                                            .keyCaps = {"1", "\u2026", "0"},
                                            .padGlyphs = {"\u25C0", "\u25B6", "A"}});
    symbolsHint->GetComponent<StageHint>()->fromState = 7;
    symbolsHint->SetActive(true);
}

}  // namespace

void BuildLaunchPadSection(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    Transform* root = ctx.sections[0]->transform();
    const Looks looks;
    BuildLaunchRocket(gc, root);
    BuildFlame(gc, gc.rocketScene3->transform());
    BuildDesk(gc, root, looks);
    BuildCamera(gc, ctx, root);
    BuildFuel(gc);
    BuildHints(gc, ctx);
}

}  // namespace game
