/*
 * Subscribes one handler to the engine's resetting event, which drops the stored callbacks, event
 * subscribers and banner records, so nothing left from before a reset is called after it.
 */
#include "game/ads/ads_statics.h"

#include "engine/core/engine.h"
#include "game/ads/abstract_reward.h"
#include "game/ads/block_manager.h"
#include "game/ads/bottom_banner_manager.h"
#include "game/ads/notification.h"

namespace game {

void AdsStatics::EnsureResetHook() {
    // ResetAll() leaves this flag alone: the hook is subscribed once per process, however many
    // components ask.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    engine::Engine::resetting().Subscribe([] { ResetAll(); });
}

void AdsStatics::ResetAll() {
    AbstractReward::OnSuccess = nullptr;
    AbstractReward::OnFail = nullptr;
    AbstractReward::isSuccess = false;
    BlockManager::OnActivateBlock.Clear();
    BlockManager::OnCallBlockOnDuration.Clear();
    BottomBannerManager::currentActivity = true;
    BottomBannerManager::requests.clear();
    Notification::ShowNotification.Clear();
    Notification::HideNotification.Clear();
}

}  // namespace game
