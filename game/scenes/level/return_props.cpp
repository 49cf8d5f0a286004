/*
 * Small builders that other stage code combines into props: a mesh part, a lit and a glowing
 * material, a particle plume, a section camera and a complete shuttle. Each object is created
 * under the given parent, which puts it in the scene tree, and the returned pointer is there for
 * further setup. The shuttle is composed from the same helpers, with its nose toward -z; its
 * materials are shared between shuttles, while its meshes are generated on every call.
 */
#include "game/scenes/level/return_props.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/content/mesh_builder.h"

namespace game::props {

// Scale acts along the mesh's own axes, before the rotation: a cylinder turned 90 degrees about x
// is lengthened by its y scale, not its z scale. The material is shared and not copied, so parts
// given the same one change colour together.
engine::MeshRenderer* Part(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                           const engine::MaterialPtr& material, glm::vec3 pos, glm::vec3 scale,
                           glm::vec3 euler) {
    auto* obj = engine::SceneObject::Create(name, parent);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->SetLocalScale(scale);
    obj->transform()->SetLocalEulerAngles(euler);
    auto* r = obj->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(material);
    return r;
}

// Returns a new material on every call, so make one and reuse it when many parts should share it.
engine::MaterialPtr Paint(const std::string& name, glm::vec4 color, glm::vec3 emission) {
    auto m = engine::Material::Create(name, color);
    m->emission = emission;
    return m;
}

// Unlit, so the glow looks the same on the shaded side, and transparent, so the colour's alpha
// sets its strength.
engine::MaterialPtr Halo(const std::string& name, glm::vec4 color) {
    auto m = engine::Material::Create(name, color);
    m->unlit = true;
    m->transparent = true;
    return m;
}

// `direction` is in the parent's space, or the world's without a parent, and must not be zero
// since it gets normalised. Within about 8 degrees of vertical the up vector switches from y to z,
// because an up vector parallel to the view direction leaves the rotation undefined.
engine::ParticleEmitter* Plume(const std::string& name, engine::Transform* parent, glm::vec3 pos,
                               glm::vec3 direction, const PlumeDesc& d) {
    auto* obj = engine::SceneObject::Create(name, parent);
    // Must come before LookAt, which aims from the object's current world position.
    obj->transform()->SetLocalPosition(pos);
    // Cones open along the object's forward (-z): turn it to face `direction`.
    obj->transform()->LookAt(
        obj->transform()->position() + (parent ? parent->TransformDirection(direction) : direction),
        std::abs(glm::normalize(direction).y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    auto* e = obj->AddComponent<engine::ParticleEmitter>();
    e->Setup({.startSize = d.size,
              .endSizeScale = d.endScale,
              .startColor = d.start,
              .endColor = d.end,
              .shapeAngle = d.angle,
              .shapeRadius = d.radius,
              .world = d.world,
              .maxParticles = 600});
    // These may be zero: no lifetime emits nothing until a stage sets one, no speed leaves a haze.
    e->startLifetime = d.lifetime;
    e->rateOverTime = d.rate;
    e->startSpeed = d.speed;
    return e;
}

// Clearing to the sky means this camera paints a full background of its own over what a camera of
// lower depth has drawn.
engine::Camera* SectionCamera(const std::string& name, engine::Transform* parent, float fov, float farClip) {
    auto* obj = engine::SceneObject::Create(name, parent);
    obj->SetTag("MainCamera");
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->fieldOfView = fov;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = farClip;
    cam->clearMode = engine::CameraClear::Sky;
    cam->depth = 2;  // over the pad camera, which the level keeps alive
    return cam;
}

namespace {
// The same colours as the ShuttleWhite and ShuttleTiles materials below. The wings take theirs
// from the vertices, so change both places together or the wings won't match the body.
constexpr glm::vec4 kWingWhite{0.93f, 0.93f, 0.95f, 1};
constexpr glm::vec4 kTiles{0.12f, 0.12f, 0.14f, 1};

// Light on top, tiled underneath.
engine::MeshPtr TwoTone(engine::MeshPtr mesh, glm::vec4 top, glm::vec4 below) {
    // Works on the given mesh in place and returns it, so pass one that nothing else uses. It
    // needs a normal for every position. Only faces turned more than 30 degrees below the
    // horizontal count as underside; upright edges have a normal y of 0 and stay light.
    mesh->colors.resize(mesh->positions.size());
    for (size_t i = 0; i < mesh->positions.size(); ++i)
        mesh->colors[i] = mesh->normals[i].y < -0.5f ? below : top;
    return mesh;
}

// One swept delta wing (side -1 left, 1 right) from the fuselage's side, a tile strip along its
// leading edge; the nose is toward -z.
engine::MeshPtr DeltaWing(float side) {
    // Points are (x, z) seen from above, for the right wing. The root runs from z = -1.7 to 3.2
    // and the tip only from 2.3 to 3.0, which gives the swept shape.
    const glm::vec2 rootFront{0.6f, -1.7f}, tipFront{3.5f, 2.3f}, tipBack{3.5f, 3.0f}, rootBack{0.6f, 3.2f};
    auto mirror = [side](std::vector<glm::vec2> outline) {
        // The outline is a copy, so the corner points stay unmirrored for later use.
        for (glm::vec2& p : outline) p.x *= side;
        return outline;
    };
    // The strip runs back along the leading edge, a little thicker than the wing so it shows.
    const glm::vec2 along = glm::normalize(tipFront - rootFront);
    // A quarter turn of `along`: about (0.59, 0.81) becomes (-0.81, 0.59), pointing into the wing.
    // It is worked out for the right side and mirrored together with the outline.
    const glm::vec2 inward{-along.y, along.x};  // toward the trailing edge
    const float strip = 0.32f;
    const std::vector<glm::vec2> edge = {rootFront, tipFront, tipFront + inward * strip,
                                         rootFront + inward * strip};
    // Merging leaves one mesh per wing with its colours in the vertices, so a single white
    // material can draw both tones.
    return content::MergeMeshes(
        {{.mesh = TwoTone(content::MakePrism(mirror({rootFront, tipFront, tipBack, rootBack}), 0.16f),
                          kWingWhite, kTiles)},
         {.mesh = content::MakePrism(mirror(edge), 0.19f), .color = kTiles}},
        side < 0 ? "WingL" : "WingR");
}
}  // namespace

// The static materials are made on the first call and serve every later shuttle, so recolouring
// one changes them all.
engine::SceneObject* ShuttleModel(const std::string& name, engine::Transform* parent, bool gearDown) {
    static const engine::MaterialPtr white = Paint("ShuttleWhite", {0.93f, 0.93f, 0.95f, 1});
    static const engine::MaterialPtr black = Paint("ShuttleTiles", {0.12f, 0.12f, 0.14f, 1});
    static const engine::MaterialPtr glass =
        Paint("ShuttleGlass", {0.10f, 0.16f, 0.26f, 1}, {0.05f, 0.1f, 0.2f});
    static const engine::MaterialPtr engineGrey = Paint("ShuttleEngine", {0.35f, 0.35f, 0.38f, 1});
    static const engine::MaterialPtr flag = Paint("ShuttleStripe", {0.85f, 0.2f, 0.18f, 1});
    auto* root = engine::SceneObject::Create(name, parent);
    engine::Transform* t = root->transform();
    // Fuselage along z: a cylinder with a rounded nose and a dark belly.
    Part("Fuselage", t, content::MakeCylinder(0.85f, 5.2f, 28), white, {0, 0, 0.4f}, glm::vec3(1),
         {90, 0, 0});
    // Centred on the fuselage's front end, 0.4 - 5.2 / 2 = -2.2, with the same radius, so the
    // stretched sphere continues the cylinder without a step.
    Part("Nose", t, content::MakeSphere(0.85f, 28, 16), white, {0, 0, -2.2f}, {1, 0.95f, 1.6f});
    Part("NoseCap", t, content::MakeSphere(0.5f, 20, 12), black, {0, -0.25f, -3.25f}, {1, 0.7f, 1.1f});
    // Its underside is at -0.87, just below the cylinder's lowest point of -0.85, so the dark
    // belly shows from beneath.
    Part("Belly", t, content::MakeBox(), black, {0, -0.72f, 0.2f}, {1.5f, 0.3f, 5.6f});
    Part("Cockpit", t, content::MakeBox(), glass, {0, 0.55f, -2.15f}, {0.95f, 0.28f, 0.6f}, {-18, 0, 0});
    Part("Stripe", t, content::MakeBox(), flag, {0, 0.2f, -0.6f}, {1.74f, 0.12f, 0.3f});
    // Delta wings: white on top, black tiles underneath and along the leading edge.
    static const engine::MaterialPtr tiled = Paint("ShuttleWing", {1, 1, 1, 1});  // vertex colours
    for (float side : {-1.0f, 1.0f}) {
        Part(side < 0 ? "WingL" : "WingR", t, DeltaWing(side), tiled, {0, -0.55f, 0});
        Part(side < 0 ? "PodL" : "PodR", t, content::MakeCylinder(0.35f, 1.6f, 16), white,
             {side * 0.75f, 0.75f, 2.5f}, glm::vec3(1), {90, 0, 0});
    }
    Part("Tail", t, content::MakeBox(), white, {0, 1.35f, 2.2f}, {0.16f, 1.9f, 1.6f}, {-20, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // kShuttleNozzles gives the centre of each bell's open end. The bell is 0.5 long, so
        // moving its centre forward by 0.25 puts the rear rim on that point.
        Part("Nozzle" + std::to_string(i), t, content::MakeCone(0.28f, 0.38f, 0.5f, 16), engineGrey,
             kShuttleNozzles[i] - glm::vec3(0, 0, 0.25f), glm::vec3(1), {90, 0, 0});
        // The dark throat, so the bell reads as open from behind.
        Part("Throat" + std::to_string(i), t, content::MakeCylinder(0.31f, 0.02f, 16), black,
             kShuttleNozzles[i] + glm::vec3(0, 0, 0.015f), glm::vec3(1), {90, 0, 0});
    }
    for (float side : {-1.0f, 1.0f})  // the pods' small engines
        Part(side < 0 ? "PodNozzleL" : "PodNozzleR", t, content::MakeCone(0.16f, 0.24f, 0.3f, 12), engineGrey,
             {side * 0.75f, 0.75f, 3.45f}, glm::vec3(1), {90, 0, 0});
    if (gearDown) {
        const auto wheel = content::MakeCylinder(0.28f, 0.22f, 14);
        // One nose wheel and two main wheels. Each wheel is turned to roll along z, and its lowest
        // point is at -1.0 - 0.25 - 0.28 = -1.53, the height at which the shuttle stands on the
        // ground.
        for (glm::vec3 p :
             {glm::vec3(0, -1.0f, -2.2f), glm::vec3(-1.0f, -1.0f, 1.0f), glm::vec3(1.0f, -1.0f, 1.0f)}) {
            Part("Strut", t, content::MakeBox(), engineGrey, p + glm::vec3(0, 0.2f, 0), {0.1f, 0.5f, 0.1f});
            Part("Wheel", t, wheel, black, p + glm::vec3(0, -0.25f, 0), glm::vec3(1), {0, 0, 90});
        }
    }
    return root;
}

}  // namespace game::props
