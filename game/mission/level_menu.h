#pragma once
// The in-level menu as level logic sees it: stage machine and actors move only while it is Normal.
// A level without a menu (a test fixture that builds one stage) counts as Normal.
#include "game/flow/n_game_menu.h"

namespace game {

inline bool LevelMenuIsNormal() {
    NGameMenu* menu = NGameMenu::Instance.Get();
    return !menu || menu->State() == NGameMenuState::Normal;
}

}  // namespace game
