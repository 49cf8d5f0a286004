/*
 * Turns a camera's transform and lens settings into matrices, and uses them to convert between
 * world, viewport and screen points. Cameras enter a shared registry on construction and leave it
 * on destruction; main() and allCameras() search it. The matrices are cached per camera behind
 * Cached(), which compares the current inputs with those last used, so public fields can be
 * changed freely without notifying anyone. Screen functions scale to or from viewport coordinates
 * and leave the projection to the viewport ones.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_hooks.h"

namespace engine {

std::vector<Camera*>& Camera::Registry() {
    static auto* cameras = new std::vector<Camera*>();  // outlives every scene at exit
    return *cameras;
}

Camera::Camera() {
    // Appending keeps the registry in creation order, which settles ties in main().
    Registry().push_back(this);
    RenderHooks::Ensure();
}

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        const bool tagged = c->gameObject()->CompareTag("MainCamera");
        // A tag beats any depth: a tagged camera of depth 0 replaces an untagged one of depth 10.
        // Depth counts only between equals, and the strict comparison leaves the earlier camera in
        // place on a tie.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

float Camera::aspect() { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

const Camera::ViewCache& Camera::Cached() const {
    const Transform* t = transform();
    // Everything the matrices depend on must be in this key, or a change to it would leave stale
    // ones in use. The flag is stored as a float to keep padding bytes out of the memcmp below.
    const ViewKey key{t->position(),
                      t->rotation(),
                      aspect(),
                      fieldOfView,
                      nearClipPlane,
                      farClipPlane,
                      orthographic ? 1.0f : 0.0f,
                      orthographicSize};
    if (!cache_.valid || std::memcmp(&key, &cache_.key, sizeof key) != 0) {
        const glm::mat4 pose = glm::translate(glm::mat4(1), key.position) * glm::mat4_cast(key.rotation);
        cache_.key = key;
        cache_.view = glm::inverse(pose);
        cache_.viewProjection = ProjectionMatrix(key.aspect) * cache_.view;
        cache_.valid = true;
        // The inverse is left to ViewportPointToRay, so cameras that never cast a ray don't pay
        // for it.
        cache_.inverseValid = false;
    }
    return cache_;
}

glm::mat4 Camera::ViewMatrix() const { return Cached().view; }

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
    // These limits keep the matrix finite and invertible for odd settings: near 0.3 with far 0.1
    // uses a far plane of 0.3003.
    const float a = aspectRatio > 1e-6f ? aspectRatio : 1.0f;
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(glm::radians(fov), a, n, f);
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    // Must run before inverseValid is tested, since a rebuild resets that flag.
    Cached();
    if (!cache_.inverseValid) {
        cache_.inverseViewProjection = glm::inverse(cache_.viewProjection);
        cache_.inverseValid = true;
    }
    const glm::mat4& inv = cache_.inverseViewProjection;
    // Maps 0..1 to -1..1, so 0.25 becomes -0.5. Depths -1 and 1 below are the near and far planes
    // in OpenGL clip space.
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearPt = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farPt = inv * glm::vec4(ndc, 1, 1);
    nearPt /= nearPt.w;
    farPt /= farPt.w;
    Ray r;
    r.origin = glm::vec3(nearPt);
    const glm::vec3 d = glm::vec3(farPt) - glm::vec3(nearPt);
    const float len = glm::length(d);
    // Should the two points coincide, the camera's forward axis avoids a division by zero.
    r.direction = len > 0 ? d / len : transform()->Forward();
    return r;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(screen / glm::vec2(Screen::width(), Screen::height()));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = Cached().viewProjection * glm::vec4(world, 1);
    // Measured along the forward axis and not taken from clip.w, so it holds for orthographic
    // cameras as well.
    const float depth = glm::dot(world - transform()->position(), transform()->Forward());
    // w is the depth for perspective and 1 for orthographic; avoid dividing by nothing.
    float w = clip.w;
    if (std::abs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray r = ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 fwd = transform()->Forward();
    // The ray starts on the near plane; walk to the plane `screen.z` ahead of the camera.
    const float along = glm::dot(r.direction, fwd);
    const float startDepth = glm::dot(r.origin - transform()->position(), fwd);
    // A ray at right angles to the forward axis never reaches the plane, so its origin is
    // returned.
    if (std::abs(along) < 1e-7f) return r.origin;
    // Dividing by along turns depth into distance on a slanted ray: depth 10 from a start at 0.3
    // with along 0.5 is 19.4 units.
    return r.GetPoint((screen.z - startDepth) / along);
}

}  // namespace engine
