#include "game/scenes/level/ascent_section.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/content/mesh_builder.h"
#include "game/flow/tween_alpha_canvas.h"
#include "game/mission/game_controller.h"
#include "game/mission/hoop.h"
#include "game/mission/rocket_movement_scene2.h"
#include "game/mission/wall.h"
#include "game/rocket/color_customize.h"
#include "game/rocket/default_rocket.h"
#include "game/rocket/inapp_rocket.h"
#include "game/scenes/level/ascent_sky.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/level/mesh_detail.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/section_look.h"
#include "game/scenes/rocket_models.h"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::SceneObject;
using engine::Transform;

constexpr float kRocketScale = 0.6f;  // the pad models are about 5 units tall
constexpr float kHoopRadius = 2.4f;
constexpr float kWallHalfWidth = 14;
constexpr float kWallReach = 40;                  // how far a wall reaches up or down from its gap
constexpr glm::vec3 kCameraMount{0, 2.4f, 9.5f};  // behind (+z of the rocket) and above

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

MaterialPtr Glow(const char* name, glm::vec4 color, glm::vec3 emission) {
    auto m = engine::Material::Create(name, color);
    m->emission = emission;
    return m;
}

// The rocket models lie along the rocket's forward axis (-z), centred on its origin, every
// variant hidden until the lift-off shows the chosen one.
void BuildRocketModels(GameController& gc, Transform* rocket) {
    auto* models = SceneObject::Create("Models", rocket);
    models->transform()->SetLocalPosition({0, 0, 2.5f * kRocketScale});
    models->transform()->SetLocalEulerAngles({-90, 0, 0});
    models->transform()->SetLocalScale(glm::vec3(kRocketScale));
    scenes::RocketSet set = scenes::BuildPadRockets(models->transform());
    gc.topRoketScene4 = scenes::HideVariants(set.standard->topDetail);
    gc.centerRoketScene4 = scenes::HideVariants(set.standard->centerDetail);
    gc.bottomRoketScene4 = scenes::HideVariants(set.standard->bottomDetail);
    // A special rocket shows whole (its root) and takes the paint on its painted parts.
    gc.rocketsInScene2.clear();
    for (InappRocket* special : set.specials) {
        RocketsInScene2 entry;
        for (const auto& root : special->rocketObjects) entry.rocketDetail.emplace_back(root.Get());
        if (special->colorCustomize)
            for (const auto& r : special->colorCustomize->meshRenderers)
                if (r) entry.rocketDetail.emplace_back(r->gameObject());
        gc.rocketsInScene2.push_back(std::move(entry));
    }
}

// The flame behind the rocket. Its particles stay where they were emitted and live as long as
// the fuel lasts, so the plume fades sooner as the tank empties.
void BuildFlame(GameController& gc, Transform* rocket) {
    auto* obj = SceneObject::Create("AscentFlame", rocket);
    obj->transform()->SetLocalPosition({0, 0, 2.6f * kRocketScale});
    obj->transform()->SetLocalEulerAngles({0, 180, 0});  // the cone opens backwards
    auto* flame = obj->AddComponent<engine::ParticleEmitter>();
    flame->Setup({.startLifetime = 0.6f,
                  .rateOverTime = 30,
                  .startSpeed = 3,
                  .startSize = 0.32f,
                  .endSizeScale = 4,
                  .startColor = {1.0f, 0.55f, 0.18f, 0.45f},
                  .endColor = {0.35f, 0.33f, 0.36f, 0},
                  .shapeAngle = 7,
                  .shapeRadius = 0.12f,
                  .world = true,
                  .maxParticles = 1500});
    gc.flameScene4 = flame;
}

// The chase camera rides on a mount behind the rocket; the mount is left behind at the end.
void BuildCamera(GameController& gc, Transform* rocket) {
    auto* mount = SceneObject::Create("AscentCameraMount", rocket);
    mount->transform()->SetLocalPosition(kCameraMount);
    auto* cam = SceneObject::Create("AscentCamera", mount->transform());
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalEulerAngles({-9, 0, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 3000;
    camera->depth = 1;
    gc.camPointScene4 = mount;
}

void BuildRocket(GameController& gc, Transform* root, const LevelSettings& s) {
    auto* rocket = SceneObject::Create("AscentRocket", root);
    rocket->transform()->LookAt({0, 0, 1});  // nose along +z
    rocket->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 5 * kRocketScale});
    auto* body = rocket->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* mover = rocket->AddComponent<RocketMovementScene2>();
    mover->speed = s.Int("ascentRocketSpeed", 10);
    // The guide leads the rocket, so the rocket noses up and down toward it.
    mover->tempVector3 = {0, 0, s.Float("ascentGuideLead", 6)};
    auto* guide = SceneObject::Create("AscentGuide", root);
    guide->transform()->SetPosition(mover->tempVector3);
    mover->movePoinScene4 = guide;
    gc.rocketScene4 = rocket;
    BuildRocketModels(gc, rocket->transform());
    BuildFlame(gc, rocket->transform());
    BuildCamera(gc, rocket->transform());
}

