/*
 * Raises the click event, but only while the button is interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
