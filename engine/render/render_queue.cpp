/*
 * Turns the live scene into a flat RenderFrame that can be drawn without walking the objects.
 * Collect empties the frame, stores the screen size, then gathers camera, lights, settings, meshes
 * and particles. The camera must come before meshes and particles, because their sort depth is
 * measured from it. Meshes, materials, textures and particle lists are borrowed pointers, not
 * copies, so the frame has to be used before their owners change or go away.
 */
#include "engine/render/render_queue.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/layer_check.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"

RM_ENGINE_LAYER_CHECK();

namespace engine {
namespace {
// Stable like std::stable_sort, without the buffer that takes each call; the lists are short.
template <class T, class Less> void StableSort(std::vector<T>& v, Less less) {
    // Insertion sort: a list already in order costs one comparison per element. Sorting depths 5,
    // 9, 7 farthest first gives 9, 5, 7 and then 9, 7, 5.
    for (size_t i = 1; i < v.size(); ++i) {
        // Equal elements are not less than each other, so they stay put and ties keep creation
        // order.
        if (!less(v[i], v[i - 1])) continue;
        T x = std::move(v[i]);
        size_t j = i;
        for (; j > 0 && less(x, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
        v[j] = std::move(x);
    }
}

const Material& DefaultMaterial() {
    // Static, so the pointer stored in a MeshDraw stays valid after collection.
    static const Material white;
    return white;
}

void CollectCamera(RenderFrame& f) {
    const Camera* cam = Camera::main();
    f.hasCamera = cam != nullptr;
    if (!cam) return;
    CameraView& v = f.camera;
    v.camera = cam;
    v.view = cam->ViewMatrix();
    // Converted before dividing, since integer division would turn 1920 / 1080 into 1 instead of
    // about 1.78.
    v.projection = cam->ProjectionMatrix(static_cast<float>(f.width) / static_cast<float>(f.height));
    v.viewProjection = v.projection * v.view;
    v.position = cam->transform()->position();
    v.forward = cam->transform()->Forward();
    v.nearClip = cam->nearClipPlane;
    v.farClip = cam->farClipPlane;
    v.orthographic = cam->orthographic;
    v.clearMode = cam->clearMode;
    v.clearColor = cam->clearColor;
}

void CollectLights(RenderFrame& f) {
    // One pass per type puts directional lights first without a sort and keeps creation order
    // within each group.
    for (int pass = 0; pass < 2; ++pass) {
        const LightType wanted = pass == 0 ? LightType::Directional : LightType::Point;
        for (Light* l : Light::everyLight()) {
            if (l->type != wanted || !l->isActiveAndEnabled()) continue;
            LightInfo info;
            info.type = l->type;
            info.position = l->transform()->position();
            info.direction = l->transform()->Forward();
            info.color = l->color * l->intensity;
            info.range = l->range;
            f.lights.push_back(info);
        }
    }
}

void CollectMeshes(RenderFrame& f) {
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!r->visible() || !r->mesh || r->mesh->indices.empty()) continue;
        const Material& m = r->sharedMaterial() ? *r->sharedMaterial() : DefaultMaterial();
        MeshDraw d;
        d.mesh = r->mesh.get();
        d.material = &m;
        d.renderer = r;
        d.world = r->transform()->localToWorldMatrix();
        d.color = m.color;
        d.emission = m.emission;
        d.texture = m.texture.get();
        d.unlit = m.unlit;
        // Column 3 of the matrix is the object's world position. Seen from the origin along -z, an
        // object at (0, 0, -5) has depth 5; one behind the camera comes out negative.
        d.viewDepth = glm::dot(glm::vec3(d.world[3]) - f.camera.position, f.camera.forward);
        (m.IsTransparent() ? f.transparent : f.opaque).push_back(d);
    }
    // Blending depends on order, so farther surfaces must be drawn before the nearer ones that
    // cover them.
    StableSort(f.transparent, [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
    // Nearest first: what they hide is then rejected by the depth test before it is shaded.
    StableSort(f.opaque, [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth < b.viewDepth; });
}

void CollectParticles(RenderFrame& f) {
    for (ParticleEmitter* e : ParticleEmitter::all()) {
        if (!e->isActiveAndEnabled() || e->IsPendingDestroy() || e->particles().empty()) continue;
        ParticleBatch b;
        b.emitter = e;
        // Points at the emitter's own vector, so the batch must be drawn before the next Simulate
        // or Clear changes it.
        b.particles = &e->particles();
        b.toWorld = e->SimulationToWorld();
        b.texture = e->texture.get();
        b.viewDepth = glm::dot(e->transform()->position() - f.camera.position, f.camera.forward);
        f.particles.push_back(b);
    }
    StableSort(f.particles,
               [](const ParticleBatch& a, const ParticleBatch& b) { return a.viewDepth > b.viewDepth; });
}
}  // namespace

void RenderFrame::Clear() {
    hasCamera = false;
    camera = CameraView{};
    // Clearing keeps each vector's capacity, so a reused frame soon stops allocating. Size,
    // ambient, fog and sky are left alone here because Collect overwrites them.
    lights.clear();
    opaque.clear();
    transparent.clear();
    particles.clear();
    debugLines = nullptr;
}

void RenderQueue::Collect(RenderFrame& f) {
    f.Clear();
    f.width = Screen::width();
    f.height = Screen::height();
    CollectCamera(f);
    CollectLights(f);
    f.ambient = RenderSettings::ambientColor;
    f.fog = {RenderSettings::fog,        RenderSettings::fogColor, RenderSettings::fogMode,
             RenderSettings::fogDensity, RenderSettings::fogStart, RenderSettings::fogEnd};
    f.sky = {RenderSettings::skyTopColor, RenderSettings::skyBottomColor, RenderSettings::stars,
             RenderSettings::starDensity};
    CollectMeshes(f);
    CollectParticles(f);
    // Refers to the live list, so lines added between collecting and drawing are seen too.
    f.debugLines = &DebugLines::Lines();
}

}  // namespace engine
