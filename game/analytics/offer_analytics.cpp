/*
 * Feeds promotional window openings into the word store and forwards advert callbacks to the
 * bridge as plain events.
 */
#include "game/analytics/offer_analytics.h"

#include "engine/core/scene_object.h"
#include "game/analytics/analitics_bridge.h"
#include "game/analytics/analytics_dictionary_extensions.h"
#include "game/flow/promotional_windows.h"

namespace game {

void OfferAnalytics::OnCreate() {
    engine::DontDestroyOnLoad(gameObject());
    promoSub_ = PromotionalWindows::windowChanged().Subscribe([](const PromotionalWindow& w, bool opened) {
        // Closing a window leaves "name" as it was, so later sends can still carry the last opened
        // window's identifier.
        if (opened) AnalyticsDictionaryExtensions::SetAnalyticsWord("name", w.id);
    });
}

// Zero means no subscription.
void OfferAnalytics::OnDestroy() {
    if (promoSub_) PromotionalWindows::windowChanged().Unsubscribe(promoSub_);
    promoSub_ = 0;
}

void OfferAnalytics::Interstitial_Impression() { AnaliticsBridge::LogEvent("ads_show_fs"); }
void OfferAnalytics::Interstitial_Closed() { AnaliticsBridge::LogEvent("ads_close_fs"); }

}  // namespace game
