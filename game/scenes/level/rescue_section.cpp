/*
 * Builds the rescue stage under one section: the player's craft, a side-on camera on a movable
 * mount, the distant scenery, the score panel and two spawners. Cosmonauts, debris and the hit
 * explosion are registered as named templates with maker functions, and the spawners and
 * controller refer to them by name. Those makers draw on shared sets of meshes and materials,
 * created once at load. Registration comes before the names are handed out, and the craft is built
 * before the spawners that are pointed at it.
 */
#include "game/scenes/level/rescue_section.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/mesh_builder.h"
#include "game/flow/destroy_after_time.h"
#include "game/mission/cosmonaut.h"
#include "game/mission/game_controller.h"
#include "game/mission/rocket_movement_scene5.h"
#include "game/mission/spawn_cosmonaut.h"
#include "game/mission/spawn_wreckage.h"
#include "game/mission/wreckage.h"
#include "game/scenes/level/explosion_burst.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/return_props.h"
#include "game/scenes/level/section_look.h"
#include "game/scenes/level/tumble_spin.h"
#include "game/scenes/responsive_layout.h"
#include "game/scenes/responsive_pose.h"
#include "game/scenes/tall_screen_fov.h"
#include "game/scenes/ui_kit.h"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::MeshPtr;
using engine::SceneObject;
using engine::Transform;
using props::Paint;
using props::Part;

// Radii of the sphere colliders, which ignore the models' real outlines. Craft and debris touch
// when their centres are 1.6 + 1.4 = 3 units apart. The cosmonaut and debris radii also size their
// halos, so the glow shows the true reach of the collider.
constexpr float kCraftRadius = 1.6f;
constexpr float kCosmonautRadius = 1.4f;
constexpr float kDebrisRadius = 1.4f;
// The camera rides on the mount 20 units ahead of the craft and looks at the flight from the
// side (+x), a little ahead of the craft, so what comes at it shows from the right.
constexpr glm::vec3 kMountStart{0, 0, -20};
// Both offsets are relative to the mount. With the mount at its start, the camera stands at (40,
// 3, -8) and looks at (0, -2, -14), which is 14 units ahead of a craft at the origin.
constexpr glm::vec3 kCameraOffset{40, 3, 12};
constexpr glm::vec3 kLookOffset{0, -2, 6};
// The tall-screen pair: the camera stands at 52 instead of 40, and the aim moves from z = -14 to z
// = -9, closer to the craft.
constexpr glm::vec3 kCameraOffsetPortrait{52, 3, 14};
constexpr glm::vec3 kLookOffsetPortrait{0, -2, 11};
constexpr float kFarRocksLiftTall = 70;  // the upper scenery rocks clear the top of a tall view

// A vector in a random direction whose length is exactly `speed`, so objects given the same speed
// differ in how they turn but not in the size of the spin.
glm::vec3 RandomSpin(float speed) { return engine::Random::OnUnitSphere() * speed; }

// What the templates' instances share, made once while the stage loads: they are spawned all
// through the stage.
struct CosmonautLook {
    // The initialisers do all the work when the struct is constructed. Every cosmonaut points at
    // these same materials, so changing one of them at run time would recolour all cosmonauts at
    // once.
    MaterialPtr suit = Paint("Suit", {0.95f, 0.95f, 0.93f, 1});
    MaterialPtr visor = Paint("Visor", {0.95f, 0.7f, 0.2f, 1}, {0.35f, 0.22f, 0.02f});
    MaterialPtr pack = Paint("Backpack", {0.7f, 0.72f, 0.76f, 1});
    MaterialPtr beacon = Paint("Beacon", {1, 0.3f, 0.2f, 1}, {1, 0.25f, 0.1f});
    MaterialPtr glow = props::Halo("CosmonautGlow", {0.5f, 0.9f, 1, 0.16f});
    MeshPtr body = content::MakeCapsule(0.45f, 1.5f, 16, 6);
    MeshPtr helmet = content::MakeSphere(0.42f, 18, 12);
    MeshPtr glass = content::MakeSphere(0.3f, 16, 10);
    MeshPtr box = content::MakeBox();
    MeshPtr lamp = content::MakeSphere(0.09f, 10, 6);
    MeshPtr arm = content::MakeCapsule(0.15f, 1.0f, 10, 4);
    MeshPtr leg = content::MakeCapsule(0.18f, 1.1f, 10, 4);
    MeshPtr halo = content::MakeSphere(1, 16, 10);
};
// Built on the first call and kept until the program ends. RegisterTemplates makes that first
// call, so no mesh is generated in the middle of the flight.
const CosmonautLook& CosmonautParts() {
    static const CosmonautLook look;
    return look;
}

