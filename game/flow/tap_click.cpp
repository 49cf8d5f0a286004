/*
 * Forwards the base class's button callback to FlowSounds and keeps no state of its own.
 */
#include "game/flow/tap_click.h"

#include "game/flow/flow_sounds.h"

namespace game {

void TapClick::OnButtonClicked() { FlowSounds::PlayClick(); }

}  // namespace game
