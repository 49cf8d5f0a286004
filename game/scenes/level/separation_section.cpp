/*
 * Builds the level section in which the rocket comes apart and its craft then flies through
 * falling rocks. One entry function reads the settings, registers the object templates and runs
 * the builders, which pass their results on through the GameController fields and a short-lived
 * Rig of transforms. The loose bodies must exist before the rocket models are hung below them, and
 * the craft with its follow point before the camera that targets it. Rocket variants, motors and
 * the craft's flame are left inactive, and the follow script disabled, to be switched on while the
 * section runs.
 */
#include "game/scenes/level/separation_section.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/content/mesh_builder.h"
#include "game/flow/destroy_after_time.h"
#include "game/mission/asteroid.h"
#include "game/mission/asteroid_new.h"
#include "game/mission/game_controller.h"
#include "game/mission/smooth_follow.h"
#include "game/mission/spawn_asteroids.h"
#include "game/rocket/default_rocket.h"
#include "game/rocket/inapp_rocket.h"
#include "game/scenes/level/drop_away.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/section_look.h"
#include "game/scenes/level/separation_show.h"
#include "game/scenes/rocket_models.h"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::MeshPtr;
using engine::SceneObject;
using engine::Transform;

// The rocket stands with the top section's base at the craft's height (world 0); the stage
// machine opens the fairing and the cover in their parent's frame, the rocket root.
constexpr glm::vec3 kRocketRoot{0, -1.1f, 0};
// Measured from the rocket root: 1.1 cancels the root's -1.1, so the fairing base lies at the
// section's height 0, where the craft stands.
constexpr glm::vec3 kFairingStart{0, 1.1f, 0};
constexpr glm::vec3 kFairingStartAngles{0, 90, 0};
// This is 0.85 above the fairing base (1.1 + 0.85), the height of the first top's shell, so that
// cover sits exactly on it.
constexpr glm::vec3 kCoverStart{0, 1.95f, 0};
// The first four shapes of the shared rock list belong to the field, the next three to the
// background. Both counts also number the template paths, so registration and spawn lists must
// loop over the same constants.
constexpr int kRockShapes = 4;
constexpr int kFarRockShapes = 3;

constexpr glm::vec4 kRed{0.86f, 0.18f, 0.18f, 1};
constexpr glm::vec4 kWhite{0.93f, 0.94f, 0.96f, 1};
constexpr glm::vec4 kBlue{0.16f, 0.36f, 0.86f, 1};
constexpr glm::vec4 kSilver{0.70f, 0.73f, 0.78f, 1};
constexpr glm::vec4 kDark{0.16f, 0.17f, 0.20f, 1};

// The primitive meshes are centred on their origin, so a piece stands on 0 when lifted by half its
// height: the 0.85 high cone at 0.425 spans 0 to 0.85.
glm::mat4 At(float y) { return glm::translate(glm::mat4(1), {0, y, 0}); }

