/*
 * While enabled, passes the value of the static block event on to the overlay object; disabling
 * ends the subscription but leaves the overlay as it stands.
 */
#include "game/ads/block_view.h"

#include "game/ads/ads_statics.h"
#include "game/ads/block_manager.h"

namespace game {

void BlockView::OnEnable() {
    AdsStatics::EnsureResetHook();
    sub_ = BlockManager::OnActivateBlock.Subscribe([this](bool status) {
        if (view) view->SetActive(status);
    });
}

void BlockView::OnDisable() {
    BlockManager::OnActivateBlock.Unsubscribe(sub_);
    sub_ = 0;
}

}  // namespace game
