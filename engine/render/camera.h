#pragma once
// A view into the scene. The renderer draws from Camera::main(); game code aims rays with it.
//   auto* cam = obj->AddComponent<Camera>();   // obj->SetTag("MainCamera") to make it the main one
//   cam->fieldOfView = 50; cam->clearMode = CameraClear::SolidColor; cam->clearColor = {0, 0, 0, 1};
//   Ray r = Camera::main()->ScreenPointToRay(Input::mousePosition());
//   glm::vec3 s = cam->WorldToScreenPoint(p);   // pixels from the bottom left, s.z = depth ahead
// The camera looks along its transform's Forward() (local -z); its scale is ignored.
// Screen points are pixels of the whole drawable area (engine::Screen), origin bottom left, y up,
// the same convention as engine::Input.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ray.h"

namespace engine {

enum class CameraClear {
    Sky,         // the RenderSettings sky gradient (and stars)
    SolidColor,  // clearColor
    DepthOnly,   // keep the colour of what was drawn before (a camera drawn over another)
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1};
    CameraClear clearMode = CameraClear::Sky;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units (orthographic)
    float depth = 0;             // among untagged cameras the highest depth is the main one

    // The camera the renderer uses: among enabled cameras of active objects, those tagged
    // "MainCamera" win; among equals the highest depth, then the earliest created. Null if none.
    static Camera* main();
    // Every enabled camera in an active object, in creation order.
    static std::vector<Camera*> allCameras();

    // Width over height of the screen.
    static float aspect();
    glm::mat4 ViewMatrix() const;
    // OpenGL clip space (depth -1..1), right handed.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect()); }

    // A ray from the near plane through the screen pixel, direction normalised.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // Viewport points are 0..1 across the screen, origin bottom left.
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    // (x, y) in pixels, z = distance ahead of the camera along its forward axis in world units
    // (negative behind the camera, where x and y mean nothing).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The inverse: pixel (x, y) at distance z ahead of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

private:
    static std::vector<Camera*>& Registry();

    // What the view and projection are made from, all floats so that it compares bit for bit.
    struct ViewKey {
        glm::vec3 position;
        glm::quat rotation;
        float aspect, fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize;
    };
    // The matrices stay until the pose, the settings or the screen change: the autoplay and the
    // game project many points a frame.
    struct ViewCache {
        ViewKey key{};
        bool valid = false, inverseValid = false;
        glm::mat4 view{1}, viewProjection{1}, inverseViewProjection{1};
    };
    const ViewCache& Cached() const;
    mutable ViewCache cache_;
};

}  // namespace engine
