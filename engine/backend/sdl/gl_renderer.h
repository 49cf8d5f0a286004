#pragma once
// One frame on the GPU: the scene (RenderQueue) and world texts drawn into a 4x multisampled
// target where the driver has one and resolved to the window, then the UI draw list on top (it
// smooths its own edges, so it is shaded once per pixel rather than once per sample).
// The immediate GUI and screenshots work on the resolved window picture afterwards.
//   GlRenderer r;
//   r.Init(&text);
//   r.DrawFrame(Screen::width(), Screen::height(), Time::realtimeSinceStartup());
//   r.ReadPixels(pixels);   // bottom row first
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/gl_resources.h"
#include "engine/backend/sdl/gl_scene_renderer.h"
#include "engine/backend/sdl/gl_ui_renderer.h"
#include "engine/backend/sdl/text_system.h"
#include "engine/render/render_queue.h"

namespace engine {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // samples: 4 asks for 4x MSAA (fewer when the driver offers fewer), 0 or 1 draws directly.
    void Init(TextSystem* text, int samples = 4);
    // Until PrepareMultisampling, frames are drawn straight into the window: the first frame
    // does not wait for the multisampled target and the driver's first resolve (a start-up cost
    // of the order of 100 ms on a software rasterizer).
    void DrawFrame(int width, int height, double seconds);
    // Creates the multisampled target and runs one resolve, e.g. right after the first frame is
    // on screen. Later frames use it.
    void PrepareMultisampling(int width, int height);
    // The window's pixels (RGBA, bottom row first) of what was drawn last.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

    // Samples of the multisampled target in use (0 before the first frame or without one).
    int samples() const { return samples_; }
    int wantedSamples() const { return wantedSamples_; }
    const GlSceneRenderer::Stats& sceneStats() const { return scene_.stats(); }
    int uiDrawCalls() const { return ui_.drawCalls(); }
    // See GlSceneRenderer::SetFlushAfterOpaque: worth it where the driver bins on this thread and
    // shades on its own (a software rasterizer); a tiling GPU would store and reload its tiles.
    void SetFlushAfterOpaque(bool on) { scene_.SetFlushAfterOpaque(on); }

private:
    bool EnsureTarget(int width, int height);
    void ReleaseTarget();

    TextSystem* text_ = nullptr;
    int wantedSamples_ = 4, samples_ = 0;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;
    bool targetFailed_ = false;
    bool multisampleArmed_ = false;
    RenderFrame frame_;
    GlResources res_;
    GlSceneRenderer scene_;
    GlUiRenderer ui_;
};

}  // namespace engine
