/*
 * Passes a granted reward on to the menu, or does nothing when no menu is linked.
 */
#include "game/ads/restart_reward.h"

#include "game/flow/n_game_menu.h"

namespace game {

void RestartReward::Success() {
    if (NGameMenu* m = menu.Get()) m->OnRestartAfterReward();
}

}  // namespace game
