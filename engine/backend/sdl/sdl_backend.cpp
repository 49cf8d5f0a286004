#include "engine/backend/sdl/sdl_backend.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/png_writer.h"
#include "engine/backend/sdl/sdl_audio_backend.h"
#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/immediate_gui.h"

namespace engine {

using namespace gl;

std::unique_ptr<Backend> CreateWindowedBackend() { return std::make_unique<SdlBackend>(); }

namespace {
#ifdef __EMSCRIPTEN__
// In a page: WebGL 2 (OpenGL ES 3) only, no threads (the audio device opens at once and the
// browser starts it on the first tap), and the browser paces the frames.
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

bool EnvFlag(const char* name, bool fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::string(v) != "0" && std::string(v) != "false" && std::string(v) != "off";
}
}  // namespace

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(const BackendDesc& desc) {
    desc_ = desc;
    desc_.vsync = desc.vsync && EnvFlag("RM_VSYNC", true);
    if (!SDL_WasInit(0)) {
        if (SDL_Init(0) != 0) {
            Log::Error(std::string("SDL cannot start: ") + SDL_GetError());
            return false;
        }
        ownsSdl_ = true;
    }
    std::string why;
    window_ = SdlWindow::Open({.title = desc.title,
                               .width = desc.width,
                               .height = desc.height,
                               .vsync = desc_.vsync,
                               .resizable = desc.resizable,
                               .fullscreen = Screen::fullScreen(),
                               .iconSize = desc.iconSize,
                               .iconRgba = desc.iconRgba,
                               .preferGles = EnvFlag("RM_GLES", kBrowser),
                               .videoUp = [this] { StartDevices(); }},
                              &why);
    if (!window_) {
        Log::Error(why);
        Shutdown();
        return false;
    }
    fullScreen_ = Screen::fullScreen();
    UpdateScreenSize();
    Screen::SetDpi(window_->displayDpi());
    pacer_.emplace(FramePacer::Desc{
        .vsync = desc_.vsync && !kBrowser, .refreshRate = window_->refreshRate(), .firstDelta = desc.dt});

    if (!text_.Init(&why)) Log::Error(why);
    text_.SetFontDirectory(Resources::assetsRoot() + "/fonts");
    renderer_ = std::make_unique<GlRenderer>();
    renderer_->Init(&text_, MultisampleCount());
    // The software rasterizer bins every draw on this thread and shades only once the frame is
    // handed over: handing over the opaque meshes first lets its threads shade them while the
    // sky, blended meshes and UI are still being binned.
    renderer_->SetFlushAfterOpaque(EnvFlag("RM_FLUSH_OPAQUE", !kBrowser && SoftwareRasterizer()));
    AudioSystem::EnsureHook();

    InitImmediateGui();
    reportFirstFrame_ = EnvFlag("RM_FIRST_FRAME_REPORT", false);
    hooks_.push_back(Engine::AddHook(FramePhase::Events, [this] { PumpEvents(); }));
    hooks_.push_back(Engine::AddHook(FramePhase::Render, [this] { Render(); }));
    const char* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("window ") + std::to_string(Screen::width()) + "x" +
              std::to_string(Screen::height()) + " on " + SDL_GetCurrentVideoDriver() + ", " +
              (glVersion ? glVersion : "?") + " / " + (glRenderer ? glRenderer : "?") + ", MSAA " +
              std::to_string(renderer_->wantedSamples()) + "x");
    return true;
}

int SdlBackend::MultisampleCount() const {
    if (const char* v = std::getenv("RM_MSAA"); v && *v) return EnvFlag("RM_MSAA", true) ? 4 : 0;
    // A software rasterizer spends about twice the work per frame on 4x samples, with 8 threads
    // as with 2, and the frame rate then follows the machine's load: it draws without them
    // unless RM_MSAA=1.
    return SoftwareRasterizer() ? 0 : 4;
}

