/*
 * Copies the class-wide banner visibility to the strip on update, calling SetActive only when they
 * differ.
 */
#include "game/ads/banner_placeholder.h"

#include "game/ads/bottom_banner_manager.h"

namespace game {

void BannerPlaceholder::OnUpdate() {
    if (strip && strip->activeSelf() != BottomBannerManager::currentActivity)
        strip->SetActive(BottomBannerManager::currentActivity);
}

}  // namespace game
