#pragma once
// Touches, pointer and keys for the current frame. Positions are screen pixels with the origin
// at the bottom left (y up). The mouse is touch 0 and the primary pointer; with real touches the
// first finger drives the primary pointer. Backends, tests and autoplay feed events the same way:
//   Input::PointerDown(0, {640, 360});   ...next frame...   Input::PointerUp(0, {640, 360});
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    BackQuote,
    Delete,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Count
};

// A game controller's buttons (positions as on the common layout: A bottom, B right).
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// The kind of device that gave the last input: hints show its controls.
enum class InputDevice { Touch, Keyboard, Gamepad };

// Polled once per frame after the backend's events; lets autoplay and tests inject input.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll() = 0;
};

class Input {
public:
    static constexpr int kMaxTouches = 10;

    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int i) { return touches_.at(static_cast<size_t>(i)); }
    static const std::vector<Touch>& touches() { return touches_; }

    // Only button 0 (primary pointer) is tracked.
    static bool GetMouseButtonDown(int button) { return button == 0 && pointerDown_; }
    static bool GetMouseButton(int button) { return button == 0 && pointerHeld_; }
    static bool GetMouseButtonUp(int button) { return button == 0 && pointerUp_; }
    static glm::vec2 mousePosition() { return pointerPos_; }

    static bool GetKeyDown(KeyCode k) { return keys_[Idx(k)] & kDown; }
    static bool GetKey(KeyCode k) { return keys_[Idx(k)] & kHeld; }
    static bool GetKeyUp(KeyCode k) { return keys_[Idx(k)] & kUp; }
    static bool anyKeyDown();
    // Game controllers: buttons of every connected pad together, the left stick (-1..1 each
    // axis, y up, the dead zone already applied) and how many pads are connected.
    static bool GetButtonDown(GamepadButton b) { return pad_[PadIdx(b)] & kDown; }
    static bool GetButton(GamepadButton b) { return pad_[PadIdx(b)] & kHeld; }
    static bool GetButtonUp(GamepadButton b) { return pad_[PadIdx(b)] & kUp; }
    static glm::vec2 leftStick() { return stick_; }
    static int gamepadCount() { return pads_; }
    static InputDevice lastDevice() { return lastDevice_; }
    // Presses of this finger stand for keys or buttons (the game's device controls): they do
    // not make touch the last device.
    static constexpr int kDeviceFinger = 9;
    // Text typed this frame (UTF-8).
    static const std::string& inputString() { return text_; }

    // Feeding. A press and release within one frame still gives Began this frame, Ended the next.
    static void PointerDown(int id, glm::vec2 pos);
    static void PointerMove(int id, glm::vec2 pos);
    static void PointerUp(int id, glm::vec2 pos);
    static void CancelAll();
    static void KeyDown(KeyCode k);
    static void KeyUp(KeyCode k);
    static void Text(const std::string& utf8);
    static void ButtonDown(GamepadButton b);
    static void ButtonUp(GamepadButton b);
    static void SetLeftStick(glm::vec2 v);
    // Hot-plug: a pad that goes away releases everything held on the pads.
    static void GamepadConnected();
    static void GamepadDisconnected();

    static void SetSource(InputSource* s) { source_ = s; }
    static InputSource* source() { return source_; }

    // Loop internals: roll phases into a new frame, then apply queued events.
    static void BeginFrame();
    static void ApplyQueued();
    static void Reset();

private:
    enum : unsigned char { kDown = 1, kHeld = 2, kUp = 4 };
    static size_t Idx(KeyCode k) { return static_cast<size_t>(k); }
    static size_t PadIdx(GamepadButton b) { return static_cast<size_t>(b); }
    struct Event {
        enum Kind { Down, Move, Up, KeyDown, KeyUp, PadDown, PadUp, Stick } kind;
        int id;
        glm::vec2 pos;
        KeyCode key;
        GamepadButton button = GamepadButton::A;
    };
    static void Press(unsigned char& bits);
    static void Lift(unsigned char& bits);
    static Touch* FindTouch(int id);

    static inline std::vector<Touch> touches_;
    static inline std::vector<Event> queue_, deferred_, applying_;
    static inline bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    static inline int primaryId_ = -1;
    static inline glm::vec2 pointerPos_{0};
    static inline unsigned char keys_[static_cast<size_t>(KeyCode::Count)] = {};
    static inline std::string text_;
    static inline unsigned char pad_[static_cast<size_t>(GamepadButton::Count)] = {};
    static inline glm::vec2 stick_{0};
    static inline int pads_ = 0;
    static inline InputDevice lastDevice_ = InputDevice::Touch;
    static inline InputSource* source_ = nullptr;
};

// Size of the drawable area in pixels.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static void SetDpi(float d) { dpi_ = d; }
    // Full screen for a windowed run: the window follows this each frame (F11 flips it).
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }

private:
    static inline int width_ = 1280, height_ = 720;
    static inline float dpi_ = 96;
    static inline bool fullScreen_ = false;
};

}  // namespace engine
