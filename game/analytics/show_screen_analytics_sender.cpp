#include "game/analytics/show_screen_analytics_sender.h"

#include "engine/core/ref.h"
#include "game/analytics/analytics_statics.h"
#include "game/analytics/log_event_components.h"
#include "game/flow/frame_tasks.h"
#include "game/flow/promotional_windows.h"

namespace game {

void ShowScreenAnalyticsSender::OnStart() {
    AnalyticsStatics::EnsureResetHook();
    if (!isStartingAfterCloseSO) isInterstitialWindowOpen = false;
    promoSub_ = PromotionalWindows::windowChanged().Subscribe(
        [](const PromotionalWindow&, bool opened) { isInterstitialWindowOpen = opened; });
}

void ShowScreenAnalyticsSender::OnDestroy() {
    if (promoSub_) PromotionalWindows::windowChanged().Unsubscribe(promoSub_);
    promoSub_ = 0;
}

// A task, not a routine: like the promotional layer's own waits it goes on while the screen's
// object is hidden, and ends only with the component.
void ShowScreenAnalyticsSender::OnEnable() {
    engine::Ref<ShowScreenAnalyticsSender> self = this;
    const float seconds = static_cast<float>(delay) / 1000.0f;
    FrameTasks::PollUntil([self] {
        return !self || !isWaitingAfterCloseOffer || !isInterstitialWindowOpen;
    }).Then([self, seconds](const bool&) {
        if (!self) return;
        FrameTasks::RealDelay(seconds).Then([self](const bool&) {
            if (ShowScreenAnalyticsSender* s = self.Get()) s->SendNow();
        });
    });
}

void ShowScreenAnalyticsSender::SendNow() { SendWithData(eventName, key, value); }

}  // namespace game