// The debris counterpart of CosmonautLook, shared by all three kinds under the same rule: treat
// the contents as read-only.
struct DebrisLook {
    MaterialPtr metal = Paint("DebrisMetal", {0.55f, 0.55f, 0.58f, 1});
    MaterialPtr burnt = Paint("DebrisBurnt", {0.22f, 0.2f, 0.2f, 1});
    MaterialPtr cells = Paint("DebrisCells", {0.12f, 0.2f, 0.5f, 1}, {0.02f, 0.05f, 0.15f});
    MaterialPtr rock = Paint("DebrisRock", {0.45f, 0.40f, 0.36f, 1});
    MaterialPtr warn = props::Halo("DebrisWarn", {1, 0.35f, 0.2f, 0.12f});
    MeshPtr box = content::MakeBox();
    MeshPtr boom = content::MakeCylinder(0.08f, 1.6f, 8);
    MeshPtr tank = content::MakeCylinder(0.75f, 1.8f, 18);
    MeshPtr cap = content::MakeSphere(0.75f, 18, 10);
    // Slightly wider than the tank (0.78 against 0.75), so the scorched band lies outside the
    // tank's wall instead of flickering in the same surface.
    MeshPtr scorch = content::MakeCylinder(0.78f, 0.5f, 18);
    MeshPtr lump = content::MakeRock({.seed = 7, .radius = 1.3f, .roughness = 0.5f});
    MeshPtr halo = content::MakeSphere(1, 16, 10);
};
const DebrisLook& DebrisParts() {
    static const DebrisLook look;
    return look;
}

// The maker behind the cosmonaut template. The root holds the collider and the game behaviour and
// never tumbles; only the Model child spins, so the body can roll while the root's orientation
// stays free for other code.
SceneObject* MakeCosmonaut() {
    const CosmonautLook& l = CosmonautParts();
    auto* root = SceneObject::Create("Cosmonaut");
    root->AddComponent<engine::SphereCollider>()->SetRadius(kCosmonautRadius);
    root->AddComponent<Cosmonaut>();
    auto* model = SceneObject::Create("Model", root->transform());
    // Enlarges only the visible body. The collider sits on the root and keeps its radius of 1.4.
    model->transform()->SetLocalScale(glm::vec3(1.3f));
    model->AddComponent<TumbleSpin>()->degreesPerSecond = RandomSpin(25);
    Transform* m = model->transform();
    Part("Body", m, l.body, l.suit, {0, 0, 0});
    Part("Helmet", m, l.helmet, l.suit, {0, 0.95f, 0});
    // The visor looks toward -z and the backpack sits at +z, so the figure faces the way the craft
    // flies before it starts to tumble.
    Part("Visor", m, l.glass, l.visor, {0, 0.97f, -0.2f}, {1, 0.8f, 0.6f});
    Part("Pack", m, l.box, l.pack, {0, 0.3f, 0.42f}, {0.7f, 0.9f, 0.35f});
    Part("Beacon", m, l.lamp, l.beacon, {0, 0.82f, 0.5f});
    // One pass per side: the sign mirrors both the position and the tilt, giving arms at x = -0.62
    // and 0.62 tilted by -35 and 35 degrees.
    for (float side : {-1.0f, 1.0f}) {
        Part("Arm", m, l.arm, l.suit, {side * 0.62f, 0.25f, 0}, glm::vec3(1), {0, 0, side * 35});
        Part("Leg", m, l.leg, l.suit, {side * 0.22f, -0.95f, 0}, glm::vec3(1), {0, 0, side * 8});
    }
    // Hangs from the root, not the model. Under the model the 1.3 scale would swell the halo to
    // 1.82 and it would no longer match the collider.
    Part("Glow", root->transform(), l.halo, l.glow, glm::vec3(0), glm::vec3(kCosmonautRadius));
    return root;
}

