/*
 * A click calls Show() on the linked reward, or logs an error when there is none.
 */
#include "game/ads/reward_button.h"

#include "engine/core/log.h"

namespace game {

void RewardButton::OnButtonClicked() {
    if (AbstractReward* reward = abstractReward.Get())
        reward->Show();
    else
        engine::Log::Error("Нет ссылки на дату");
}

}  // namespace game
