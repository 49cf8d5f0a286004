#pragma once
// Pointer events for UI objects. A component that also derives from PointerHandler receives
// the events of the pointer that hit its object or any object below it (the nearest object
// with a handler wins; its enabled handlers all receive them).
//   class ActionOnSelect : public Component, public PointerHandler {
//       void OnPointerClick(const PointerEvent& e) override { selected.Raise(); }
//   };
// Order for one press: Down, any number of Drag, Up, then Click when the release is over the
// same handler object. A canceled touch gives Up without Click.
#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0};             // screen pixels, origin bottom-left
    glm::vec2 delta{0};                // movement since the last frame
    glm::vec2 pressPosition{0};        // where the press began
    SceneObject* hitObject = nullptr;  // the raycast target under the pointer (valid for the call)
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace engine