// Makes one of three looks with identical collider and behaviour. Kinds 0 and 1 are matched by
// number; any other value gives the rock.
SceneObject* MakeDebris(int kind) {
    const DebrisLook& l = DebrisParts();
    auto* root = SceneObject::Create("Debris");
    root->AddComponent<engine::SphereCollider>()->SetRadius(kDebrisRadius);
    root->AddComponent<Wreckage>();
    auto* model = SceneObject::Create("Model", root->transform());
    model->AddComponent<TumbleSpin>()->degreesPerSecond = RandomSpin(70);
    Transform* m = model->transform();
    switch (kind) {
        case 0:  // a torn solar panel on a bent boom
            Part("Panel", m, l.box, l.cells, {0, 0, 0}, {2.6f, 0.08f, 1.6f}, {0, 0, 12});
            // Shares the panel's 12 degree tilt about z. Its offset lies along z, the axis of that
            // tilt, so the bar stays on the panel's edge: the panel ends at 0.8 and the bar is
            // centred at 0.82.
            Part("Frame", m, l.box, l.metal, {0, 0, 0.82f}, {2.7f, 0.14f, 0.12f}, {0, 0, 12});
            Part("Boom", m, l.boom, l.metal, {1.2f, 0.6f, 0}, glm::vec3(1), {0, 0, 60});
            break;
        case 1:  // half a fuel tank, scorched
            Part("Tank", m, l.tank, l.metal, {0, 0, 0});
            // The tank is 1.8 tall, so 0.9 is its upper end. The sphere has the tank's radius and
            // is flattened to 0.6, which closes that end with a low dome.
            Part("Cap", m, l.cap, l.burnt, {0, 0.9f, 0}, {1, 0.6f, 1});
            Part("Scorch", m, l.scorch, l.burnt, {0, -0.7f, 0});
            break;
        default:  // a lump of rock and metal
            Part("Rock", m, l.lump, l.rock, glm::vec3(0));
            Part("Strut", m, l.box, l.metal, {0.4f, 0.3f, 0}, {1.8f, 0.15f, 0.15f}, {20, 30, 0});
            break;
    }
    // As with the cosmonaut, the halo is on the unscaled root so that its radius equals the
    // collider's.
    Part("Warn", root->transform(), l.halo, l.warn, glm::vec3(0), glm::vec3(kDebrisRadius));
    return root;
}

// Wraps the burst in a root of its own, so the timed removal takes the burst along with it. The
// burst is activated here because a spawned copy has nobody else to start it.
SceneObject* MakeExplosion() {
    auto* root = SceneObject::Create("Explosion");
    ExplosionBurst::Make("Burst", root->transform(), 3)->gameObject()->SetActive(true);
    root->AddComponent<DestroyAfterTime>()->timeBeforeDestroy = 2;
    return root;
}

