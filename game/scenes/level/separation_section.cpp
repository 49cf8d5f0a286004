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
constexpr glm::vec3 kFairingStart{0, 1.1f, 0};
constexpr glm::vec3 kFairingStartAngles{0, 90, 0};
constexpr glm::vec3 kCoverStart{0, 1.95f, 0};
constexpr int kRockShapes = 4;
constexpr int kFarRockShapes = 3;

constexpr glm::vec4 kRed{0.86f, 0.18f, 0.18f, 1};
constexpr glm::vec4 kWhite{0.93f, 0.94f, 0.96f, 1};
constexpr glm::vec4 kBlue{0.16f, 0.36f, 0.86f, 1};
constexpr glm::vec4 kSilver{0.70f, 0.73f, 0.78f, 1};
constexpr glm::vec4 kDark{0.16f, 0.17f, 0.20f, 1};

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

// The triangles of a mesh whose centres pass `keep`.
template <class Keep> MeshPtr Triangles(const engine::Mesh& mesh, const std::string& name, Keep keep) {
    auto out = std::make_shared<engine::Mesh>(mesh);
    out->name = name;
    out->indices.clear();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 centre = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                                  mesh.positions[mesh.indices[i + 2]]) /
                                 3.0f;
        if (keep(centre))
            out->indices.insert(out->indices.end(),
                                {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    return out;
}

// The triangles of a shell on one side of its local x = 0 plane (side -1 or +1): one fairing half,
// with a darker inside, so the open half shows as a shell and not as a sliver.
MeshPtr Half(const engine::Mesh& mesh, float side) {
    MeshPtr half = Triangles(mesh, mesh.name + (side < 0 ? "_left" : "_right"),
                             [side](glm::vec3 c) { return c.x * side > 0; });
    const size_t n = half->positions.size(), count = half->indices.size();
    half->colors.resize(n, glm::vec4(1));
    for (size_t i = 0; i < n; ++i) {
        half->positions.push_back(half->positions[i]);
        half->normals.push_back(i < half->normals.size() ? -half->normals[i] : glm::vec3(0, -1, 0));
        if (!half->uvs.empty()) half->uvs.push_back(half->uvs[i]);
        half->colors.push_back(glm::vec4(glm::vec3(half->colors[i]) * 0.45f, 1));
    }
    for (size_t i = 0; i + 2 < count; i += 3)
        half->indices.insert(half->indices.end(), {half->indices[i] + static_cast<uint32_t>(n),
                                                   half->indices[i + 2] + static_cast<uint32_t>(n),
                                                   half->indices[i + 1] + static_cast<uint32_t>(n)});
    return half;
}

// The triangles of a mesh above the height y: the top of a shell.
MeshPtr Above(const engine::Mesh& mesh, float y) {
    return Triangles(mesh, mesh.name, [y](glm::vec3 c) { return c.y > y; });
}

// One top-section variant as the separation needs it: the nose split into two fairing halves
// (in the fairing's frame, base at 0) and an optional cover (in the cover's frame, which starts
// 0.85 above the base).
struct TopShape {
    MeshPtr shell;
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
    Transform* bottom = set.standard->bottomDetail.front()->transform()->parent();
    Transform* center = set.standard->centerDetail.front()->transform()->parent();
    bottom->SetParent(rig.stage1, false);
    bottom->SetLocalPosition({0, -0.8f, 0});
    center->SetParent(rig.stage2, false);
    center->SetLocalPosition({0, -2.6f, 0});
    gc.bottomCapsule = scenes::HideVariants(set.standard->bottomDetail);
    gc.centerCapsule = scenes::HideVariants(set.standard->centerDetail);
    engine::Destroy(holder);  // the rest of the pad set (its top section, the special rockets)

    const std::vector<TopShape> tops = StandardTops();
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

// Unpainted trim of the special rockets: fins, bands, bells and windows keep their colours
// whatever the paint.
struct Trim {
    MaterialPtr white = engine::Material::Create("TrimWhite", kWhite);
    MaterialPtr dark = engine::Material::Create("TrimDark", kDark);
    MaterialPtr silver = engine::Material::Create("TrimSilver", kSilver);
    MaterialPtr glass = engine::Material::Create("TrimGlass", {0.35f, 0.75f, 1.0f, 1});
};

// Three fins round a stage, swept back like the pad model's.
void TrimFins(Transform* parent, const MaterialPtr& m, float y, float reach, glm::vec3 size, float phase) {
    const MeshPtr box = content::MakeBox();
    for (int i = 0; i < 3; ++i) {
        auto* pivot = SceneObject::Create("Fin" + std::to_string(i), parent);
        pivot->transform()->SetLocalPosition({0, y, 0});
        pivot->transform()->SetLocalEulerAngles({0, phase + 120.0f * i, 0});
        Part("Blade", pivot->transform(), box, m, {reach, 0, 0}, size, {0, 0, -18});
    }
}

// A special rocket: the painted pieces of each section (the paint replaces their white) with
// their trim below them, so it shows and falls with them. The arrow: a slim body with swept fins,
// a cockpit and a pointed nose; the retro rocket: a round hull with a porthole on three legs.
void BuildSpecialRockets(GameController& gc, Rig& rig) {
    using content::MakeCone;
    using content::MakeCylinder;
    const Trim trim;
    auto painted = [&](const std::string& name, Transform* parent, const MeshPtr& mesh) {
        return Part(name, parent, mesh, rig.vertexColored)->gameObject();
    };
    auto white = [](MeshPtr mesh, glm::mat4 at, const char* name) {
        return content::MergeMeshes({{mesh, at, kWhite}}, name);
    };
    // The nose in two fairing halves, each with its half of the trim.
    auto noseHalves = [&](const std::string& name, const MeshPtr& nose, const MeshPtr& trimMesh,
                          const MaterialPtr& trimPaint, RocketsInScene3& r) {
        for (float side : {-1.0f, 1.0f}) {
            SceneObject* half = painted(name + (side < 0 ? "Left" : "Right"), side < 0 ? rig.left : rig.right,
                                        Half(*nose, side));
            Part("Trim", half->transform(), Half(*trimMesh, side), trimPaint);
            r.topDetail.emplace_back(half);
        }
    };
    gc.rocketsInScene3.clear();

    {  // The arrow.
        RocketsInScene3 r;
        SceneObject* bottom = painted("Special0Bottom", rig.stage1,
                                      white(MakeCylinder(0.45f, 1.6f, 32), glm::mat4(1), "arrowBottom"));
        TrimFins(bottom->transform(), trim.white, -0.35f, 0.68f, {0.72f, 1.1f, 0.08f}, 90);
        Part("Bell", bottom->transform(), MakeCone(0.3f, 0.16f, 0.4f, 24), trim.dark, {0, -0.95f, 0});
        Part("Seam", bottom->transform(), MakeCylinder(0.46f, 0.08f, 32), trim.dark, {0, 0.76f, 0});
        r.botDetail.emplace_back(bottom);
        SceneObject* center = painted("Special0Center", rig.stage2,
                                      white(MakeCylinder(0.45f, 2.0f, 32), glm::mat4(1), "arrowCenter"));
        Part("Collar", center->transform(), MakeCylinder(0.46f, 0.14f, 32), trim.white, {0, 0.86f, 0});
        Part("Cockpit", center->transform(), content::MakeSphere(0.5f, 20, 12), trim.glass, {0, 0.35f, 0.38f},
             {0.36f, 0.5f, 0.2f});
        Part("Seam", center->transform(), MakeCylinder(0.46f, 0.08f, 32), trim.dark, {0, -0.96f, 0});
        r.midDetail.emplace_back(center);
        // A collar and a long point, wide enough at the base to hold the craft.
        const MeshPtr nose = content::MergeMeshes({{MakeCylinder(0.5f, 0.3f, 32), At(0.15f), kWhite},
                                                   {MakeCone(0.5f, 0, 1.5f, 32), At(1.05f), kWhite}},
                                                  "arrowNose");
        const MeshPtr band =
            content::MergeMeshes({{MakeCylinder(0.52f, 0.1f, 32), At(0.05f), kWhite}}, "arrowBand");
        noseHalves("Special0", nose, band, trim.white, r);
        gc.rocketsInScene3.push_back(std::move(r));
    }
    {  // The retro rocket.
        RocketsInScene3 r;
        SceneObject* skirt = painted("Special1Bottom", rig.stage1,
                                     white(MakeCone(0.56f, 0.5f, 1.6f, 32), glm::mat4(1), "retroBottom"));
        Part("Bell", skirt->transform(), MakeCone(0.32f, 0.18f, 0.4f, 24), trim.dark, {0, -0.95f, 0});
        r.botDetail.emplace_back(skirt);
        const MeshPtr pod = white(content::MakeSphere(0.5f, 16, 10),
                                  glm::scale(glm::mat4(1), {0.34f, 0.6f, 0.34f}), "retroPod");
        for (int i = 0; i < 3; ++i) {
            auto* pivot = SceneObject::Create("Leg" + std::to_string(i), skirt->transform());
            pivot->transform()->SetLocalPosition({0, -0.2f, 0});
            pivot->transform()->SetLocalEulerAngles({0, 30.0f + 120.0f * i, 0});
            Part("Strut", pivot->transform(), content::MakeBox(), trim.white, {0.72f, -0.05f, 0},
                 {0.6f, 0.12f, 0.12f}, {0, 0, -40});
            SceneObject* p = painted("Pod", pivot->transform(), pod);
            p->transform()->SetLocalPosition({0.98f, -0.35f, 0});
            r.botDetail.emplace_back(p);
        }
        SceneObject* hull = painted("Special1Center", rig.stage2,
                                    white(MakeCylinder(0.6f, 2.0f, 32), glm::mat4(1), "retroCenter"));
        Part("Window", hull->transform(), content::MakeSphere(0.5f, 20, 12), trim.glass, {0, 0.2f, 0.56f},
             {0.46f, 0.46f, 0.2f});
        Part("WindowRim", hull->transform(), content::MakeTorus(0.5f, 0.06f, 32, 8), trim.silver,
             {0, 0.2f, 0.56f}, glm::vec3(0.52f), {90, 0, 0});
        Part("Band", hull->transform(), MakeCylinder(0.62f, 0.12f, 32), trim.silver, {0, -0.94f, 0});
        r.midDetail.emplace_back(hull);
        // A round nose, big enough to hold the craft, on a silver rim with a tip.
        const MeshPtr dome = Above(*content::MergeMeshes({{content::MakeSphere(0.5f, 32, 18),
                                                           glm::scale(At(0.35f), {1.2f, 1.5f, 1.2f})}}),
                                   0.35f);
        const MeshPtr nose = content::MergeMeshes(
            {{MakeCylinder(0.6f, 0.35f, 32), At(0.175f), kWhite}, {dome, glm::mat4(1), kWhite}}, "retroNose");
        const MeshPtr tip = content::MergeMeshes({{MakeCylinder(0.62f, 0.12f, 32), At(0.06f), kWhite},
                                                  {content::MakeSphere(0.09f, 12, 8), At(1.1f), kWhite}},
                                                 "retroTrim");
        noseHalves("Special1", nose, tip, trim.silver, r);
        gc.rocketsInScene3.push_back(std::move(r));
    }
    for (RocketsInScene3& r : gc.rocketsInScene3)
        for (auto* list : {&r.botDetail, &r.midDetail, &r.topDetail})
            for (const ObjectRef& o : *list) o->SetActive(false);
}

// The craft that crosses the field: a small capsule with its engine, tagged for the asteroids.
void BuildCraft(GameController& gc, Rig& rig, Transform* section) {
    auto* craft = SceneObject::Create("Craft", section);
    craft->SetTag("Player");
    rig.craft = craft->transform();
    auto* box = craft->AddComponent<engine::BoxCollider>();
    box->SetSize({0.84f, 0.9f, 0.84f});
    box->SetCenter({0, 0.4f, 0});
    auto* body = craft->AddComponent<engine::Rigidbody>();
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
    point->transform()->SetLocalPosition({0, 6, 0});
    gc.camPointScene5 = point;
}

void BuildRig(GameController& gc, Transform* section, Rig& rig) {
    auto* rocket = SceneObject::Create("SeparationRocket", section);
    rocket->transform()->SetLocalPosition(kRocketRoot);
    rig.root = rocket->transform();
    rig.stage1 = LooseBody("BottomStage", rig.root, {0, -1.7f, 0}, glm::vec3(0), {0.2f, -0.6f, 0.3f},
                           {0.5f, 0, 0.35f});
    rig.stage2 = LooseBody("CenterStage", rig.root, {0, 0.1f, 0}, glm::vec3(0), {-0.2f, -0.5f, 0.2f},
                           {0.3f, 0, -0.45f});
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
    gc.flameBottom = SeparationMotors(rig.stage1, 0.8f, 0.5f);
    gc.flameCenter = SeparationMotors(rig.stage2, 1.0f, 0.5f);
    BuildStandardRocket(gc, rig);
    BuildSpecialRockets(gc, rig);
    BuildCraft(gc, rig, section);
}

// The camera's moves during the separation and the bursts at the joints, ending where the
// follow camera starts: `distance` behind and `height` above the point over the craft.
void AddSeparationShow(SceneObject* cam, Transform* section, float distance, float height) {
    auto* show = cam->AddComponent<SeparationShow>();
    show->handOverPosition = {0, 6 + height, distance};
    show->handOverAim = {0, 6, 0};
    auto burst = [section](const char* name, const engine::ParticleEmitterDesc& d) {
        auto* e = SceneObject::Create(name, section)->AddComponent<engine::ParticleEmitter>();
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
    camera->farClipPlane = 2000;
    camera->depth = 1;
    auto* follow = cam->AddComponent<SmoothFollow>();
    follow->Target = gc.camPointScene5;
    follow->Distance = s.Float("followDistance", 15);
    follow->Height = s.Float("followHeight", 0);
    follow->SetEnabled(false);  // switched on when the field begins
    gc.cameraScene5 = cam;
    AddSeparationShow(cam, section, follow->Distance, follow->Height);
}

// The field's rocks (with the hit) and the background rocks, as object templates.
void RegisterTemplates() {
    static const std::vector<MeshPtr> rocks = content::MakeRocks(kRockShapes + kFarRockShapes, 11);
    static const MaterialPtr stone = engine::Material::Create("Rock", {0.55f, 0.50f, 0.46f, 1});
    static const MaterialPtr farStone = engine::Material::Create("FarRock", {0.42f, 0.40f, 0.40f, 1});
    for (int i = 0; i < kRockShapes; ++i) {
        const std::string path = kAsteroidTemplate + std::to_string(i);
        if (engine::Resources::HasTemplate(path)) continue;
        engine::Resources::RegisterTemplate(path, [i] {
            auto* o = SceneObject::Create("Asteroid");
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
            Part("Rock", o->transform(), rocks[static_cast<size_t>(kRockShapes + i)], farStone, glm::vec3(0),
                 glm::vec3(2.2f + 0.8f * i), {53.0f * i, 19.0f * i, 0});
            o->AddComponent<AsteroidNew>()->koef = 0.8f + 0.25f * i;
            return o;
        });
    }
    if (!engine::Resources::HasTemplate(kExplosionTemplate))
        engine::Resources::RegisterTemplate(kExplosionTemplate, [] {
            auto* o = SceneObject::Create("Explosion");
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
    const float xs[] = {-11, 13, -16, 9, -8, 17, -13, 11};
    for (int i = 0; i < 8; ++i)
        spawner->asteroidParameter.push_back(
            {.SpawnPos = {xs[i], 50, -12.0f - 7.0f * static_cast<float>(i % 3)},
             .Koef = 0.8f + 0.1f * static_cast<float>(i % 4)});
    spawner->delay = 0.9f;
}

void BuildEarth(Transform* section) {
    auto* earth = SceneObject::Create("Earth", section);
    earth->transform()->SetLocalPosition({0, -330, -650});
    auto mesh = content::MakeSphere(1, 72, 36);
    mesh->colors.resize(mesh->positions.size());
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const glm::vec3 p = mesh->positions[i];
        const float n =
            std::sin(p.x * 4.7f + 0.5f) * std::sin(p.y * 5.3f + 1.1f) * std::sin(p.z * 3.9f + 0.2f);
        mesh->colors[i] = n > 0.15f ? glm::vec4(0.26f, 0.48f, 0.25f, 1) : glm::vec4(0.10f, 0.30f, 0.66f, 1);
    }
    Part("Ground", earth->transform(), mesh, engine::Material::Create("Earth", {1, 1, 1, 1}), glm::vec3(0),
         glm::vec3(320));
    auto air = engine::Material::Create("Atmosphere", {0.45f, 0.7f, 1.0f, 0.25f});
    air->unlit = true;
    air->transparent = true;
    Part("Atmosphere", earth->transform(), content::MakeSphere(1, 48, 24), air, glm::vec3(0), glm::vec3(328));
}

void BuildHints(GameController& gc, LevelContext& ctx) {
    engine::Transform* hud = MissionHudRoot(ctx)->transform();
    // The separation explains itself while it runs (no stage shows this one: it waits for 16).
    auto* separation = MakeStageHint(hud, {.name = "HintSeparation",
                                           .key = "hint_separation",
                                           .untilState = stage::kSeparation,
                                           .anchor = {0.5f, 0.78f}});
    separation->GetComponent<StageHint>()->fromState = 16;
    separation->SetActive(true);
    gc.tutor5 = MakeStageHint(hud, {.name = "HintAsteroids",
                                    .key = "hint_asteroids",
                                    .untilState = stage::kSeparation,
                                    .anchor = {0.5f, 0.62f},
                                    .gesture = StageHint::Gesture::SwipeHorizontal,
                                    .icon = content::IconKind::Hand,
                                    .iconOffset = {300, -110}});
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
    section->AddComponent<SectionLook>()->look = SectionLook::Space();

    RegisterTemplates();
    gc.asteroids.clear();
    for (int i = 0; i < kRockShapes; ++i) gc.asteroids.push_back(kAsteroidTemplate + std::to_string(i));
    gc.explosion0 = kExplosionTemplate;

    Rig rig;
    BuildRig(gc, root, rig);
    BuildCamera(gc, root, s);
    BuildBackgroundField(root);
    BuildEarth(root);
    BuildHints(gc, ctx);
}

}  // namespace game
