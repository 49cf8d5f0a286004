/*
 * Sends one configured event, directly or after a delay, filling its parameters from the shared
 * word store at the moment of sending. Trigger writes the parameter set's words first, CustomSend
 * picks the way to wait, and Send builds the data and hands it to the bridge. Map entries
 * circulate between `sent_` and `spare_` so that repeated sends can reuse them.
 */
#include "game/analytics/custom_analytics_sender.h"

#include <limits>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/analytics/analitics_bridge.h"
#include "game/analytics/analytics_dictionary_extensions.h"

namespace game {

void CustomAnalyticsSender::Trigger() {
    if (parameters) parameters->SetParameters();
    CustomSend();
}

void CustomAnalyticsSender::CustomSend() {
    // Zero, negative and NaN delays all fail the comparison and send at once.
    if (!(delay > std::numeric_limits<float>::denorm_min())) {
        Send();
    } else if (gameObject()->activeSelf() && gameObject()->activeInHierarchy()) {
        StartRoutine(SendAfter(delay));
    } else {
        Invoke("Send", delay, [this] { Send(); });
    }
}

engine::Routine CustomAnalyticsSender::SendAfter(float seconds) {
    co_await engine::RealSeconds{seconds};
    Send();
}

void CustomAnalyticsSender::Send() {
    if (paramKeys.empty()) {
        AnaliticsBridge::LogEvent(eventName);
        return;
    }
    // The outer send's logger may still be reading `sent_`, so a nested send fills a map of its
    // own.
    if (sending_) {  // sent again from inside its own send
        EventData data;
        AnaliticsBridge::LogEventWithData(eventName,
                                          AnalyticsDictionaryExtensions::TryAddWords(data, paramKeys));
        return;
    }
    sending_ = true;
    while (!sent_.empty()) spare_.push_back(sent_.extract(sent_.begin()));
    AnaliticsBridge::LogEventWithData(eventName,
                                      AnalyticsDictionaryExtensions::TryAddWords(sent_, paramKeys, &spare_));
    sending_ = false;
}

void CustomAnalyticsSender::OnCreate() {
    constexpr size_t kWordRoom = 32;
    spare_.reserve(paramKeys.size());
    while (spare_.size() < paramKeys.size()) {
        // A map node cannot be built alone, so a one-entry map is made and its node extracted.
        EventData one{{std::string(), std::string()}};
        EventData::node_type node = one.extract(one.begin());
        node.key().reserve(kWordRoom);
        node.mapped().reserve(kWordRoom);
        spare_.push_back(std::move(node));
    }
}

// The base call stocks the spare entries, so an override has to keep it.
void ButtonCustomAnalyticsSender::OnCreate() {
    CustomAnalyticsSender::OnCreate();
    button = GetComponent<engine::Button>();
    if (button) clickSub_ = button->onClick.Subscribe([this] { Trigger(); });
}

// The click handler captures `this`, so it must not outlive the component.
void ButtonCustomAnalyticsSender::OnDestroy() {
    if (button && clickSub_) button->onClick.Unsubscribe(clickSub_);
    clickSub_ = 0;
}

}  // namespace game
