/*
 * Hands the reachability check two callbacks: success raises this button's event through a Ref
 * that is tested first, and failure goes to a static method that needs no button.
 */
#include "game/ads/button_internet_check.h"

#include "engine/core/ref.h"
#include "game/ads/internet_checker.h"
#include "game/ads/notification.h"

namespace game {

void ButtonInternetCheck::OnButtonClicked() {
    engine::Ref<ButtonInternetCheck> self = this;
    InternetChecker::Check(
        [self] {
            if (self) self->onStabilishConnection.Raise();
        },
        &ButtonInternetCheck::ConntectionNotEstabilish);
}

void ButtonInternetCheck::ConntectionNotEstabilish() {
    Notification::ShowNotification.Raise(NotificationType::NoInternet);
}

}  // namespace game