engine::MeshRenderer* Part(const std::string& name, Transform* parent, MeshPtr mesh, const MaterialPtr& m,
                           glm::vec3 pos = glm::vec3(0), glm::vec3 scale = glm::vec3(1),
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

// The triangles of a shell on one side of its local x = 0 plane (side -1 or +1): one fairing half.
MeshPtr Half(const engine::Mesh& mesh, float side) {
    // The copy keeps all vertices and replaces only the index list, so the old indices stay valid
    // without renumbering.
    auto out = std::make_shared<engine::Mesh>(mesh);
    out->name = mesh.name + (side < 0 ? "_left" : "_right");
    out->indices.clear();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // Three times the centroid's x; only the sign matters, so there is no division. Corners at
        // 0, 0.1 and 0.1 give 0.2: kept for side 1, dropped for side -1. Triangles are assigned
        // whole, not cut at the plane, and a sum of exactly 0 goes to neither half.
        const float cx = mesh.positions[mesh.indices[i]].x + mesh.positions[mesh.indices[i + 1]].x +
                         mesh.positions[mesh.indices[i + 2]].x;
        if (cx * side > 0)
            out->indices.insert(out->indices.end(),
                                {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    return out;
}

// One top-section variant as the separation needs it: the nose split into two fairing halves
// (in the fairing's frame, base at 0) and an optional cover (in the cover's frame, which starts
// 0.85 above the base).
struct TopShape {
    MeshPtr shell;
    // Null when the shell already reaches its tip; BuildStandardRocket then adds no cover part.
    MeshPtr cover;
};

std::vector<TopShape> StandardTops() {
    using content::MakeCone;
    using content::MakeCylinder;
    std::vector<TopShape> tops(3);
    tops[0].shell = content::MergeMeshes({{MakeCone(0.55f, 0.16f, 0.85f, 32), At(0.425f), kRed}}, "top0");
    tops[0].cover = content::MergeMeshes({{MakeCone(0.16f, 0, 0.35f, 24), At(0.175f), kRed}}, "cover0");
    tops[1].shell = content::MergeMeshes({{MakeCone(0.55f, 0.32f, 0.6f, 32), At(0.3f), kWhite},
                                          {MakeCone(0.32f, 0, 0.5f, 32), At(0.85f), kBlue}},
                                         "top1");
    tops[2].shell = content::MergeMeshes({{MakeCone(0.55f, 0.3f, 0.7f, 32), At(0.35f), kSilver}}, "top2");
    tops[2].cover = content::MergeMeshes(
        {{MakeCylinder(0.05f, 0.7f, 12), At(0.2f), kRed}, {MakeCone(0.12f, 0, 0.25f, 16), At(0.675f), kRed}},
        "cover2");
    return tops;
}

// Attachment points passed between the builders during construction. The pointers start null and
// do not own the objects; BuildRig fills the stage, fairing and cover entries before any model is
// parented to them.
struct Rig {
    Transform* root = nullptr;
    Transform* stage1 = nullptr;
    Transform* stage2 = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Transform* cover = nullptr;
    Transform* craft = nullptr;
    MaterialPtr vertexColored = engine::Material::Create("VertexColored", {1, 1, 1, 1});
};

// A dynamic body without colliders: it floats until the stage machine lets it fall, and meets
// nothing on the way down.
Transform* LooseBody(const std::string& name, Transform* parent, glm::vec3 pos, glm::vec3 euler,
                     glm::vec3 push, glm::vec3 spin) {
    auto* obj = SceneObject::Create(name, parent);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->SetLocalEulerAngles(euler);
    auto* body = obj->AddComponent<engine::Rigidbody>();
    // Gravity is off from the start, otherwise the parts would sink while the section waits for
    // the separation.
    body->SetUseGravity(false);
    body->SetMass(1);
    body->SetDrag(1.2f);  // a slower drop reads better than a plunge out of the frame
    auto* drop = obj->AddComponent<DropAway>();
    drop->push = push;
    drop->spin = spin;
    return obj->transform();
}

// Small motors on a stage's top rim that fire as it separates, pointing up and out.
std::vector<ObjectRef> SeparationMotors(Transform* stage, float top, float radius) {
    // The motors are children of the stage and move with it, while their world particles stay
    // where they were emitted and form a trail. At 50 per second and a life of 0.35 s, about 17
    // are alive per motor.
    std::vector<ObjectRef> out;
    for (int side : {-1, 1}) {
        auto* obj = SceneObject::Create(side < 0 ? "MotorL" : "MotorR", stage);
        obj->transform()->SetLocalPosition({side * radius, top, 0});
        obj->transform()->SetLocalEulerAngles({70, side * 20.0f, 0});
        obj->AddComponent<engine::ParticleEmitter>()->Setup({.startLifetime = 0.35f,
                                                             .rateOverTime = 50,
                                                             .startSpeed = 3,
                                                             .startSize = 0.3f,
                                                             .endSizeScale = 2.4f,
                                                             .startColor = {1, 0.85f, 0.5f, 1},
                                                             .endColor = {0.7f, 0.7f, 0.75f, 0},
                                                             .shapeAngle = 20,
                                                             .shapeRadius = 0.05f,
                                                             .world = true});
        obj->SetActive(false);
        out.emplace_back(obj);
    }
    return out;
}

// The standard rocket's stage models come from the pad's rocket set; its nose is rebuilt as
// fairing halves and a cover.
void BuildStandardRocket(GameController& gc, Rig& rig) {
    auto* holder = SceneObject::Create("PadModels", rig.root);
    scenes::RocketSet set = scenes::BuildPadRockets(holder->transform());
    // The variants of one stage share a parent, so the first variant leads to the group that holds
    // them all. This relies on both detail lists having at least one entry.
    Transform* bottom = set.standard->bottomDetail.front()->transform()->parent();
    Transform* center = set.standard->centerDetail.front()->transform()->parent();
    // The groups must leave the holder before it is destroyed, or they would go with it. Each
    // position is set after the reparenting because it is meant in the new parent's frame.
    bottom->SetParent(rig.stage1, false);
    bottom->SetLocalPosition({0, -0.8f, 0});
    center->SetParent(rig.stage2, false);
    // Both groups end up at the same height below the rocket root, -1.7 - 0.8 = -2.5 and 0.1 - 2.6
    // = -2.5, so they share one origin although each hangs from its own body.
    center->SetLocalPosition({0, -2.6f, 0});
    gc.bottomCapsule = scenes::HideVariants(set.standard->bottomDetail);
    gc.centerCapsule = scenes::HideVariants(set.standard->centerDetail);
    engine::Destroy(holder);  // the rest of the pad set (its top section, the special rockets)

    const std::vector<TopShape> tops = StandardTops();
    // Index i picks both the shape and the controller's list, so StandardTops must not return more
    // than three entries. Each list gets the left half, the right half and then the cover, if
    // there is one.
    std::vector<ObjectRef>* lists[3] = {&gc.topCapsule1, &gc.topCapsule2, &gc.topCapsule3};
    for (size_t i = 0; i < tops.size(); ++i) {
        const std::string n = std::to_string(i);
        std::vector<ObjectRef>& list = *lists[i];
        list.emplace_back(
            Part("Top" + n + "Left", rig.left, Half(*tops[i].shell, -1), rig.vertexColored)->gameObject());
        list.emplace_back(
            Part("Top" + n + "Right", rig.right, Half(*tops[i].shell, 1), rig.vertexColored)->gameObject());
        if (tops[i].cover)
            list.emplace_back(
                Part("Top" + n + "Cover", rig.cover, tops[i].cover, rig.vertexColored)->gameObject());
        for (const ObjectRef& o : list) o->SetActive(false);
    }
}

// A special rocket in three painted pieces per section; the paint replaces the white.
void BuildSpecialRockets(GameController& gc, Rig& rig) {
    using content::MakeCone;
    using content::MakeCylinder;
    // The cylinders are centred on their bodies: 1.6 high around -1.7 spans -2.5 to -0.9, and 2.0
    // high around 0.1 spans -0.9 to 1.1, where the fairing begins. A changed height therefore
    // needs new body positions in BuildRig too.
    const MeshPtr bottom =
        content::MergeMeshes({{MakeCylinder(0.5f, 1.6f, 32), glm::mat4(1), kWhite}}, "specialBottom");
    const MeshPtr center =
        content::MergeMeshes({{MakeCylinder(0.5f, 2.0f, 32), glm::mat4(1), kWhite}}, "specialCenter");
    const MeshPtr noses[2] = {
        content::MergeMeshes({{MakeCone(0.5f, 0, 1.5f, 32), At(0.75f), kWhite}}, "arrowNose"),
        content::MergeMeshes(
            {{content::MakeSphere(0.5f, 32, 16), glm::scale(At(0.1f), {1.1f, 1.8f, 1.1f}), kWhite}},
            "retroNose"),
    };
    // Emptied first because the loop appends, and entry k must be special rocket k.
    gc.rocketsInScene3.clear();
    for (int k = 0; k < scenes::kSpecialRockets; ++k) {
        const std::string n = std::to_string(k);
        RocketsInScene3 r;
        r.botDetail.emplace_back(
            Part("Special" + n + "Bottom", rig.stage1, bottom, rig.vertexColored)->gameObject());
        r.midDetail.emplace_back(
            Part("Special" + n + "Center", rig.stage2, center, rig.vertexColored)->gameObject());
        // The two noses alternate: even k gets the pointed cone, odd k the stretched sphere.
        const MeshPtr& nose = noses[k % 2];
        r.topDetail.emplace_back(
            Part("Special" + n + "Left", rig.left, Half(*nose, -1), rig.vertexColored)->gameObject());
        r.topDetail.emplace_back(
            Part("Special" + n + "Right", rig.right, Half(*nose, 1), rig.vertexColored)->gameObject());
        for (auto* list : {&r.botDetail, &r.midDetail, &r.topDetail})
            for (const ObjectRef& o : *list) o->SetActive(false);
        gc.rocketsInScene3.push_back(std::move(r));
    }
}

// The craft that crosses the field: a small capsule with its engine, tagged for the asteroids.
void BuildCraft(GameController& gc, Rig& rig, Transform* section) {
    auto* craft = SceneObject::Create("Craft", section);
    craft->SetTag("Player");
    rig.craft = craft->transform();
    auto* box = craft->AddComponent<engine::BoxCollider>();
    // At 0.9 high around 0.4 the box spans -0.05 to 0.85. It reaches 0.42 to each side, while the
    // drawn base reaches 0.42 * 1.15 = 0.483.
    box->SetSize({0.84f, 0.9f, 0.84f});
    box->SetCenter({0, 0.4f, 0});
    auto* body = craft->AddComponent<engine::Rigidbody>();
    // Kinematic, so forces and impacts do not move the craft; only code that sets its position
    // does.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    using content::MakeCone;
    const MeshPtr model = content::MergeMeshes(
        {{content::MakeCylinder(0.42f, 0.08f, 32), At(0.04f), kDark},
         {MakeCone(0.42f, 0.2f, 0.55f, 32), At(0.355f), kWhite},
         {content::MakeSphere(0.5f, 16, 10),
          glm::scale(glm::translate(glm::mat4(1), {0, 0.4f, 0.22f}), {0.14f, 0.14f, 0.08f}),
          glm::vec4(0.35f, 0.75f, 1.0f, 1)},
         {content::MakeCylinder(0.025f, 0.2f, 8), At(0.72f), kSilver},
         {MakeCone(0.1f, 0.2f, 0.2f, 24), At(-0.1f), kDark}},
        "craft");
    // Drawn a little larger than its collider, so a graze that looks close still misses.
    Part("Model", craft->transform(), model, rig.vertexColored, glm::vec3(0), glm::vec3(1.15f));
    auto* engineFlame = SceneObject::Create("CraftFlame", craft->transform());
    // Just inside the engine bell, whose lower rim is at -0.2 in the mesh and -0.23 after the 1.15
    // scale.
    engineFlame->transform()->SetLocalPosition({0, -0.22f, 0});
    engineFlame->transform()->SetLocalEulerAngles({-90, 0, 0});  // the cone opens downwards
    engineFlame->AddComponent<engine::ParticleEmitter>()->Setup({.startLifetime = 0.3f,
                                                                 .rateOverTime = 60,
                                                                 .startSpeed = 4,
                                                                 .startSize = 0.3f,
                                                                 .endSizeScale = 2.2f,
                                                                 .startColor = {0.6f, 0.8f, 1.0f, 1},
                                                                 .endColor = {0.9f, 0.4f, 0.2f, 0},
                                                                 .shapeAngle = 10,
                                                                 .shapeRadius = 0.08f,
                                                                 .world = true});
    engineFlame->SetActive(false);
    gc.flameTop = {engineFlame};
    gc.playerScene5 = craft;

    // The camera follows a point above the craft, so the craft sits low on the screen with the
    // falling rocks in view above it. The point is left behind when the field ends.
    auto* point = SceneObject::Create("FollowPoint", craft->transform());
    // The height 6 is repeated in AddSeparationShow; change both together, or the view jumps when
    // the follow camera takes over.
    point->transform()->SetLocalPosition({0, 6, 0});
    gc.camPointScene5 = point;
}

// The body heights are the middles of the special rockets' stage cylinders, so each stage turns
// about its own centre as it falls.
void BuildRig(GameController& gc, Transform* section, Rig& rig) {
    auto* rocket = SceneObject::Create("SeparationRocket", section);
    rocket->transform()->SetLocalPosition(kRocketRoot);
    rig.root = rocket->transform();
    rig.stage1 = LooseBody("BottomStage", rig.root, {0, -1.7f, 0}, glm::vec3(0), {0.2f, -0.6f, 0.3f},
                           {0.5f, 0, 0.35f});
    rig.stage2 = LooseBody("CenterStage", rig.root, {0, 0.1f, 0}, glm::vec3(0), {-0.2f, -0.5f, 0.2f},
                           {0.3f, 0, -0.45f});
    // Both halves share one pose. The quarter turn about y lays the shell's x axis along z, so the
    // halves lie on either side of z = 0, and their pushes differ in the sign of z to drive them
    // apart.
    rig.left =
        LooseBody("FairingLeft", rig.root, kFairingStart, kFairingStartAngles, {0, 0.2f, 1.4f}, glm::vec3(0));
    rig.right = LooseBody("FairingRight", rig.root, kFairingStart, kFairingStartAngles, {0, 0.2f, -1.4f},
                          glm::vec3(0));
    rig.cover =
        LooseBody("TopCover", rig.root, kCoverStart, glm::vec3(0), {0.6f, 0.8f, -0.6f}, {-1.2f, 0, 0.4f});
    gc.rocketStage1 = rig.stage1->gameObject()->GetComponent<engine::Rigidbody>();
    gc.rocketStage2 = rig.stage2->gameObject()->GetComponent<engine::Rigidbody>();
    gc.leftCapsule = rig.left->gameObject();
    gc.rightCapsule = rig.right->gameObject();
    gc.topCapsule = rig.cover->gameObject();
    // Each rim is half a stage height above its body: 0.8 of 1.6 and 1.0 of 2.0, at the stage
    // radius 0.5.
    gc.flameBottom = SeparationMotors(rig.stage1, 0.8f, 0.5f);
    gc.flameCenter = SeparationMotors(rig.stage2, 1.0f, 0.5f);
    BuildStandardRocket(gc, rig);
    BuildSpecialRockets(gc, rig);
    BuildCraft(gc, rig, section);
}

// The camera's moves during the separation and the bursts at the joints, ending where the
// follow camera starts: `distance` behind and `height` above the point over the craft.
void AddSeparationShow(SceneObject* cam, Transform* section, float distance, float height) {
    // The 6 is the follow point's height over the craft. With the default distance 15 and height 0
    // the show ends at (0, 6, 15), aiming level at (0, 6, 0).
    auto* show = cam->AddComponent<SeparationShow>();
    show->handOverPosition = {0, 6 + height, distance};
    show->handOverAim = {0, 6, 0};
    auto burst = [section](const char* name, const engine::ParticleEmitterDesc& d) {
        // Placed below the section instead of a stage, so the emitters do not fall away with the
        // parts.
        auto* e = SceneObject::Create(name, section)->AddComponent<engine::ParticleEmitter>();
        // Setup comes first because it applies the whole description; a rate cleared before it
        // could be overwritten.
        e->Setup(d);
        e->rateOverTime = 0;  // bursts only
        return e;
    };
    show->puffs = burst("SeparationPuffs", {.startLifetime = 1.4f,
                                            .startSpeed = 2.2f,
                                            .startSize = 0.45f,
                                            .endSizeScale = 4,
                                            .startColor = {0.95f, 0.95f, 1, 0.55f},
                                            .endColor = {0.6f, 0.65f, 0.8f, 0},
                                            .shape = engine::EmitterShape::Sphere,
                                            .shapeRadius = 0.45f,
                                            .world = true});
    show->sparks = burst("SeparationSparks", {.startLifetime = 0.45f,
                                              .startSpeed = 7,
                                              .startSize = 0.12f,
                                              .endSizeScale = 0.4f,
                                              .startColor = {1, 0.9f, 0.5f, 1},
                                              .endColor = {1, 0.35f, 0.05f, 0},
                                              .shape = engine::EmitterShape::Sphere,
                                              .shapeRadius = 0.3f,
                                              .world = true});
}

void BuildCamera(GameController& gc, Transform* section, const LevelSettings& s) {
    auto* cam = SceneObject::Create("SeparationCamera", section);
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({4.2f, 0.6f, 6.4f});
    cam->transform()->LookAt({0, -0.6f, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
    // Must reach past the Earth: its centre is about 729 away (330 down, 650 back) and its
    // atmosphere adds 328, together about 1057.
    camera->farClipPlane = 2000;
    camera->depth = 1;
    auto* follow = cam->AddComponent<SmoothFollow>();
    follow->Target = gc.camPointScene5;
    follow->Distance = s.Float("followDistance", 15);
    follow->Height = s.Float("followHeight", 0);
    // Until then SeparationShow alone moves the camera; both at once would fight over its pose.
    follow->SetEnabled(false);  // switched on when the field begins
    gc.cameraScene5 = cam;
    // Passes the values actually read, so changed settings move the hand-over point along with the
    // follow camera.
    AddSeparationShow(cam, section, follow->Distance, follow->Height);
}

// The field's rocks (with the hit) and the background rocks, as object templates.
void RegisterTemplates() {
    // Static, so the meshes and materials are made once and shared by the spawned rocks, and the
    // template functions can use them after this call has returned without capturing them.
    static const std::vector<MeshPtr> rocks = content::MakeRocks(kRockShapes + kFarRockShapes, 11);
    static const MaterialPtr stone = engine::Material::Create("Rock", {0.55f, 0.50f, 0.46f, 1});
    static const MaterialPtr farStone = engine::Material::Create("FarRock", {0.42f, 0.40f, 0.40f, 1});
    for (int i = 0; i < kRockShapes; ++i) {
        const std::string path = kAsteroidTemplate + std::to_string(i);
        // Skips paths that already exist, so building the section again does not register them
        // twice.
        if (engine::Resources::HasTemplate(path)) continue;
        engine::Resources::RegisterTemplate(path, [i] {
            auto* o = SceneObject::Create("Asteroid");
            // The index also sets the turn: i = 2 gives 74, 142 and 26 degrees. The 1.5 scale is
            // on the child, so the sphere collider on the root keeps its radius of 0.6.
            Part("Rock", o->transform(), rocks[static_cast<size_t>(i)], stone, glm::vec3(0), glm::vec3(1.5f),
                 {37.0f * i, 71.0f * i, 13.0f * i});
            o->AddComponent<engine::SphereCollider>()->SetRadius(0.6f);
            auto* body = o->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            o->AddComponent<Asteroid>();
            return o;
        });
    }
    for (int i = 0; i < kFarRockShapes; ++i) {
        const std::string path = kFarAsteroidTemplate + std::to_string(i);
        if (engine::Resources::HasTemplate(path)) continue;
        engine::Resources::RegisterTemplate(path, [i] {
            auto* o = SceneObject::Create("FarAsteroid");
            // Indexes past the field's shapes: i = 2 uses rocks[6], the last of seven. Scale and
            // koef grow with i, from 2.2 and 0.8 to 3.8 and 1.3. No collider is added here, unlike
            // on the field's rocks.
            Part("Rock", o->transform(), rocks[static_cast<size_t>(kRockShapes + i)], farStone, glm::vec3(0),
                 glm::vec3(2.2f + 0.8f * i), {53.0f * i, 19.0f * i, 0});
            o->AddComponent<AsteroidNew>()->koef = 0.8f + 0.25f * i;
            return o;
        });
    }
    if (!engine::Resources::HasTemplate(kExplosionTemplate))
        engine::Resources::RegisterTemplate(kExplosionTemplate, [] {
            auto* o = SceneObject::Create("Explosion");
            // At 700 per second for 0.12 s this makes about 84 particles. The last ones fade at
            // about 0.82 s, well before the object is destroyed after 2 s.
            o->AddComponent<engine::ParticleEmitter>()->Setup({.startLifetime = 0.7f,
                                                               .rateOverTime = 700,
                                                               .startSpeed = 7,
                                                               .startSize = 1.1f,
                                                               .endSizeScale = 2.2f,
                                                               .startColor = {1, 0.95f, 0.6f, 1},
                                                               .endColor = {1, 0.3f, 0.05f, 0},
                                                               .shape = engine::EmitterShape::Sphere,
                                                               .shapeRadius = 0.3f,
                                                               .world = true,
                                                               .duration = 0.12f});
            o->AddComponent<DestroyAfterTime>()->timeBeforeDestroy = 2;
            return o;
        });
}

// Background rocks thrown past the lane on both sides, far enough out never to touch the craft.
void BuildBackgroundField(Transform* section) {
    auto* obj = SceneObject::Create("BackgroundAsteroids", section);
    auto* spawner = obj->AddComponent<SpawnAsteroids>();
    for (int i = 0; i < kFarRockShapes; ++i)
        spawner->asteroids.push_back(kFarAsteroidTemplate + std::to_string(i));
    // The x values alternate sides and stay at least 8 from the middle. Depth cycles through -12,
    // -19 and -26, Koef through four steps from 0.8 to 1.1, so no pair of them repeats within
    // eight entries. Entry 5 has x = 17, z = -26 and Koef 0.9.
    const float xs[] = {-11, 13, -16, 9, -8, 17, -13, 11};
    for (int i = 0; i < 8; ++i)
        spawner->asteroidParameter.push_back(
            {.SpawnPos = {xs[i], 50, -12.0f - 7.0f * static_cast<float>(i % 3)},
             .Koef = 0.8f + 0.1f * static_cast<float>(i % 4)});
    spawner->delay = 0.9f;
}

// With its centre 330 down and 650 back and a radius of 320, the globe stays below y = -10 and
// behind z = -330, clear of the field.
void BuildEarth(Transform* section) {
    auto* earth = SceneObject::Create("Earth", section);
    earth->transform()->SetLocalPosition({0, -330, -650});
    auto mesh = content::MakeSphere(1, 72, 36);
    mesh->colors.resize(mesh->positions.size());
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const glm::vec3 p = mesh->positions[i];
        // The mesh is a unit sphere, so p stays within -1 to 1 and each sine makes only a wave or
        // two across it. At the pole (0, 1, 0) the product is about 0.48 * 0.12 * 0.20 = 0.01,
        // below 0.15, so that vertex turns blue.
        const float n =
            std::sin(p.x * 4.7f + 0.5f) * std::sin(p.y * 5.3f + 1.1f) * std::sin(p.z * 3.9f + 0.2f);
        mesh->colors[i] = n > 0.15f ? glm::vec4(0.26f, 0.48f, 0.25f, 1) : glm::vec4(0.10f, 0.30f, 0.66f, 1);
    }
    Part("Ground", earth->transform(), mesh, engine::Material::Create("Earth", {1, 1, 1, 1}), glm::vec3(0),
         glm::vec3(320));
    auto air = engine::Material::Create("Atmosphere", {0.45f, 0.7f, 1.0f, 0.25f});
    air->unlit = true;
    air->transparent = true;
    // Eight units outside the ground sphere, a gap that keeps the flat facets of this coarser mesh
    // clear of the surface.
    Part("Atmosphere", earth->transform(), content::MakeSphere(1, 48, 24), air, glm::vec3(0), glm::vec3(328));
}

void BuildHints(GameController& gc, LevelContext& ctx) {
    engine::Transform* hud = MissionHudRoot(ctx)->transform();
    // The separation explains itself while it runs (no stage shows this one: it waits for 16).
    auto* separation = MakeStageHint(hud, {.name = "HintSeparation",
                                           .key = "hint_separation",
                                           .untilState = stage::kSeparation,
                                           .anchor = {0.5f, 0.78f}});
    // The lower bound goes in before the hint is activated, so that it does not show ahead of its
    // state.
    separation->GetComponent<StageHint>()->fromState = 16;
    separation->SetActive(true);
    gc.tutor5 = MakeStageHint(hud, {.name = "HintAsteroids",
                                    .key = "hint_asteroids",
                                    .untilState = stage::kSeparation,
                                    .anchor = {0.5f, 0.62f},
                                    .gesture = StageHint::Gesture::SwipeHorizontal,
                                    .icon = content::IconKind::Hand,
                                    .iconOffset = {300, -110}});
    // These fields come last because giveWayTo needs the asteroid hint to exist.
    auto* announce = separation->GetComponent<StageHint>();
    announce->maxSeconds = 5;
    announce->giveWayTo = gc.tutor5.Get();
}

}  // namespace

void BuildSeparationSection(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    SceneObject* section = ctx.sections[2];
    Transform* root = section->transform();
    const LevelSettings& s = LevelSettings::Load();
    gc.timeScene5 = s.Float("timeScene5", 25);
    gc.moveSpeedScene5 = s.Int("moveSpeedScene5", 7);
    gc.asteroidSpeedScene5 = s.Float("asteroidSpeedScene5", 7);
    gc.frequencySpawnAsteroid = s.Float("asteroidSpawnInterval", 5);
    // Assigning the look only stores it; the render settings change when OnEnable runs Apply.
    section->AddComponent<SectionLook>()->look = SectionLook::Space();

    RegisterTemplates();
    gc.asteroids.clear();
    // The controller gets template paths, not objects. They must be spelled exactly as
    // RegisterTemplates builds them, or a spawn would ask for a template that was not registered.
    for (int i = 0; i < kRockShapes; ++i) gc.asteroids.push_back(kAsteroidTemplate + std::to_string(i));
    gc.explosion0 = kExplosionTemplate;

    // Needed only while building; afterwards the controller's fields refer to the objects.
    Rig rig;
    BuildRig(gc, root, rig);
    BuildCamera(gc, root, s);
    BuildBackgroundField(root);
    BuildEarth(root);
    BuildHints(gc, ctx);
}

}  // namespace game