// The two calls at the top are made for their side effect, creating the shared looks now. Each
// HasTemplate test keeps a template that is already registered, so building the section again
// doesn't register it twice.
void RegisterTemplates() {
    CosmonautParts();
    DebrisParts();
    if (!engine::Resources::HasTemplate(kCosmonautTemplate))
        engine::Resources::RegisterTemplate(kCosmonautTemplate, MakeCosmonaut);
    // The lambda copies i, so each template remembers its own kind. A reference would point at a
    // loop variable that is gone by the time the maker is called.
    for (int i = 0; i < 3; ++i)
        if (!engine::Resources::HasTemplate(kWreckageTemplates[i]))
            engine::Resources::RegisterTemplate(kWreckageTemplates[i], [i] { return MakeDebris(i); });
    if (!engine::Resources::HasTemplate(kRescueExplosionTemplate))
        engine::Resources::RegisterTemplate(kRescueExplosionTemplate, MakeExplosion);
}

// The rigid body, collider and mover all sit on the craft's root, with the visible parts as
// children. The nose points toward -z, so engine parts have positive z.
SceneObject* BuildCraft(Transform* root, const LevelSettings& s) {
    const MaterialPtr hull = Paint("CraftHull", {0.95f, 0.55f, 0.15f, 1});
    const MaterialPtr white = Paint("CraftWhite", {0.92f, 0.92f, 0.94f, 1});
    const MaterialPtr glass = Paint("CraftGlass", {0.15f, 0.3f, 0.5f, 1}, {0.08f, 0.16f, 0.3f});
    auto* craft = SceneObject::Create("RescueCraft", root);
    auto* body = craft->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // Held still by its mover; a debris hit releases it and it tumbles.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    craft->AddComponent<engine::SphereCollider>()->SetRadius(kCraftRadius);
    craft->AddComponent<RocketMovementScene5>()->speed = s.Int("rescueCraftSpeed", 20);
    Transform* c = craft->transform();
    // Capsules and cylinders are generated upright, along y; the 90 degree turn about x lays them
    // along the flight direction.
    Part("Fuselage", c, content::MakeCapsule(0.6f, 3.6f, 20, 8), white, glm::vec3(0), glm::vec3(1),
         {90, 0, 0});
    Part("Cockpit", c, content::MakeSphere(0.45f, 16, 10), glass, {0, 0.35f, -0.9f}, {1, 0.7f, 1.4f});
    Part("Band", c, content::MakeCylinder(0.62f, 0.5f, 20), hull, {0, 0, 0.4f}, glm::vec3(1), {90, 0, 0});
    for (float side : {-1.0f, 1.0f}) {
        // The yaw changes sign with the side, so both wing tips sweep back toward +z.
        Part("Wing", c, content::MakeBox(), hull, {side * 1.2f, -0.1f, 0.8f}, {1.9f, 0.1f, 1.1f},
             {0, side * -20, 0});
        Part("Fin", c, content::MakeBox(), hull, {side * 0.4f, 0.6f, 1.4f}, {0.08f, 0.8f, 0.7f},
             {0, 0, side * 25});
    }
    Part("Nozzle", c, content::MakeCone(0.35f, 0.45f, 0.5f, 16), Paint("CraftNozzle", {0.3f, 0.3f, 0.33f, 1}),
         {0, 0, 2.0f}, glm::vec3(1), {90, 0, 0});
    // The particles live in the craft's space, so the flame stays attached to the nozzle instead
    // of being left behind as the craft flies. At speed 6 for 0.35 seconds it reaches about 2
    // units.
    props::Plume("CraftFlame", c, {0, 0, 2.3f}, {0, 0, 1},
                 {.lifetime = 0.35f,
                  .rate = 50,
                  .speed = 6,
                  .size = 0.5f,
                  .endScale = 2,
                  .start = {0.6f, 0.85f, 1, 1},
                  .end = {0.3f, 0.4f, 1, 0},
                  .world = false});
    return craft;
}

