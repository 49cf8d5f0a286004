#pragma once
// The desktop backend: an SDL window with a GL context, input mapping, the renderer, SDL_ttf
// text, SDL_mixer audio and Dear ImGui. CreateWindowedBackend() returns one of these.
//   auto backend = CreateWindowedBackend();
//   if (!backend->Init({.width = 1280, .height = 720})) return 2;   // no display: logged
// Frame hooks: Events (SDL events -> Input, pause/quit, F11 fullscreen, resize) and Render (draw,
// immediate GUI, screenshot capture, swap). Audio runs in AudioSystem's own hook.
// Start-up is kept short: the audio device opens in the background from before the window is
// made, and multisampling starts with the second frame (the first one goes straight to the window).
// Environment:
//   RM_VSYNC=0             no vsync and no frame pacing (benchmarks)
//   RM_GLES=1              ask for OpenGL ES 3.0 before OpenGL 3.3 core
//   RM_MSAA=0 / RM_MSAA=1  draw without / with 4x multisampling (default: with, except on a
//                          software rasterizer)
//   RM_FLUSH_OPAQUE=0 / 1  whether the opaque meshes are handed to the driver before the rest of
//                          the frame (default: on a software rasterizer only)
//   RM_FIRST_FRAME_REPORT=1 print "first-frame-end-ns <CLOCK_MONOTONIC ns>" once the first frame
//                          is on screen (start-up benchmark)
#include <SDL.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/sdl/frame_pacer.h"
#include "engine/backend/sdl/gl_renderer.h"
#include "engine/backend/sdl/sdl_audio_backend.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/backend/sdl/text_system.h"
#include "engine/core/engine.h"

namespace engine {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    std::string_view name() const override { return "sdl"; }
    bool Init(const BackendDesc& desc) override;
    double NextFrameDelta() override;
    bool SaveScreenshot(const std::string& path) override;
    void Shutdown() override;

    SdlWindow* window() { return window_.get(); }
    TextSystem& text() { return text_; }
    GlRenderer* renderer() { return renderer_.get(); }
    int framesDrawn() const { return framesDrawn_; }
    // Keeps the pixels of the next frame drawn for SaveScreenshot (benchmarks that look at many).
    void CaptureNextFrame() { captureNext_ = true; }

private:
    void PumpEvents();
    void UpdateScreenSize();
    void Render();
    void DrawImmediateGui();
    void InitImmediateGui();
    void StartImmediateGui();
    int MultisampleCount() const;
    bool SoftwareRasterizer() const;
    // Game controllers, and the audio device, which opens on a worker thread (driver probing can
    // take 100 ms) while the window and GL context are made, and is handed to AudioSystem on the
    // main thread once ready; until then sources run on the headless clock.
    void StartDevices();
    void StartAudio();
    void TakeAudioIfReady();
    void AdoptOpenedAudio();  // hands the device just opened to AudioSystem, or logs why none

    BackendDesc desc_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::optional<FramePacer> pacer_;
    SdlInput input_;
    bool fullScreen_ = false;  // what the window was last set to
    TextSystem text_;
    std::vector<Engine::HookId> hooks_;
    bool imguiPlatform_ = false, imguiRenderer_ = false, imguiDeviceObjects_ = false, imguiStarted_ = false;
    bool ownsSdl_ = false;
    bool ownsAudio_ = false;
    bool ownsEvents_ = false;
    std::thread audioThread_;
    std::atomic<bool> audioDone_{false};
    std::unique_ptr<SdlAudioBackend> openedAudio_;
    std::string audioError_;
    bool reportFirstFrame_ = false;
    int framesDrawn_ = 0;
    bool captureNext_ = false;
    std::vector<uint8_t> captured_;
    int capturedW_ = 0, capturedH_ = 0;
};

}  // namespace engine
