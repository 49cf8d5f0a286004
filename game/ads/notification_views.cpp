/*
 * Shows the toast and starts a real-time countdown that hides it; a direct Hide() stops that
 * countdown too.
 */
#include "game/ads/notification_views.h"

namespace game {

void NoInternetToast::Show() {
    if (!view) return;
    view->SetActive(true);
    // A repeated Show() restarts the full time: with 2.5 s, calls at 0 s and 2 s hide it at 4.5 s.
    StopRoutine(hiding_);
    hiding_ = StartRoutine(HideLater());
}

void NoInternetToast::Hide() {
    StopRoutine(hiding_);
    if (view) view->SetActive(false);
}

engine::Routine NoInternetToast::HideLater() {
    co_await engine::RealSeconds{seconds};
    if (view) view->SetActive(false);
}

}  // namespace game