// Splits the camera in two: the mount travels with the flight, and the camera keeps a local offset
// from it that depends on the screen's shape.
void BuildCamera(GameController& gc, Transform* root) {
    auto* mount = SceneObject::Create("RescueCameraMount", root);
    mount->transform()->SetLocalPosition(kMountStart);
    auto* cam = props::SectionCamera("RescueCamera", mount->transform(), 50);
    cam->transform()->SetLocalPosition(kCameraOffset);
    // LookAt needs a world point, so the mount's start is added to the mount-local offset. This
    // holds while the section root is unrotated at the origin.
    cam->transform()->LookAt(kMountStart + kLookOffset);
    // A tall screen is too narrow for the side view: it backs off, widens and looks nearer the
    // craft, which then sits by the left edge with the oncoming objects to its right.
    auto* pose = cam->gameObject()->AddComponent<scenes::ResponsivePose>();
    // The same values as set directly above, so a wide screen keeps the first placement. These are
    // mount-local, which is why kMountStart is not added here.
    pose->landscapePosition = kCameraOffset;
    pose->landscapeLookAt = kLookOffset;
    pose->portraitPosition = kCameraOffsetPortrait;
    pose->portraitLookAt = kLookOffsetPortrait;
    auto* fit = cam->gameObject()->AddComponent<scenes::AspectCameraFit>();
    // Equal to the field of view given to SectionCamera; change both together.
    fit->landscapeFov = 50;
    fit->portraitFov = 62;
    // The controller gets the mount and not the camera, so moving it carries the camera along
    // without fighting ResponsivePose over the camera's own position.
    gc.cameraPointScene7 = mount;
}

void BuildBackdrop(Transform* root) {
    auto* earth = SceneObject::Create("Earth", root);
    // The globe's radius is 480, so its top lies at y = -370, far below the lane. The air is a
    // see-through shell 15 units larger.
    earth->transform()->SetLocalPosition({-1000, -850, -300});
    Part("Ocean", earth->transform(), content::MakeSphere(1, 64, 32),
         Paint("Earth", {0.16f, 0.36f, 0.72f, 1}), glm::vec3(0), glm::vec3(480));
    Part("Air", earth->transform(), content::MakeSphere(1, 48, 24),
         props::Halo("EarthAir", {0.5f, 0.75f, 1, 0.2f}), glm::vec3(0), glm::vec3(495));
    // Far rocks that the flight slides past, so the motion reads. They are scenery, and look it:
    // far behind the lane and at the screen's top and bottom edges, big, smooth, in the dusky blue
    // of the distance, where the debris is near, faceted, grey and glows red.
    const auto rocks = content::MakeRocks(6, 11, false);
    const MaterialPtr stone = Paint("FarRock", {0.20f, 0.22f, 0.34f, 1}, {0.03f, 0.035f, 0.07f});
    // The taller view of a tall screen reaches the upper row, which would then pass behind the timer,
    // the pause button and the score: there it rides above the picture, and the lower row, over the
    // Earth, shows the motion.
    auto* above = SceneObject::Create("FarRocksAbove", root);
    auto* lift = above->AddComponent<scenes::ResponsivePose>();
    // Lifts the upper row from y 100..140 to 170..210 on a tall screen. On a wide one the group
    // stays where it was built.
    lift->portraitPosition = {0, kFarRocksLiftTall, 0};
    // Odd rocks go above the lane and even ones below. Depth falls by 11 per rock, from z = 60 to
    // z = -325, so rocks of one row are 22 units apart along the flight.
    for (int i = 0; i < 36; ++i) {
        // Between -170 and -230, on the far side of the lane from the camera at positive x.
        const float x = -170 - 60 * engine::Random::Value();
        const float side = i % 2 ? 1.0f : -1.0f;
        const float y = side * (100 + 40 * engine::Random::Value());  // past the lane's top and bottom
        const float z = 60 - 11 * static_cast<float>(i);
        const float size = 7 + 12 * engine::Random::Value();
        // Only the upper rocks are children of the lifted group. The modulo cycles through the
        // rock meshes, so the list may be any length but not empty.
        auto* r = Part("FarRock", side > 0 ? above->transform() : root,
                       rocks[static_cast<size_t>(i) % rocks.size()], stone, {x, y, z}, glm::vec3(size));
        r->gameObject()->AddComponent<TumbleSpin>()->degreesPerSecond = RandomSpin(4);
    }
}

