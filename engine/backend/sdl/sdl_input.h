#pragma once
// SDL events -> engine::Input and window notifications. Positions become drawable pixels with
// the origin at the bottom left. The mouse is finger 0; real touches take the lowest free finger
// id, so a lone finger is touch 0 too. Escape and the Android back key are KeyCode::Escape.
// Game controllers are opened as they are plugged in (and closed as they go) and feed the pad
// buttons and the left stick; the d-pad also comes as buttons.
//   SdlInput in;
//   SdlInput::Actions a = in.Handle(event, {.windowSize = w, .drawableSize = d});
//   if (a.quit) Application::Quit();
#include <SDL.h>

#include <glm/vec2.hpp>
#include <optional>
#include <unordered_map>

#include "engine/core/input.h"

namespace engine {

class SdlInput {
public:
    struct Metrics {
        glm::ivec2 windowSize{1280, 720};    // points (SDL's mouse coordinates)
        glm::ivec2 drawableSize{1280, 720};  // pixels (Screen and Input coordinates)
    };
    // What the event asks of the window besides input.
    struct Actions {
        bool quit = false;
        bool toggleFullscreen = false;
        bool resized = false;
        std::optional<bool> pause;  // set when the pause state changed
    };
    // Lets the immediate GUI keep pointer presses and keys it is using from the game.
    struct Capture {
        bool pointer = false;
        bool keyboard = false;
    };

    Actions Handle(const SDL_Event& e, const Metrics& m, Capture capture);
    Actions Handle(const SDL_Event& e, const Metrics& m) { return Handle(e, m, Capture{}); }
    static KeyCode MapKey(SDL_Keycode key);
    static std::optional<GamepadButton> MapButton(Uint8 button);
    // Stick axes (-32768..32767) to -1..1 with y up and a dead zone.
    static glm::vec2 StickToScreen(Sint16 x, Sint16 y);
    // Closes every controller opened here.
    void CloseGamepads();
    // Pointer releases for every touch held, e.g. when focus goes away mid-press.
    void ReleaseAll();
    bool paused() const { return !focused_ || minimized_; }

private:
    static glm::vec2 MouseToScreen(int x, int y, const Metrics& m);
    static glm::vec2 FingerToScreen(float x, float y, const Metrics& m);
    int AllocateFinger();
    std::optional<bool> UpdatePause(bool focused, bool minimized);

    void OpenGamepad(int deviceIndex);
    void CloseGamepad(SDL_JoystickID id);

    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads_;
    Sint16 stickX_ = 0, stickY_ = 0;
    bool mouseDown_ = false;
    std::unordered_map<SDL_FingerID, int> fingers_;  // SDL finger -> Input finger id
    bool focused_ = true;
    bool minimized_ = false;
};

}  // namespace engine
