/*
 * Turns SDL events into calls on the static Input interface, and into a small set of requests that
 * the caller carries out itself. Handle is the entry point: it takes one event at a time, maps its
 * key, button or coordinates with the helpers, and returns quit, resize, fullscreen and pause
 * requests. Between events the object remembers whether the mouse is pressed, which pointer id
 * each finger holds, the open controllers, both stick axes and the focus and minimized state.
 * Mouse and touch share one set of pointer ids, in pixels with the origin at the bottom left.
 */
#include "engine/backend/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Letters, digits and function keys are mapped by offset, so KeyCode must keep each of these runs
// consecutive and in SDL's order: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. Keys that
// are not listed give None, which Handle ignores.
KeyCode SdlInput::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

// Buttons without a counterpart, such as the stick clicks, give nullopt and are dropped by Handle.
std::optional<GamepadButton> SdlInput::MapButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;
    }
}

// The dead zone is applied to each axis separately and the rest is not rescaled: 8191 gives 0,
// while 8192 gives about 0.25.
glm::vec2 SdlInput::StickToScreen(Sint16 x, Sint16 y) {
    constexpr float kDeadZone = 0.25f;
    auto axis = [](Sint16 v) {
        // Sint16 reaches -32768, which would divide to slightly below -1, hence the clamp.
        const float f = std::max(-1.0f, static_cast<float>(v) / 32767.0f);
        return std::abs(f) < kDeadZone ? 0.0f : f;
    };
    return {axis(x), -axis(y)};  // SDL's y grows downwards
}

void SdlInput::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // The device index only serves to open the pad. The instance id is the key because removal
    // events carry that one.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Opening a pad that is already open only adds a reference in SDL; closing it here gives that
    // reference back and leaves the stored pad open.
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
    Input::GamepadConnected();
}

void SdlInput::CloseGamepad(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    // The two axes are shared by all pads. An axis event brings only one of them, so a value left
    // over from the removed pad would be combined with the next event.
    stickX_ = stickY_ = 0;
    Input::GamepadDisconnected();
}

// CloseGamepad erases the entry it is given, which is what ends the loop; Input is told of each
// pad.
void SdlInput::CloseGamepads() {
    while (!pads_.empty()) CloseGamepad(pads_.begin()->first);
}