// Builds the score panel and the swipe hint. The panel is hidden at alpha 0 until the controller's
// group reference raises it, and it lets input through, so a swipe may start on top of it.
void BuildHud(GameController& gc, LevelContext& ctx) {
    Transform* hud = MissionHudRoot(ctx)->transform();
    auto* panel = ui::MakeRect("CosmonautScore", hud, {0, 1}, {40, -40}, {300, 110}, {0, 1});
    // A tall screen has no room beside the timer: the score goes below it.
    auto* place = panel->gameObject()->AddComponent<ui::ResponsiveLayout>();
    // Repeats the position passed to MakeRect above; keep the two in step, or the panel will move
    // when the layout is applied.
    place->landscape = {.anchor = {0, 1}, .pos = {40, -40}};
    place->portrait = {.anchor = {0, 1}, .pos = {24, -140}};
    auto* back = panel->gameObject()->AddComponent<engine::Image>();
    back->color = ui::palette::kShade;
    back->cornerRadius = 26;
    back->raycastTarget = false;
    auto* group = panel->gameObject()->AddComponent<engine::FadeGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    gc.cosmonautLabelAlpha = group;
    ui::MakeLabel("Caption", panel->transform(), {0.5f, 1}, {0, -24}, {280, 36}, "[cosmonauts]", 26,
                  ui::palette::kTextSoft, engine::TextAnchor::MiddleCenter, true);
    auto* label = ui::MakeLabel("Score", panel->transform(), {0.5f, 0}, {0, 36}, {280, 60}, "0/0", 48,
                                ui::palette::kTitle, engine::TextAnchor::MiddleCenter, true);
    // Keeps the score on one line however wide the numbers grow.
    label->wrap = false;
    gc.labelScore = label;
    gc.tutor0Scene5 = MakeStageHint(hud, {.name = "RescueHint",
                                          .key = "hint_rescue",
                                          .untilState = stage::kRescueFadeIn,
                                          .anchor = {0.5f, 0.2f},
                                          .gesture = StageHint::Gesture::SwipeVertical,
                                          .icon = content::IconKind::Hand,
                                          .iconOffset = {-380, 150}});
}

}  // namespace

// Expects a controller, at least five sections and a built mission HUD. The settings' values win
// over the numbers given here, which serve only as defaults.
void BuildRescueSection(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    const LevelSettings& s = LevelSettings::Load();
    gc.timeScene7 = s.Float("timeScene7", 55);
    gc.scoreForWin = s.Int("scoreForWin", 5);
    RegisterTemplates();
    // The field holds a template name, not an object. An empty one gets the template registered
    // just above; a name that is already set is kept.
    if (gc.explosion0.empty()) gc.explosion0 = kRescueExplosionTemplate;

    SceneObject* section = ctx.sections[4];
    Transform* root = section->transform();
    section->AddComponent<SectionLook>()->look = SectionLook::Space();
    SceneObject* craft = BuildCraft(root, s);
    BuildCamera(gc, root);
    auto* spawners = SceneObject::Create("RescueSpawners", root);
    auto* cosmonauts = spawners->AddComponent<SpawnCosmonaut>();
    // Both spawners receive the same craft, so what they make is placed in relation to one player.
    cosmonauts->playerTrans = craft;
    cosmonauts->cosmonaut = kCosmonautTemplate;
    auto* debris = spawners->AddComponent<SpawnWreckage>();
    debris->playerTrans = craft;
    // Copies the three names in order, so an entry's index equals the kind that MakeDebris builds
    // for it.
    debris->wreckage.assign(std::begin(kWreckageTemplates), std::end(kWreckageTemplates));
    gc.spawnCosmonaut = cosmonauts;
    gc.spawnWreckage = debris;
    BuildBackdrop(root);
    BuildHud(gc, ctx);
}

}  // namespace game
