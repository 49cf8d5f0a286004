#pragma once
// Words and hooks of full-screen adverts and promotional windows: an opened promotional window
// sets the word "name" to its identifier; a full-screen advertising service calls the two hooks.
// Survives scene loads.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class OfferAnalytics : public engine::Component {
public:
    static void Interstitial_Impression();  // "ads_show_fs"
    static void Interstitial_Closed();      // "ads_close_fs"

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId promoSub_ = 0;
};

}  // namespace game
