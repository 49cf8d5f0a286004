/*
 * Sets the class-wide banner visibility on enable and hands back the remembered value on disable,
 * both through the same method.
 */
#include "game/ads/bottom_banner_manager.h"

#include "engine/core/scene_object.h"
#include "game/ads/ads_statics.h"

namespace game {

void BottomBannerManager::OnEnable() {
    AdsStatics::EnsureResetHook();
    ActivateBottomBanner(bottomBannerOnEnable == BottomBannerOnEnable::Show);
}

void BottomBannerManager::OnDisable() { ReturnBottomBanner(); }

void BottomBannerManager::ActivateBottomBanner(bool status) {
    // Must precede the overwrite. Starting from true with Hide, enabling remembers true and sets
    // false; disabling swaps them back.
    previousActivity = currentActivity;
    currentActivity = status;
    // Past 1000 entries the record stops growing, but the visibility still changes.
    if (requests.size() < 1000) requests.push_back({gameObject()->name(), status});
    BannerVisible();
}

void BottomBannerManager::ReturnBottomBanner() { ActivateBottomBanner(previousActivity); }

}  // namespace game
