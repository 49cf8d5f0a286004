#pragma once
// What the renderer draws this frame, gathered from the scene in one call:
//   RenderFrame frame;                 // keep one and reuse it: Collect clears and refills
//   RenderQueue::Collect(frame);       // in a FramePhase::Render hook
//   if (frame.hasCamera) { clear per frame.camera; draw frame.opaque, sky, frame.transparent,
//                          frame.particles (additive), frame.debugLines; then the UI }
// The renderer consumes exactly this and reads nothing else from the scene (world texts come
// from engine/ui). Pointers in a RenderFrame are valid until the scene changes, i.e. for the
// rest of the frame's Render phase. Headless nobody needs to call it.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"

namespace engine {

class MeshRenderer;

struct CameraView {
    const Camera* camera = nullptr;
    glm::mat4 view{1};
    glm::mat4 projection{1};  // for the aspect of Screen::width() / Screen::height()
    glm::mat4 viewProjection{1};
    glm::vec3 position{0};        // world
    glm::vec3 forward{0, 0, -1};  // world
    float nearClip = 0.3f, farClip = 1000;
    bool orthographic = false;
    CameraClear clearMode = CameraClear::Sky;
    glm::vec4 clearColor{0, 0, 0, 1};
};

struct LightInfo {
    LightType type = LightType::Directional;
    glm::vec3 position{0};          // world (point lights)
    glm::vec3 direction{0, 0, -1};  // world, the way the light travels (directional lights)
    glm::vec3 color{1};             // already multiplied by intensity
    float range = 10;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // never null (a default white one stands in)
    const MeshRenderer* renderer = nullptr;
    glm::mat4 world{1};
    glm::vec4 color{1};  // material colour, alpha included
    glm::vec3 emission{0};
    const Texture* texture = nullptr;  // may be null
    bool unlit = false;
    float viewDepth = 0;  // distance ahead of the camera of the object's origin
};

struct ParticleBatch {
    const ParticleEmitter* emitter = nullptr;
    const std::vector<Particle>* particles = nullptr;  // never empty here
    glm::mat4 toWorld{1};                              // particle position -> world
    const Texture* texture = nullptr;                  // may be null: a soft round dot
    float viewDepth = 0;
};

struct FogInfo {
    bool enabled = false;
    glm::vec3 color{0.5f};
    FogMode mode = FogMode::Exponential;
    float density = 0.01f, start = 0, end = 300;
};

struct SkyInfo {
    glm::vec3 top{0}, bottom{0};
    bool stars = false;
    float starDensity = 1;
};

struct RenderFrame {
    bool hasCamera = false;  // false: no camera; clear to black and draw only the UI
    CameraView camera;
    int width = 0, height = 0;  // Screen size the projection was made for
    // Lights that count, directional ones first (the forward renderer uses lights[0] when it
    // is directional), then point lights; each group in creation order.
    std::vector<LightInfo> lights;
    glm::vec3 ambient{0};
    FogInfo fog;
    SkyInfo sky;
    // Opaque draws in creation order; transparent ones sorted back to front (farthest first).
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;
    // Emitters with live particles, sorted back to front; drawn additive, depth test on,
    // depth write off.
    std::vector<ParticleBatch> particles;
    const std::vector<DebugLines::Line>* debugLines = nullptr;

    void Clear();
};

class RenderQueue {
public:
    static void Collect(RenderFrame& frame);
};

}  // namespace engine
