/*
 * Sets the assigned toggle on and does nothing when the reference is empty.
 */
#include "game/flow/enable_toggle.h"

#include "engine/ui/toggle.h"

namespace game {

void EnableToggle::OnEnable() {
    if (toggle) toggle->SetIsOn(true);
}

}  // namespace game
