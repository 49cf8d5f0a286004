#pragma once
// The desktop window and its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 where core is not
// offered. High-DPI aware: drawable pixels may exceed window points (pixelScale()).
//   std::string why;
//   auto win = SdlWindow::Open({.width = 1280, .height = 720}, &why);
//   if (!win) Log::Error(why);
//   ... draw ...; win->Swap();
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowDesc {
    std::string title = "rocket-mission";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool fullscreen = false;
    int iconSize = 0;  // the window's icon: iconSize x iconSize RGBA, rows from the top
    std::vector<uint8_t> iconRgba;
    bool preferGles = false;  // try OpenGL ES 3.0 first (testing the ES path on a desktop)
    // Called once video is up, before the window and its GL context are made (the slowest part of
    // opening): work for other threads can start there.
    std::function<void()> videoUp;
};

class SdlWindow {
public:
    // Initialises SDL video on first use. Null, with a reason, when no display or GL is there.
    static std::unique_ptr<SdlWindow> Open(const WindowDesc& desc, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }
    bool gles() const { return gles_; }
    // True when the driver accepted a swap interval (it may still not block, e.g. under Xvfb).
    bool vsyncAccepted() const { return vsyncAccepted_; }
    // Display refresh rate in Hz (60 when unknown).
    int refreshRate() const;

    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Drawable pixels per window point (2 on a high-DPI display).
    glm::vec2 pixelScale() const;
    float displayDpi() const;

    void Swap() { SDL_GL_SwapWindow(window_); }
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool fullscreen() const;
    bool minimized() const;

private:
    SdlWindow() = default;
    bool CreateContext(const WindowDesc& desc, std::string* error);
    void SetIcon(const WindowDesc& desc);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool vsyncAccepted_ = false;
    bool ownsVideo_ = false;
};

}  // namespace engine
