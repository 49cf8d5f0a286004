#include "engine/core/input.h"

#include <algorithm>

namespace engine {

Touch* Input::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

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
void Input::Text(const std::string& utf8) { text_ += utf8; }

void Input::CancelAll() {
    for (auto& t : touches_) queue_.push_back({Event::Up, t.fingerId, t.position, KeyCode::None});
}

void Input::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    pointerDown_ = pointerUp_ = false;
    for (auto& k : keys_) k &= kHeld;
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
                    if (lifting) deferred_.push_back(e);
                    break;
                }
                if (static_cast<int>(touches_.size()) >= kMaxTouches) break;
                touches_.push_back({e.id, e.pos, {0, 0}, TouchPhase::Began});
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
                    t->deltaPosition += e.pos - t->position;
                    t->position = e.pos;
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
                if (e.id == primaryId_ || primaryId_ < 0) pointerPos_ = e.pos;
                break;
            }
            case Event::Up: {
                Touch* t = FindTouch(e.id);
                if (!t) break;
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
                if (!(keys_[Idx(e.key)] & kHeld)) keys_[Idx(e.key)] |= kDown | kHeld;
                break;
            case Event::KeyUp:
                if (keys_[Idx(e.key)] & kHeld) keys_[Idx(e.key)] = (keys_[Idx(e.key)] & ~kHeld) | kUp;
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
    text_.clear();
    source_ = nullptr;
}

}  // namespace engine