bool SdlBackend::SoftwareRasterizer() const {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    bool software = renderer.find("llvmpipe") != std::string::npos ||
                    renderer.find("softpipe") != std::string::npos ||
                    renderer.find("swrast") != std::string::npos;
#ifdef __EMSCRIPTEN__
    // WebGL calls itself "WebKit WebGL"; whether the browser draws in software (SwiftShader) is
    // behind an extension. The pattern is a string: a regex literal here would be split by the formatter.
    software =
        software || EM_ASM_INT({
                        var ctx = Module.ctx;
                        var ext = ctx && ctx.getExtension('WEBGL_debug_renderer_info');
                        var name = ext ? String(ctx.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "";
                        return new RegExp('SwiftShader|llvmpipe|softpipe|software', 'i').test(name) ? 1 : 0;
                    }) != 0;
#endif
    return software;
}

void SdlBackend::StartDevices() {
    // Controllers plugged in now arrive as device-added events on the first poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("No game controllers: ") + SDL_GetError());
    // Events stay up while the audio device may still be opening (it posts device events), even
    // after the window and video are gone.
    ownsEvents_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    StartAudio();
}

void SdlBackend::StartAudio() {
    audioDone_ = false;
    if (!MainThread::workersAvailable()) {
        openedAudio_ = SdlAudioBackend::Open(&audioError_);
        AdoptOpenedAudio();
        return;
    }
    // Video is up, so the events subsystem exists and the thread only opens the audio side.
    audioThread_ = std::thread([this] {
        openedAudio_ = SdlAudioBackend::Open(&audioError_);
        audioDone_ = true;
    });
}

void SdlBackend::TakeAudioIfReady() {
    if (!audioThread_.joinable() || !audioDone_) return;
    audioThread_.join();
    AdoptOpenedAudio();
}

void SdlBackend::AdoptOpenedAudio() {
    if (openedAudio_) {
        AudioSystem::SetBackend(std::move(openedAudio_));
        ownsAudio_ = true;
    } else {
        Log::Warning(audioError_);
    }
}

void SdlBackend::InitImmediateGui() {
    // The GUI's context, fonts and GL objects are made when a tool first draws (the console
    // opened, a test scene's panel): a run that shows none spends neither memory nor time on them.
    ImmediateGui::EnsureRegistered(ImmediateGui::Use::OnRequest);
    ImmediateGui::SetPlatform({.newFrame =
                                   [this] {
                                       StartImmediateGui();
                                       if (imguiPlatform_) ImGui_ImplSDL2_NewFrame();
                                       // Scripted runs type through Input only (SDL's own text reaches
                                       // the GUI in PumpEvents): hand that text to the GUI too.
                                       if (Input::source() && !Input::inputString().empty())
                                           ImGui::GetIO().AddInputCharactersUTF8(
                                               Input::inputString().c_str());
                                   },
                               .endFrame = {}});
}

void SdlBackend::StartImmediateGui() {
    if (imguiStarted_ || !window_) return;
    imguiStarted_ = true;
    imguiPlatform_ = ImGui_ImplSDL2_InitForOpenGL(window_->handle(), window_->context());
    // Programs and the font texture are made on the first frame that shows anything.
    imguiRenderer_ = ImGui_ImplOpenGL3_Init(window_->gles() ? "#version 300 es" : "#version 330 core");
    if (!imguiPlatform_) {
        const glm::ivec2 size = window_->windowSize();
        ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    }
}

void SdlBackend::UpdateScreenSize() {
    glm::ivec2 d = window_->drawableSize();
    Screen::SetSize(d.x, d.y);
}

double SdlBackend::NextFrameDelta() {
    // RM_FIXED_STEP=1: every frame is one --dt step, as in a headless run, so a windowed run with
    // --seed and --frames ends on the same moment each time (screenshots of a given stage).
    static const bool fixedStep = EnvFlag("RM_FIXED_STEP", false);
    if (!pacer_ || fixedStep) return desc_.dt;
    // Minimized: nothing is drawn; sleep until something happens instead of spinning.
    if (window_ && window_->minimized()) SDL_WaitEventTimeout(nullptr, 100);
    // A wait would only stall the page: the browser calls each frame when it is due.
    return pacer_->Next(kBrowser ? -1 : Application::targetFrameRate());
}

void SdlBackend::PumpEvents() {
    TakeAudioIfReady();
    if (!window_) return;
    SdlInput::Metrics m{window_->windowSize(), window_->drawableSize()};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Only while the GUI is on show: its input state would otherwise pile up unread.
        if (imguiPlatform_ && ImmediateGui::frameBuilt()) ImGui_ImplSDL2_ProcessEvent(&e);
        SdlInput::Actions a =
            input_.Handle(e, m, {ImmediateGui::wantsPointer(), ImmediateGui::wantsKeyboard()});
        if (a.quit) Application::Quit();
        if (a.toggleFullscreen) Screen::SetFullScreen(!Screen::fullScreen());
        if (a.resized) {
            m = {window_->windowSize(), window_->drawableSize()};
            UpdateScreenSize();
        }
        if (a.pause) Application::NotifyPause(*a.pause);
    }
    if (Screen::fullScreen() != fullScreen_) {
        fullScreen_ = Screen::fullScreen();
        window_->SetFullscreen(fullScreen_);
        UpdateScreenSize();
    }
}

