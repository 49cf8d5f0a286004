/*
 * On each update, compares both objects with the screen's full-screen state and switches just
 * those that disagree.
 */
#include "game/scenes/full_screen_switch.h"

#include "engine/core/input.h"

namespace game::ui {

void FullScreenSwitch::OnUpdate() {
    const bool full = engine::Screen::fullScreen();
    if (auto* o = on.Get(); o && o->activeSelf() != full) o->SetActive(full);
    if (auto* o = off.Get(); o && o->activeSelf() == full) o->SetActive(!full);
}

}  // namespace game::ui