// Where the chase camera can be and look, so that faces it never sees need not be sent. The rocket
// and its guide keep x = 0, and so does the camera. The guide climbs or sinks at most 3.5 units per
// 10 ahead, so the rocket noses at most 21 degrees off +z; the camera tilts 9 more and sees up to
// 50 degrees off its axis at 16:9 (56 at 21:9): all it sees lies within 86 degrees of +z. After a
// crash or the last second the camera stays where it was, looking the same way.
constexpr float kCourseViewSpread = 86;

// The camera's views in the space of a piece that is not turned and whose origin has x = 0.
content::Viewpoints CourseViews() {
    constexpr float kAnywhere = 1e6f;
    return {.eyeMin = {0, -kAnywhere, -kAnywhere},
            .eyeMax = {0, kAnywhere, kAnywhere},
            .forward = {0, 0, 1},
            .spreadDegrees = kCourseViewSpread};
}

// How far inside a circle the sides of an inscribed polygon with n corners reach.
float Sag(float radius, int n) { return radius * (1 - std::cos(glm::pi<float>() / static_cast<float>(n))); }

// A ring of the hoop's size with (segments, sides) as given, finest first.
std::shared_ptr<const MeshDetail::Levels> RingLevels(std::initializer_list<glm::ivec2> counts) {
    constexpr float kTube = 0.2f;
    auto levels = std::make_shared<MeshDetail::Levels>();
    for (glm::ivec2 c : counts)
        levels->push_back({content::MakeTorus(kHoopRadius, kTube, c.x, c.y),
                           levels->empty() ? 0 : Sag(kHoopRadius + kTube, c.x) + Sag(kTube, c.y)});
    return levels;
}

// Meshes and materials shared by the pieces of one course.
struct CourseLooks {
    std::shared_ptr<const MeshDetail::Levels> ring = RingLevels({{40, 12}, {24, 8}, {16, 6}});
    engine::MeshPtr block = content::MakeBevelBox({1, 1, 1}, 0.16f);
    engine::MeshPtr box = content::MakeBox(glm::vec3(1));
    // A box across the course, centred on x = 0, without the back and the ends no view shows.
    engine::MeshPtr slab = content::DropUnseenFaces(*box, CourseViews());
    // Vertex colours; a little glow of their own keeps the shaded faces red against the sky.
    MaterialPtr painted = Glow("WallBlocks", {1, 1, 1, 1}, {0.16f, 0.05f, 0.04f});
    MaterialPtr stripe = Glow("WallStripe", {1.0f, 0.8f, 0.16f, 1}, {0.45f, 0.32f, 0.04f});
    MaterialPtr lamp = Glow("WallLamp", {1.0f, 0.95f, 0.8f, 1}, {1.0f, 0.85f, 0.5f});
};

constexpr float kBlockWidth = 3.5f, kBlockHeight = 2.5f, kBlockDepth = 1.0f;
constexpr float kStripeHeight = 0.9f;  // the hazard band; its lit rim takes the first 0.12

