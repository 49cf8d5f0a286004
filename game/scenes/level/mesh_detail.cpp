/*
 * Swaps each registered renderer's mesh according to its projected error. Add stores the level
 * list with the finest mesh's radius; each late frame OnLateUpdate turns that radius, the scale
 * and the main camera's position into a nearest distance, and Pick turns the distance into a level
 * index.
 */
#include "game/scenes/level/mesh_detail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game {

void MeshDetail::Add(engine::MeshRenderer* renderer, std::shared_ptr<const Levels> levels) {
    if (!renderer || !levels || levels->empty() || !levels->front().mesh) return;
    float radius = 0;
    for (const glm::vec3& p : levels->front().mesh->positions) radius = std::max(radius, glm::length(p));
    renderer->mesh = levels->front().mesh;
    entries_.push_back({renderer, std::move(levels), radius});
}

size_t MeshDetail::Pick(const Levels& levels, float scale, float distance, float fieldOfView,
                        int screenHeight) {
    const float span =
        2 * std::tan(glm::radians(fieldOfView) / 2) * distance;  // world units the screen's height shows
    // A distance of zero or less, with the eye inside the bounding sphere, gives the finest level,
    // and so does NaN.
    if (!(span > 0) || screenHeight <= 0) return 0;
    const float pixelsPerUnit = static_cast<float>(screenHeight) / span;
    size_t pick = 0;
    // At 60 degrees, 1080 pixels, scale 1 and distance 100, the span is about 115.5 and a unit
    // covers about 9.35 pixels, so an error of 0.03 shows as 0.28 and passes.
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i].mesh && levels[i].error * scale * pixelsPerUnit <= kMaxPixels) pick = i;
    return pick;
}

void MeshDetail::OnLateUpdate() {
    // Nobody sees a headless run, and the meshes decide nothing else.
    if (engine::Application::isHeadless()) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || camera->orthographic) return;
    const glm::vec3 eye = camera->transform()->position();
    for (const Entry& e : entries_) {
        engine::MeshRenderer* r = e.renderer.Get();
        if (!r) continue;
        engine::Transform* t = r->transform();
        const glm::vec3 s = t->lossyScale();
        // The largest axis stands for all three, so uneven scaling leans toward the finer mesh.
        const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        // The nearest the mesh can come to the eye, so no part of it shows coarser than allowed.
        const float distance = glm::distance(eye, t->position()) - e.radius * scale;
        const Level& level =
            (*e.levels)[Pick(*e.levels, scale, distance, camera->fieldOfView, engine::Screen::height())];
        if (r->mesh != level.mesh) r->mesh = level.mesh;
    }
}

}  // namespace game
