#pragma once
// Sends "Show_Screen" with "Screen_Name" = `value` about `delay` ms of real time after its screen
// is shown, once no promotional window stands in front. The window flag is class-wide and starts
// set, so a screen shown at once waits for its own first frame (which clears it) unless it opens
// behind a promotional window (`isStartingAfterCloseSO`), which waits for that window to close.
// A send still waiting when the component is destroyed does not happen.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class ShowScreenAnalyticsSender : public engine::Component {
public:
    std::string eventName = "Show_Screen";
    std::string key = "Screen_Name";
    std::string value;
    int32_t delay = 1000;  // milliseconds
    bool isStartingAfterCloseSO = false;

    static inline bool isWaitingAfterCloseOffer = true;
    static inline bool isInterstitialWindowOpen = true;
    static void ResetStatics() {
        isWaitingAfterCloseOffer = true;
        isInterstitialWindowOpen = true;
    }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SendNow();
    engine::SubscriptionId promoSub_ = 0;
};

}  // namespace game
