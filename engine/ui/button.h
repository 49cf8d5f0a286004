#pragma once
// A clickable widget: onClick is raised when a press and its release both land on it while it
// is interactable.
//   auto* b = obj->AddComponent<Button>();       // tints the Image on the same object
//   b->onClick += [] { StartGame(); };
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Raises onClick as a pointer click would (nothing when not interactable).
    void Click();
    void OnPointerClick(const PointerEvent&) override { Click(); }
};

}  // namespace engine