// The look of a wall from `edgeY` (its edge along the gap) `reach` units up (dir 1) or down (-1):
// rows of bevelled blocks in two reds, laid like bricks on a dark backing, and a black-and-yellow
// hazard band with lamps along the gap. Everything stays inside the trigger's box, so what looks
// like the wall is the wall.
void BuildWallLook(Transform* root, const CourseLooks& looks, float z, float edgeY, float reach, float dir,
                   int index) {
    auto* wall = SceneObject::Create("WallLook" + std::to_string(index), root);
    wall->transform()->SetLocalPosition({0, edgeY, z});
    // The blocks' bevels face the rocket (-z).
    const glm::mat4 facing = glm::rotate(glm::mat4(1), glm::radians(-90.0f), {1, 0, 0});
    std::vector<content::MeshPart> parts;
    parts.push_back({.mesh = looks.box,
                     .transform = glm::scale(glm::translate(glm::mat4(1), {0, dir * reach / 2, 0.1f}),
                                             {2 * kWallHalfWidth, reach, 0.3f}),
                     .color = glm::vec4(0.28f, 0.07f, 0.07f, 1)});
    const int rows = static_cast<int>((reach - kStripeHeight) / kBlockHeight);
    const int columns = static_cast<int>(2 * kWallHalfWidth / kBlockWidth);
    for (int r = 0; r < rows; ++r) {
        const float y = dir * (kStripeHeight + (r + 0.5f) * kBlockHeight);
        const float shift = (r % 2) ? kBlockWidth / 2 : 0;
        for (int c = -1; c <= columns; ++c) {
            float left = -kWallHalfWidth + c * kBlockWidth + shift;
            float right = left + kBlockWidth;
            left = std::max(left, -kWallHalfWidth);
            right = std::min(right, kWallHalfWidth);
            if (right - left < 0.5f) continue;
            // Lighter near the gap, where the eye is, and a checker of two shades to count rows by.
            const float fade = std::max(0.55f, 1.0f - 0.04f * static_cast<float>(r));
            const bool alt = ((r + c) % 2) != 0;
            const glm::vec3 red = alt ? glm::vec3(1.0f, 0.38f, 0.26f) : glm::vec3(0.88f, 0.24f, 0.18f);
            parts.push_back({.mesh = looks.block,
                             .transform = glm::scale(
                                 glm::translate(glm::mat4(1), {(left + right) / 2, y, -0.1f}) * facing,
                                 {right - left - 0.18f, kBlockDepth, kBlockHeight - 0.18f}),
                             .color = glm::vec4(red * fade, 1)});
        }
    }
    // The band's black slats lie across a yellow that glows a little, and a lit rim runs along the
    // gap, so the edge reads from afar.
    const float bandY = dir * (0.12f + kStripeHeight) / 2;
    for (int i = 0; i < 16; ++i) {
        const float x = -kWallHalfWidth + (i + 0.5f) * (2 * kWallHalfWidth / 16);
        parts.push_back({.mesh = looks.box,
                         .transform = glm::rotate(glm::translate(glm::mat4(1), {x, bandY, -0.6f}),
                                                  glm::radians(35.0f), {0, 0, 1}) *
                                      glm::scale(glm::mat4(1), {0.5f, 0.55f, 0.1f}),
                         .color = glm::vec4(0.1f, 0.1f, 0.12f, 1)});
    }
    Part("Blocks", wall->transform(),
         content::DropUnseenFaces(*content::MergeMeshes(parts, "wallBlocks"), CourseViews()), looks.painted,
         glm::vec3(0));
    Part("Band", wall->transform(), looks.slab, looks.stripe, {0, bandY, -0.3f},
         {2 * kWallHalfWidth, kStripeHeight - 0.12f, 0.5f});
    Part("Rim", wall->transform(), looks.slab, looks.lamp, {0, dir * 0.06f, -0.3f},
         {2 * kWallHalfWidth, 0.12f, 0.56f});
}

void BuildHoop(Transform* root, const CourseLooks& looks, MeshDetail& detail, const AscentGate& gate,
               int index, float fade) {
    auto* obj = SceneObject::Create("Hoop" + std::to_string(index), root);
    obj->transform()->SetLocalPosition({0, gate.y, gate.z});
    obj->transform()->SetLocalEulerAngles({90, 0, 0});  // the ring faces the rocket
    auto* r = obj->AddComponent<engine::MeshRenderer>();
    detail.Add(r, looks.ring);
    auto material = Glow("Hoop", {1.0f, 0.82f, 0.25f, 0}, {0.45f, 0.3f, 0.05f});
    material->transparent = true;
    r->SetMaterial(material);
    // The trigger fills the ring's opening (local y is along the flight once turned).
    auto* trigger = obj->AddComponent<engine::BoxCollider>();
    trigger->SetSize({2 * kHoopRadius * 0.8f, 0.6f, 2 * kHoopRadius * 0.8f});
    trigger->SetIsTrigger(true);
    auto* tween = obj->AddComponent<TweenAlphaCanvas>();
    tween->from = tween->to = 0;
    tween->duration = fade;
    tween->ignoreTimeScale = false;
    tween->SetEnabled(false);
    auto* hoop = obj->AddComponent<Hoop>();
    hoop->tween = tween;
    hoop->myMesh = r;
}

// A barrier between bottom and top (heights) at distance z: its trigger, and its look from the
// edge at `edgeY` along the gap.
void BuildWallPanel(Transform* root, const CourseLooks& looks, float z, float bottom, float top, float edgeY,
                    int index) {
    const float h = top - bottom;
    auto* obj = SceneObject::Create("Wall" + std::to_string(index), root);
    obj->transform()->SetLocalPosition({0, (top + bottom) / 2, z});
    obj->transform()->SetLocalScale({2 * kWallHalfWidth, h, 0.5f});
    auto* trigger = obj->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    obj->AddComponent<Wall>();
    BuildWallLook(root, looks, z, edgeY, h, edgeY <= bottom ? 1.0f : -1.0f, index);
}

