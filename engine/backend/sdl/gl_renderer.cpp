/*
 * Draws a frame in stages: the collected scene goes into a multisampled framebuffer, or straight
 * into framebuffer 0 when there is none, a blit resolves the samples into the window, and the UI
 * follows on top. The offscreen target is made on demand once PrepareMultisampling has armed it.
 * Scene and UI share one resource cache, whose EndFrame comes last so that the uses of both count
 * for the same frame.
 */
#include "engine/backend/sdl/gl_renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/world_text.h"

namespace engine {

using namespace gl;

GlRenderer::~GlRenderer() { ReleaseTarget(); }

void GlRenderer::Init(TextSystem* text, int samples) {
    text_ = text;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    wantedSamples_ = std::min(samples, static_cast<int>(maxSamples));
    // One sample is no better than drawing directly, so it becomes 0, which EnsureTarget reads as
    // off: 4 wanted with a driver maximum of 1 ends as 0.
    if (wantedSamples_ < 2) wantedSamples_ = 0;
}

void GlRenderer::ReleaseTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = colorRb_ = depthRb_ = 0;
    targetW_ = targetH_ = 0;
    samples_ = 0;
}

// True only with a complete target of exactly this size. A new window size rebuilds it; a failure
// sets targetFailed_, so later frames fall back at once instead of trying again.
bool GlRenderer::EnsureTarget(int w, int h) {
    if (wantedSamples_ == 0 || targetFailed_) return false;
    if (fbo_ && targetW_ == w && targetH_ == h) return true;
    ReleaseTarget();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
#ifdef __EMSCRIPTEN__
    // WebGL resolves only into a target of the same format, and a page's canvas has no alpha.
    constexpr GLenum kColorFormat = GL_RGB8;
#else
    constexpr GLenum kColorFormat = GL_RGBA8;
#endif
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples_, kColorFormat, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, wantedSamples_, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Warning("multisampling is not available here; drawing without it");
        ReleaseTarget();
        targetFailed_ = true;
        return false;
    }
    samples_ = wantedSamples_;
    targetW_ = w;
    targetH_ = h;
    return true;
}

void GlRenderer::DrawFrame(int width, int height, double seconds) {
    // Leaving here also skips EndFrame, so cached meshes and textures do not age while the window
    // has no area.
    if (width <= 0 || height <= 0) return;
    const bool msaa = multisampleArmed_ && EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa ? fbo_ : 0);

    RenderQueue::Collect(frame_);
    scene_.Draw(frame_, WorldText::Active(), res_, text_, seconds);
    if (msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // GL ES accepts a resolve only between identical rectangles, so the target must match the
        // window's size.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The UI smooths its own edges (shaped corners, glyph coverage): drawn once per pixel after
    // the resolve instead of once per sample.
    const std::vector<UiDrawItem>& items = UiSystem::CollectDrawList();
    ui_.Draw(items, res_, text_, width, height);
    res_.EndFrame();
}

void GlRenderer::PrepareMultisampling(int width, int height) {
    if (multisampleArmed_) return;
    // Armed before the size is checked: after a call with an empty size, DrawFrame makes the
    // target itself.
    multisampleArmed_ = true;
    if (width <= 0 || height <= 0 || !EnsureTarget(width, height)) return;
    // The first resolve makes the driver build its blit path; the window's next frame covers it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Drains errors left by earlier calls, so the result speaks only for this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The window is opaque; a driver may leave alpha undefined.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