// Mouse events come in window units, which differ from pixels on high-density displays. With a
// 1280x720 window and a 2560x1440 drawable, (100, 50) becomes (200, 1340). A zero window size
// falls back to a scale of 1.
glm::vec2 SdlInput::MouseToScreen(int x, int y, const Metrics& m) {
    float sx =
        m.windowSize.x > 0 ? static_cast<float>(m.drawableSize.x) / static_cast<float>(m.windowSize.x) : 1;
    float sy =
        m.windowSize.y > 0 ? static_cast<float>(m.drawableSize.y) / static_cast<float>(m.windowSize.y) : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(m.drawableSize.y) - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, so only the drawable size is needed.
glm::vec2 SdlInput::FingerToScreen(float x, float y, const Metrics& m) {
    return {x * static_cast<float>(m.drawableSize.x), (1.0f - y) * static_cast<float>(m.drawableSize.y)};
}

// Returns the lowest free pointer id, or -1 when none is left. Id 0 is skipped while the mouse
// holds it, and kDeviceFinger is never handed out.
int SdlInput::AllocateFinger() {
    for (int id = 0; id < Input::kMaxTouches; ++id) {
        if ((id == 0 && mouseDown_) || id == Input::kDeviceFinger) continue;
        bool used = false;
        for (auto& [sdl, mine] : fingers_) used = used || mine == id;
        if (!used) return id;
    }
    return -1;
}

// Returns a value only when the combined paused state flips, so two events that lead to the same
// state notify once.
std::optional<bool> SdlInput::UpdatePause(bool focused, bool minimized) {
    bool was = paused();
    focused_ = focused;
    minimized_ = minimized;
    if (was == paused()) return std::nullopt;
    return paused();
}

// Input's held state and the records here are cleared together: a mouseDown_ left set would make
// Handle ignore the next press.
void SdlInput::ReleaseAll() {
    Input::CancelAll();
    mouseDown_ = false;
    fingers_.clear();
}

// Capture holds back new presses and typed text, while releases go through regardless, so
// something pressed before the GUI took over can still be let go.
SdlInput::Actions SdlInput::Handle(const SDL_Event& e, const Metrics& m, Capture capture) {
    Actions a;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: a.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: a.pause = UpdatePause(false, minimized_); break;
        case SDL_APP_DIDENTERFOREGROUND: a.pause = UpdatePause(true, minimized_); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: a.quit = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: a.pause = UpdatePause(false, minimized_); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: a.pause = UpdatePause(true, minimized_); break;
                case SDL_WINDOWEVENT_MINIMIZED: a.pause = UpdatePause(focused_, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: a.pause = UpdatePause(focused_, false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: a.resized = true; break;
                default: break;
            }
            // Releases may never arrive once the window has lost focus, so everything held is let
            // go now. A late mouse or finger release then finds no record and is ignored.
            if (a.pause && *a.pause) ReleaseAll();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also synthesizes mouse events from touches; the finger events already cover
            // those.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (capture.pointer || mouseDown_) break;
            // A finger already holding id 0 leaves the mouse out until it lifts.
            for (auto& [sdl, mine] : fingers_)
                if (mine == 0) return a;
            mouseDown_ = true;
            Input::PointerDown(0, MouseToScreen(e.button.x, e.button.y, m));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was captured or ignored is dropped here, as mouseDown_ was
            // never set.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            Input::PointerUp(0, MouseToScreen(e.button.x, e.button.y, m));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Without a press this moves the hover pointer only.
            if (mouseDown_ || fingers_.empty())
                Input::PointerMove(0, MouseToScreen(e.motion.x, e.motion.y, m));
            break;
        case SDL_FINGERDOWN: {
            if (capture.pointer || fingers_.count(e.tfinger.fingerId)) break;
            int id = AllocateFinger();
            // With no id free the finger stays unrecorded, so its later motion and release are
            // ignored too.
            if (id < 0) break;
            fingers_[e.tfinger.fingerId] = id;
            Input::PointerDown(id, FingerToScreen(e.tfinger.x, e.tfinger.y, m));
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it != fingers_.end())
                Input::PointerMove(it->second, FingerToScreen(e.tfinger.x, e.tfinger.y, m));
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            Input::PointerUp(it->second, FingerToScreen(e.tfinger.x, e.tfinger.y, m));
            fingers_.erase(it);
            break;
        }
        case SDL_KEYDOWN: {
            // Tested before capture, so F11 works while a GUI field has the keyboard. Skipping
            // repeats keeps a held key from toggling back and forth.
            if (e.key.keysym.sym == SDLK_F11) {
                if (!e.key.repeat) a.toggleFullscreen = true;
                break;
            }
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None || e.key.repeat) break;
            // Escape still gets through while the GUI has the keyboard.
            if (capture.keyboard && k != KeyCode::Escape) break;
            Input::KeyDown(k);
            break;
        }
        case SDL_KEYUP: {
            KeyCode k = MapKey(e.key.keysym.sym);
            // Releases always pass so no key stays held.
            if (k != KeyCode::None) Input::KeyUp(k);
            break;
        }
        case SDL_TEXTINPUT:
            if (capture.keyboard) break;  // typed into a GUI field, which has it already
            Input::Text(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which); break;
        // Here which is an instance id, whereas in the added event it is a device index.
        case SDL_CONTROLLERDEVICEREMOVED: CloseGamepad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = MapButton(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONUP)
                    Input::ButtonUp(*b);
                else if (!capture.keyboard)
                    Input::ButtonDown(*b);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Each event carries one axis, so the other keeps its last value and both are sent
            // together. Other axes leave the stick untouched.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickX_ = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickY_ = e.caxis.value;
            else
                break;
            Input::SetLeftStick(StickToScreen(stickX_, stickY_));
            break;
        default: break;
    }
    return a;
}

}  // namespace engine