void BuildCourse(Transform* root, MeshDetail& detail, float fade) {
    const auto& course = AscentCourse();
    const CourseLooks looks;
    int walls = 0;
    for (size_t i = 0; i < course.size(); ++i) {
        const AscentGate& g = course[i];
        BuildHoop(root, looks, detail, g, static_cast<int>(i), fade);
        if (g.wall == AscentGate::Wall::None || i + 1 >= course.size()) continue;
        const AscentGate& next = course[i + 1];
        const float z = (g.z + next.z) / 2;
        const float mid = (g.y + next.y) / 2;
        if (g.wall == AscentGate::Wall::Above || g.wall == AscentGate::Wall::Both)
            BuildWallPanel(root, looks, z, mid + kAscentWallGap, mid + kAscentWallGap + kWallReach,
                           mid + kAscentWallGap, walls++);
        if (g.wall == AscentGate::Wall::Below || g.wall == AscentGate::Wall::Both)
            BuildWallPanel(root, looks, z, mid - kAscentWallGap - kWallReach, mid - kAscentWallGap,
                           mid - kAscentWallGap, walls++);
    }
}

// Blotches of land on the ocean, from the direction of each vertex.
void PaintEarth(engine::Mesh& mesh) {
    mesh.colors.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = glm::normalize(mesh.positions[i]);
        const float n =
            std::sin(p.x * 5.1f + 1.3f) * std::sin(p.y * 4.3f + 0.4f) * std::sin(p.z * 6.7f + 2.1f) +
            0.35f * std::sin(p.x * 13.0f + p.z * 9.0f);
        glm::vec4 c{0.10f, 0.28f, 0.62f, 1};                      // ocean
        if (n > 0.18f) c = {0.24f, 0.46f, 0.22f, 1};              // land
        if (n > 0.42f) c = {0.52f, 0.46f, 0.30f, 1};              // dry land
        if (std::abs(p.y) > 0.86f) c = {0.92f, 0.95f, 0.98f, 1};  // ice caps
        mesh.colors[i] = c;
    }
}

// Keeps the triangles of a unit sphere that reach within `degrees` of its top pole, and the
// vertices they use, both in their order.
void KeepTopCap(engine::Mesh& mesh, float degrees) {
    const float minY = std::cos(glm::radians(degrees));
    const auto reaches = [&mesh, minY](size_t t) {
        const uint32_t* tri = &mesh.indices[t];
        return std::max({mesh.positions[tri[0]].y, mesh.positions[tri[1]].y, mesh.positions[tri[2]].y}) >=
               minY;
    };
    constexpr uint32_t kDropped = UINT32_MAX;
    std::vector<uint32_t> remap(mesh.positions.size(), kDropped);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (reaches(t))
            for (size_t k = 0; k < 3; ++k) remap[mesh.indices[t + k]] = 0;
    uint32_t count = 0;
    for (uint32_t& r : remap)
        if (r != kDropped) r = count++;
    std::vector<uint32_t> indices;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (reaches(t))
            for (size_t k = 0; k < 3; ++k) indices.push_back(remap[mesh.indices[t + k]]);
    // A kept vertex moves only towards the front, so the arrays compact in place.
    const auto compact = [&remap, count](auto& v) {
        if (v.size() != remap.size()) return;
        for (size_t i = 0; i < remap.size(); ++i)
            if (remap[i] != kDropped) v[remap[i]] = v[i];
        v.resize(count);
    };
    compact(mesh.positions);
    compact(mesh.normals);
    compact(mesh.uvs);
    compact(mesh.colors);
    mesh.indices = std::move(indices);
    ++mesh.version;
}

SceneObject* BuildEarth(Transform* root, float radius) {
    // The camera stays high above the Earth's top pole and a few degrees off it, where at most
    // some 35 degrees of either sphere around the pole face it (less the lower it flies). The
    // rest faces away: a software rasterizer would still transform and clip those triangles on
    // the main thread only to drop them, so only a cap of 60 degrees is kept.
    constexpr float kCapDegrees = 60;
    auto* earth = SceneObject::Create("Earth", root);
    auto mesh = content::MakeSphere(1, 72, 36);
    PaintEarth(*mesh);
    KeepTopCap(*mesh, kCapDegrees);
    Part("Ground", earth->transform(), mesh, engine::Material::Create("Earth", {1, 1, 1, 1}), glm::vec3(0),
         glm::vec3(radius));
    auto air = engine::Material::Create("Atmosphere", {0.45f, 0.7f, 1.0f, 0.22f});
    air->unlit = true;
    air->transparent = true;
    auto shell = content::MakeSphere(1, 48, 24);
    KeepTopCap(*shell, kCapDegrees);
    Part("Atmosphere", earth->transform(), shell, air, glm::vec3(0), glm::vec3(radius * 1.02f));
    return earth;
}

