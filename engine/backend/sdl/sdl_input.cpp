#include "engine/backend/sdl/sdl_input.h"

namespace engine {

KeyCode SdlInput::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

glm::vec2 SdlInput::MouseToScreen(int x, int y, const Metrics& m) {
    float sx =
        m.windowSize.x > 0 ? static_cast<float>(m.drawableSize.x) / static_cast<float>(m.windowSize.x) : 1;
    float sy =
        m.windowSize.y > 0 ? static_cast<float>(m.drawableSize.y) / static_cast<float>(m.windowSize.y) : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(m.drawableSize.y) - static_cast<float>(y) * sy};
}

glm::vec2 SdlInput::FingerToScreen(float x, float y, const Metrics& m) {
    return {x * static_cast<float>(m.drawableSize.x), (1.0f - y) * static_cast<float>(m.drawableSize.y)};
}

int SdlInput::AllocateFinger() {
    for (int id = 0; id < Input::kMaxTouches; ++id) {
        if (id == 0 && mouseDown_) continue;
        bool used = false;
        for (auto& [sdl, mine] : fingers_) used = used || mine == id;
        if (!used) return id;
    }
    return -1;
}

std::optional<bool> SdlInput::UpdatePause(bool focused, bool minimized) {
    bool was = paused();
    focused_ = focused;
    minimized_ = minimized;
    if (was == paused()) return std::nullopt;
    return paused();
}

void SdlInput::ReleaseAll() {
    Input::CancelAll();
    mouseDown_ = false;
    fingers_.clear();
}

SdlInput::Actions SdlInput::Handle(const SDL_Event& e, const Metrics& m, Capture capture) {
    Actions a;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            a.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            a.pause = UpdatePause(false, minimized_);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            a.pause = UpdatePause(true, minimized_);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    a.quit = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    a.pause = UpdatePause(false, minimized_);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    a.pause = UpdatePause(true, minimized_);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    a.pause = UpdatePause(focused_, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    a.pause = UpdatePause(focused_, false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    a.resized = true;
                    break;
                default:
                    break;
            }
            if (a.pause && *a.pause) ReleaseAll();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (capture.pointer || mouseDown_) break;
            // A finger already holding id 0 leaves the mouse out until it lifts.
            for (auto& [sdl, mine] : fingers_)
                if (mine == 0) return a;
            mouseDown_ = true;
            Input::PointerDown(0, MouseToScreen(e.button.x, e.button.y, m));
            break;
        case SDL_MOUSEBUTTONUP:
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
            if (e.key.keysym.sym == SDLK_F11) {
                if (!e.key.repeat) a.toggleFullscreen = true;
                break;
            }
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None || e.key.repeat) break;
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
        default:
            break;
    }
    return a;
}

}  // namespace engine