void SdlBackend::DrawImmediateGui() {
    ImDrawData* dd = ImmediateGui::drawData();
    if (!imguiRenderer_ || !ImmediateGui::frameBuilt() || !dd || !dd->Valid || dd->TotalVtxCount == 0) return;
    if (!imguiDeviceObjects_) {
        ImGui_ImplOpenGL3_NewFrame();  // compiles its program and uploads the font atlas once
        imguiDeviceObjects_ = true;
        ImGui::GetIO().Fonts->ClearTexData();  // the GL copy is the one used (5 MB)
    }
    ImGui_ImplOpenGL3_RenderDrawData(dd);
}

void SdlBackend::Render() {
    if (!window_ || !renderer_) return;
    if (window_->minimized()) return;
    UpdateScreenSize();
    const int w = Screen::width(), h = Screen::height();
    renderer_->DrawFrame(w, h, Time::realtimeSinceStartup());
    DrawImmediateGui();
    ++framesDrawn_;
    // The app saves after the loop; the back buffer is undefined after a swap, so keep the
    // pixels of the frame to be saved now.
    // A run that quits by itself ends with this frame, whatever its frame count.
    const bool last = desc_.frames <= 0 || framesDrawn_ >= desc_.frames || Application::quitRequested();
    if ((!desc_.screenshotPath.empty() && last) || captureNext_) {
        captureNext_ = false;
        if (renderer_->ReadPixels(w, h, captured_)) {
            capturedW_ = w;
            capturedH_ = h;
        }
    }
    if (reportFirstFrame_ && framesDrawn_ == 1) glFinish();
    window_->Swap();
    if (reportFirstFrame_ && framesDrawn_ == 1) {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("first-frame-end-ns %lld\n",
                    static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        std::fflush(stdout);
    }
    // With the first frame on screen, set up multisampling for the next ones (if any come).
    if (framesDrawn_ == 1 && (desc_.frames <= 0 || desc_.frames > 1)) renderer_->PrepareMultisampling(w, h);
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    if (captured_.empty()) {
        Log::Error("screenshot " + path + ": no frame was drawn");
        return false;
    }
    std::string why;
    if (!PngWriter::Write(path, capturedW_, capturedH_, captured_.data(), /*bottomUp=*/true, &why)) {
        Log::Error("screenshot: " + why);
        return false;
    }
    Log::Info("screenshot saved to " + path);
    return true;
}

void SdlBackend::Shutdown() {
    for (Engine::HookId id : hooks_) Engine::RemoveHook(id);
    hooks_.clear();
    if (imguiRenderer_) ImGui_ImplOpenGL3_Shutdown();
    if (imguiPlatform_) ImGui_ImplSDL2_Shutdown();
    ImmediateGui::SetPlatform({});
    imguiRenderer_ = imguiPlatform_ = imguiDeviceObjects_ = imguiStarted_ = false;
    // The mixer closes before SDL does; sources go on with the headless clock.
    if (ownsAudio_) AudioSystem::SetBackend(nullptr);
    ownsAudio_ = false;
    renderer_.reset();
    input_.CloseGamepads();
    window_.reset();
    pacer_.reset();
    // The window is gone by now: a device still opening (it began before the window was made, so
    // it is seldom still at it) is waited for out of sight and closed unused.
    if (audioThread_.joinable()) audioThread_.join();
    openedAudio_.reset();
    if (ownsEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    ownsEvents_ = false;
    if (ownsSdl_) {
        SDL_Quit();
        ownsSdl_ = false;
    }
}

}  // namespace engine