// Clouds along the first part of the course, off to the sides and below it.
void BuildClouds(Transform* root) {
    const engine::MeshPtr puff = content::MakeSphere(1, 16, 10);
    auto cloud = engine::Material::Create("Cloud", {1, 1, 1, 0.8f});
    cloud->emission = {0.45f, 0.45f, 0.5f};
    cloud->transparent = true;
    // Each cloud's puffs are one mesh, one draw: the farthest from the course first, since blended
    // faces show in the order drawn.
    std::vector<content::MeshPart> puffs(3);
    for (int i = 0; i < 14; ++i) {
        const float side = (i % 2) ? 1.0f : -1.0f;
        const float x = side * (9.0f + 4.0f * static_cast<float>((i * 7) % 5));
        const float y = -7.0f - static_cast<float>((i * 5) % 6);
        const float z = 15.0f + 11.0f * static_cast<float>(i);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 at{1.6f * (k - 1), 0.3f * (k % 2), 0.4f * k};
            const glm::vec3 size{2.4f - 0.4f * std::abs(k - 1), 1.3f, 2.0f};
            const int order = side > 0 ? 2 - k : k;
            puffs[static_cast<size_t>(order)] = {
                .mesh = puff, .transform = glm::scale(glm::translate(glm::mat4(1), at), size)};
        }
        Part("Cloud" + std::to_string(i), root, content::MergeMeshes(puffs, "cloud"), cloud, {x, y, z});
    }
}

void BuildHints(GameController& gc, LevelContext& ctx) {
    Transform* hud = MissionHudRoot(ctx)->transform();
    // The hand slides up and down on the right, where a thumb steers, clear of the rocket. On a tall
    // screen the pair stands just below the top bar, over the wall ahead rather than the first hoops.
    auto* hint = MakeStageHint(hud, {.name = "HintAscent",
                                     .key = "hint_ascent",
                                     .untilState = stage::kAscentFadeIn,
                                     .anchor = {0.5f, 0.76f},
                                     .tallPosition = glm::vec2{0, 88},
                                     .gesture = StageHint::Gesture::SwipeVertical,
                                     .icon = content::IconKind::Hand,
                                     .iconOffset = {330, -230}});
    // The walls' warning comes with it, just below (a tall caption is taller).
    auto* walls = MakeStageHint(hint->transform(), {.name = "HintWalls",
                                                    .key = "hint_walls",
                                                    .untilState = stage::kAscentFadeIn,
                                                    .anchor = {0.5f, 0.5f},
                                                    .position = {0, -100},
                                                    .tallPosition = glm::vec2{0, -140}});
    walls->SetActive(true);
    gc.tutor4 = hint;
}

}  // namespace

const std::vector<AscentGate>& AscentCourse() {
    using W = AscentGate::Wall;
    static const std::vector<AscentGate> course = {
        {35, 0, W::None},     {60, 2.5f, W::Above}, {85, 4.5f, W::None},   {110, 3, W::Below},
        {135, 0, W::None},    {160, -3, W::Both},   {185, -4.5f, W::None}, {210, -2, W::Above},
        {235, 1.5f, W::None}, {260, 3.5f, W::None},
    };
    return course;
}

void BuildAscentSection(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    SceneObject* section = ctx.sections[1];
    Transform* root = section->transform();
    const LevelSettings& s = LevelSettings::Load();
    gc.timeScene4 = s.Float("timeScene4", 25);
    gc.speedScene4 = s.Int("speedScene4", 6);

    auto* look = section->AddComponent<SectionLook>();
    look->look = SectionLook::Daylight();
    BuildRocket(gc, root, s);
    auto* detail = section->AddComponent<MeshDetail>();
    BuildCourse(root, *detail, s.Float("hoopFadeTime", 1));
    BuildClouds(root);
    auto* sky = section->AddComponent<AscentSky>();
    sky->look = look;
    sky->rocket = gc.rocketScene4;
    sky->earth = BuildEarth(root, sky->earthRadius);
    BuildHints(gc, ctx);
}

}  // namespace game
