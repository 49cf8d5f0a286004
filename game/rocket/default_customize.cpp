#include "game/rocket/default_customize.h"

#include "engine/core/scene_object.h"
#include "game/rocket/default_customize_object.h"

namespace game {

void DefaultCustomize::Step(bool forward) {
    DefaultCustomizeObject* current = currentCustomizeObject.Get();
    if (!current) return;
    DefaultCustomizeObject* next = forward ? current->NextCustomize() : current->PreviousCustomize();
    // A ring with a missing link stays where it is rather than showing nothing.
    if (!next) return;
    current->gameObject()->SetActive(false);
    currentCustomizeObject = next;
    next->gameObject()->SetActive(true);
}

void DefaultCustomize::SetNext() { Step(true); }
void DefaultCustomize::SetPrevious() { Step(false); }

}  // namespace game
