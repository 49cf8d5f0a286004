/*
 * Builds a window together with its GL context and answers questions about them. Open brings SDL
 * video up if nobody has yet, runs the caller's videoUp hook, then has CreateContext try both GL
 * flavours and keep the first whose functions load. A failure returns null with the reason in the
 * error string, and dropping the half-built object lets the destructor undo whatever was reached,
 * since handles stay null until they are made. Sizes, DPI and window state are asked of SDL afresh
 * on each call, so they cannot go stale after a resize.
 */
#include "engine/backend/sdl/sdl_window.h"

#include "engine/backend/sdl/gl_api.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Leak reports name the library of every allocation, and the GL driver's lifetime allocations are
// suppressed by library name (.ci/lsan.supp). The driver is unloaded with the last context, and
// from then on its frames read "<unknown module>", which no suppression can match: every library
// loaded once a context is made stays mapped until exit.
void KeepLibrariesMapped() {
    // Names are copied during the walk and opened only after it, so the loader is not re-entered
    // from inside its own callback.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and is skipped; it is never unloaded
            // anyway.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD matches only libraries that are already mapped, so nothing new is loaded here.
    // RTLD_NODELETE is the flag that pins them, and it holds without keeping the handle.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepLibrariesMapped() {}
#endif

void SetContextAttributes(bool gles) {
    // GL attributes are global to SDL and outlast a failed attempt. Without the reset, an ES
    // attempt after a core one would inherit the forward-compatible flag, which the ES branch
    // never clears itself.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    if (!gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling happens in the renderer's own framebuffer, so the window needs none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowDesc& desc, std::string* error) {
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    // Video that is already up belongs to someone else: the hints and driver check are skipped,
    // and ownsVideo_ stays false so the destructor leaves it running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Real touches arrive as finger events; no mouse events are synthesised from them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("no display could be opened (") + SDL_GetError() +
                     "); run with --headless to play without a window";
            return nullptr;
        }
        // Set before the driver check, so that the early return below still shuts video down
        // through the destructor.
        win->ownsVideo_ = true;
        // SDL falls back to its invisible drivers when there is no display; only take them on request.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool invisible = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        // SDL_VIDEODRIVER=dummy is let through as a deliberate choice; the same driver with the
        // variable unset or empty counts as having no display.
        if (invisible && !(asked && *asked)) {
            *error =
                "no display could be opened (set DISPLAY or WAYLAND_DISPLAY); run with --headless to play "
                "without a window";
            return nullptr;
        }
    }
    // This runs before it is known whether a context can be made, so the hook must not count on a
    // window following.
    if (desc.videoUp) desc.videoUp();
    // Success leaves the new context current on this thread, which the swap interval calls below
    // depend on.
    if (!win->CreateContext(desc, error)) return nullptr;

    // Adaptive vsync first, then plain.
    win->vsyncAccepted_ = desc.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!desc.vsync) SDL_GL_SetSwapInterval(0);
    return win;
}

void SdlWindow::SetIcon(const WindowDesc& desc) {
    // A 32 pixel icon needs exactly 32 * 32 * 4 = 4096 bytes; any other length is ignored rather
    // than read out of bounds. The default size of 0 means no icon.
    if (desc.iconSize <= 0 || desc.iconRgba.size() != static_cast<size_t>(desc.iconSize) * desc.iconSize * 4)
        return;
    // The surface borrows the pixels of iconRgba instead of copying them, hence the const_cast.
    // Freeing it leaves them alone, and SDL_SetWindowIcon keeps its own copy.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(desc.iconRgba.data()), desc.iconSize,
                                           desc.iconSize, 32, desc.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

// Every attempt gets a fresh window too, because SDL applies the GL attributes when the window is
// created. If both fail, window_ and context_ are null again and the error joins the reasons of
// both.
bool SdlWindow::CreateContext(const WindowDesc& desc, std::string* error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string reasons;
    // With preferGles false this is {false, true}: core 3.3 first, then ES 3.0.
    const bool order[2] = {desc.preferGles, !desc.preferGles};
    for (bool gles : order) {
        SetContextAttributes(gles);
        window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   desc.width, desc.height, flags);
        if (!window_) {
            reasons += std::string(reasons.empty() ? "" : "; ") + SDL_GetError();
            continue;
        }
        SetIcon(desc);
        context_ = SDL_GL_CreateContext(window_);
        std::string missing;
        if (context_ && SDL_GL_MakeCurrent(window_, context_) == 0) {
            gl::SetGles(gles);
            if (gl::LoadGl(&missing)) {
                KeepLibrariesMapped();
                gles_ = gles;
                return true;
            }
        }
        // An empty missing means nothing was named by LoadGl, so SDL's own error is the reason
        // given.
        reasons += std::string(reasons.empty() ? "" : "; ") + (gles ? "OpenGL ES 3.0: " : "OpenGL 3.3: ") +
                   (missing.empty() ? SDL_GetError() : "missing " + missing);
        // The context goes before the window it was made for. Both are nulled so that neither the
        // next attempt nor the destructor sees a dead handle.
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    *error = "no OpenGL 3.3 or OpenGL ES 3.0 window could be opened (" + reasons +
             "); run with --headless to play without a window";
    return false;
}

// Teardown runs in reverse order of creation, and each step is guarded because Open may drop the
// object at any stage.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a rate of 0 when the display does not specify one; that is handled like a failed
    // call, so callers may divide by the result.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::vec2 SdlWindow::pixelScale() const {
    glm::ivec2 d = drawableSize(), w = windowSize();
    // An empty window would divide by zero, so it counts as 1:1. Otherwise a 2560x1440 drawable in
    // a 1280x720 window gives {2, 2}.
    if (w.x <= 0 || w.y <= 0) return {1, 1};
    return {static_cast<float>(d.x) / static_cast<float>(w.x),
            static_cast<float>(d.y) / static_cast<float>(w.y)};
}

float SdlWindow::displayDpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    // 96 is the usual desktop density at scale 1, so a display scaled by 2 is taken as 192.
    return 96.0f * pixelScale().x;
}

void SdlWindow::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::ToggleFullscreen() {
    // The current state is read from SDL rather than remembered, so the toggle stays right when
    // fullscreen was changed by other means.
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlWindow::minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

}  // namespace engine
