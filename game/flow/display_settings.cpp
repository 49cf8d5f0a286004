/*
 * Carries the full-screen choice between Screen and the preferences, where a missing key loads as
 * a window.
 */
#include "game/flow/display_settings.h"

#include "engine/core/input.h"
#include "engine/core/prefs.h"

namespace game {

void DisplaySettings::Load() { engine::Screen::SetFullScreen(engine::Prefs::GetInt(kFullScreenKey, 0) != 0); }

void DisplaySettings::SetFullScreen(bool on) {
    engine::Screen::SetFullScreen(on);
    Remember();
}

void DisplaySettings::Remember() {
    const int on = engine::Screen::fullScreen() ? 1 : 0;
    // HasKey is tested too because a missing key reads as 0 and would pass for a stored window
    // choice.
    if (engine::Prefs::HasKey(kFullScreenKey) && engine::Prefs::GetInt(kFullScreenKey, 0) == on) return;
    engine::Prefs::SetInt(kFullScreenKey, on);
    engine::Prefs::Save();
}

}  // namespace game
