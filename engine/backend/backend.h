#pragma once
// The small interface through which the app runs the game on a machine. A backend opens what it
// needs (a window, audio, or nothing), gives the loop the real time of each frame and feeds Input.
// Everything it does inside the frame goes through Engine::AddHook from Init: event pumping in
// FramePhase::Events, drawing in FramePhase::Render, mixing in FramePhase::Audio.
//
//   BackendDesc desc{.headless = true, .frames = 600};
//   std::unique_ptr<Backend> backend = desc.headless ? CreateHeadlessBackend() : CreateWindowedBackend();
//   if (!backend || !backend->Init(desc)) return 2;          // reason already logged
//   for (int f = 0; !Application::quitRequested() && (desc.frames == 0 || f < desc.frames); ++f)
//       Engine::RunFrame(backend->NextFrameDelta());
//   if (!desc.screenshotPath.empty()) backend->SaveScreenshot(desc.screenshotPath);
//   Engine::Shutdown();
//   backend->Shutdown();
//
// Contract for every backend:
// - Init sets Screen::SetSize to the drawable size and registers its hooks; it returns false (after
//   one Log::Error line saying why, e.g. no display) when it cannot run. Nothing is left open then.
// - Window close or a quit event calls Application::Quit(); focus loss or minimizing calls
//   Application::NotifyPause(true), regaining it NotifyPause(false).
// - Pointer and touch events reach Input through Input::PointerDown/Move/Up (mouse = finger 0,
//   y up from the bottom left); keys through Input::KeyDown/KeyUp, Escape being the back key.
// - Shutdown removes the hooks and closes what Init opened; it is safe to call after a failed Init.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Zero-effort defaults; set fields with designated initializers.
struct BackendDesc {
    std::string title = "rocket-mission";
    int iconSize = 0;  // window icon, iconSize x iconSize RGBA rows from the top
    std::vector<uint8_t> iconRgba;
    int width = 1280;  // window size in pixels (also the headless screen size)
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool headless = false;
    double dt = 1.0 / 60.0;      // headless: the simulated frame step for game and real time
    int frames = 0;              // frames the app runs; 0 runs until a quit request
    std::string screenshotPath;  // non-empty: the app calls SaveScreenshot after the last frame
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string_view name() const = 0;
    // Opens the backend; false when it cannot run here (the reason is logged).
    virtual bool Init(const BackendDesc& desc) = 0;
    // Seconds since the previous frame (the first frame gets a nominal step). Windowed backends
    // measure the clock (and may wait for vsync); the headless one returns the fixed step.
    virtual double NextFrameDelta() = 0;
    // Writes the last frame drawn to a PNG. A backend that draws nothing returns false. A backend
    // that can save keeps what it needs from the last frame (e.g. reads the pixels back before
    // presenting when desc.screenshotPath is set), since this is called after the loop ends.
    virtual bool SaveScreenshot(const std::string& path) { return false; }
    virtual void Shutdown() = 0;
};

// Runs with no display and no sound card: fixed time step, nothing drawn (engine/backend/headless).
std::unique_ptr<Backend> CreateHeadlessBackend();
// The window, renderer, audio and input of this machine (engine/backend/sdl). Where that module is
// not built, the app provides a stand-in that returns nullptr.
std::unique_ptr<Backend> CreateWindowedBackend();

}  // namespace engine
