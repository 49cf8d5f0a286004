#pragma once
// The configurable event senders. Each sets its parameter set's words (when it has one), then
// sends `eventName` with the listed words after `delay` seconds of real time (at once for 0):
//   ButtonCustomAnalyticsSender, CustomButtonLogEventData   on a click of their object's Button
//   CustomEnableAnalyticsSender / CustomDisableAnalyticsSender   when enabled / disabled
// A send that is due while the object is inactive waits in game time instead.
//   auto* s = button->gameObject()->AddComponent<ButtonCustomAnalyticsSender>();
//   s->eventName = "Button_Play";  s->paramKeys = {"place"};
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/analytics/event_data.h"
#include "game/analytics/parameters.h"

namespace engine {
class Button;
}

namespace game {

class CustomAnalyticsSender : public engine::Component {
public:
    std::string eventName;
    std::vector<std::string> paramKeys;  // no key twice
    float delay = 0.15f;
    std::shared_ptr<Parameters> parameters;

    void CustomSend();
    void Send();

protected:
    void OnCreate() override;
    // The family's trigger: the parameter set's words, then the send.
    void Trigger();

private:
    engine::Routine SendAfter(float seconds);
    // The last send's entries, given back to `spare_` for the next: a send takes nothing from the
    // heap once entries (made when the sender is created) have room for its words.
    EventData sent_;
    std::vector<EventData::node_type> spare_;
    bool sending_ = false;
};

class ButtonCustomAnalyticsSender : public CustomAnalyticsSender {
public:
    engine::Ref<engine::Button> button;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::SubscriptionId clickSub_ = 0;
};

class CustomButtonLogEventData : public ButtonCustomAnalyticsSender {};

class CustomEnableAnalyticsSender : public CustomAnalyticsSender {
protected:
    void OnEnable() override { Trigger(); }
};

class CustomDisableAnalyticsSender : public CustomAnalyticsSender {
protected:
    void OnDisable() override { Trigger(); }
};

}  // namespace game
