/*
 * Turns raw device events into per-frame state that stays stable while game code reads it. Most
 * feeding calls only append to a queue; BeginFrame ages the previous frame's state and puts
 * held-back events at the front, then ApplyQueued replays the queue in order. BeginFrame must come
 * first, or the one-frame down and up flags would be wiped before anyone saw them.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

Touch* Input::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// The primary pointer's press counts as a key here; gamepad buttons do not.
bool Input::anyKeyDown() {
    for (unsigned char k : keys_)
        if (k & kDown) return true;
    return pointerDown_;
}

void Input::PointerDown(int id, glm::vec2 pos) { queue_.push_back({Event::Down, id, pos, KeyCode::None}); }
void Input::PointerMove(int id, glm::vec2 pos) { queue_.push_back({Event::Move, id, pos, KeyCode::None}); }
void Input::PointerUp(int id, glm::vec2 pos) { queue_.push_back({Event::Up, id, pos, KeyCode::None}); }
void Input::KeyDown(KeyCode k) { queue_.push_back({Event::KeyDown, 0, {}, k}); }
void Input::KeyUp(KeyCode k) { queue_.push_back({Event::KeyUp, 0, {}, k}); }
// Bypasses the queue, and BeginFrame clears the text, so it has to arrive between BeginFrame and
// the code that reads it.
void Input::Text(const std::string& utf8) { text_ += utf8; }
void Input::ButtonDown(GamepadButton b) { queue_.push_back({Event::PadDown, 0, {}, KeyCode::None, b}); }
void Input::ButtonUp(GamepadButton b) { queue_.push_back({Event::PadUp, 0, {}, KeyCode::None, b}); }
void Input::SetLeftStick(glm::vec2 v) { queue_.push_back({Event::Stick, 0, v, KeyCode::None}); }
void Input::GamepadConnected() { ++pads_; }
void Input::GamepadDisconnected() {
    pads_ = std::max(0, pads_ - 1);
    // The bits are shared by all pads, so nothing tells which pad held a button: every button gets
    // a release, and Lift ignores those not held.
    for (size_t b = 0; b < std::size(pad_); ++b)
        queue_.push_back({Event::PadUp, 0, {}, KeyCode::None, static_cast<GamepadButton>(b)});
    queue_.push_back({Event::Stick, 0, {0, 0}, KeyCode::None});
}

// A repeated key-down while held changes nothing, so the down flag shows for one frame. Bits go
// from 0 to 3 on the press, to 2 at the next BeginFrame, to 4 on release and back to 0 a frame
// later.
void Input::Press(unsigned char& bits) {
    if (!(bits & kHeld)) bits |= kDown | kHeld;
}
// Down is left set, so a press and release in one frame gives 5: down and up both read true, held
// reads false.
void Input::Lift(unsigned char& bits) {
    if (bits & kHeld) bits = (bits & ~kHeld) | kUp;
}

// Goes through the normal release path at each touch's last position, so these touches finish as
// Ended.
void Input::CancelAll() {
    for (auto& t : touches_) queue_.push_back({Event::Up, t.fingerId, t.position, KeyCode::None});
}

void Input::BeginFrame() {
    if (queue_.capacity() == 0)  // the first frame: room for a burst of input, so play never grows these
        for (auto* v : {&queue_, &deferred_, &applying_}) v->reserve(64);
    if (touches_.capacity() == 0) touches_.reserve(16);
    // A finished touch stays listed for the frame in which it ended, and leaves here.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    pointerDown_ = pointerUp_ = false;
    for (auto& k : keys_) k &= kHeld;
    for (auto& b : pad_) b &= kHeld;
    text_.clear();
    // Events held back from the last frame (a release in the frame of its press) go first.
    queue_.insert(queue_.begin(), deferred_.begin(), deferred_.end());
    deferred_.clear();
}

void Input::ApplyQueued() {
    // Swapped with a kept buffer, so a steady stream of events allocates nothing per frame.
    applying_.swap(queue_);
    for (const Event& e : applying_) {
        switch (e.kind) {
            case Event::Down: {
                if (const Touch* t = FindTouch(e.id)) {
                    // The same finger lifted in this frame (or lifting in the next) goes down again
                    // on the frame after, rather than being lost.
                    const bool lifting =
                        t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled ||
                        std::any_of(deferred_.begin(), deferred_.end(),
                                    [&e](const Event& d) { return d.kind == Event::Up && d.id == e.id; });
                    // For Down, Up, Down of one finger in a frame, the Up and second Down are both
                    // deferred. Next frame the Up ends the touch and the Down is deferred again;
                    // the frame after, it begins a new touch. A Down with no lift pending is a
                    // duplicate and is dropped.
                    if (lifting) deferred_.push_back(e);
                    break;
                }
                // A press over the limit is dropped, and its later Up finds no touch and is
                // ignored.
                if (static_cast<int>(touches_.size()) >= kMaxTouches) break;
                if (e.id != kDeviceFinger) lastDevice_ = InputDevice::Touch;
                touches_.push_back({e.id, e.pos, {0, 0}, TouchPhase::Began});
                // Only a new press can become primary: when the primary finger lifts, fingers
                // still down do not take over.
                if (primaryId_ < 0) {
                    primaryId_ = e.id;
                    pointerDown_ = pointerHeld_ = true;
                    pointerPos_ = e.pos;
                }
                break;
            }
            case Event::Move: {
                Touch* t = FindTouch(e.id);
                if (t && t->position != e.pos) {
                    // Summed, since several moves may arrive in one frame; a touch that began in
                    // this frame keeps its Began phase.
                    t->deltaPosition += e.pos - t->position;
                    t->position = e.pos;
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
                // With no primary finger down, a move still places the pointer, so a mouse can
                // hover.
                if (e.id == primaryId_ || primaryId_ < 0) pointerPos_ = e.pos;
                break;
            }
            case Event::Up: {
                Touch* t = FindTouch(e.id);
                if (!t) break;
                // The next BeginFrame turns Began into Stationary, so the held-back release then
                // goes through.
                if (t->phase == TouchPhase::Began) {
                    deferred_.push_back(e);
                    break;
                }
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                t->phase = TouchPhase::Ended;
                if (e.id == primaryId_) {
                    pointerUp_ = true;
                    pointerHeld_ = false;
                    pointerPos_ = e.pos;
                    primaryId_ = -1;
                }
                break;
            }
            case Event::KeyDown:
                lastDevice_ = InputDevice::Keyboard;
                Press(keys_[Idx(e.key)]);
                break;
            case Event::KeyUp: Lift(keys_[Idx(e.key)]); break;
            case Event::PadDown:
                lastDevice_ = InputDevice::Gamepad;
                Press(pad_[PadIdx(e.button)]);
                break;
            case Event::PadUp: Lift(pad_[PadIdx(e.button)]); break;
            case Event::Stick:
                // Small deflections still update the stick but do not switch the device: (0.3,
                // 0.4) leaves it alone, (0.6, 0) makes it the gamepad.
                if (std::max(std::abs(e.pos.x), std::abs(e.pos.y)) > 0.5f) lastDevice_ = InputDevice::Gamepad;
                stick_ = e.pos;
                break;
        }
    }
    applying_.clear();
}

void Input::Reset() {
    touches_.clear();
    queue_.clear();
    deferred_.clear();
    applying_.clear();
    pointerDown_ = pointerHeld_ = pointerUp_ = false;
    primaryId_ = -1;
    pointerPos_ = {0, 0};
    std::fill(std::begin(keys_), std::end(keys_), 0);
    std::fill(std::begin(pad_), std::end(pad_), 0);
    stick_ = {0, 0};
    pads_ = 0;
    lastDevice_ = InputDevice::Touch;
    text_.clear();
    source_ = nullptr;
}

}  // namespace engine
