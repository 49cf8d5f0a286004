#pragma once
// The plain event senders: they send at once, on a click of their object's Button or when
// enabled, one event without parameters or with one key and value. In the editor each send is
// also written to the debug log ("<color=#00AA00>[Analytics]:</color> Event: key - value").
#include <string>

#include "engine/core/component.h"
#include "game/flow/abstract_button_view.h"

namespace game {

class LogEventButton : public AbstractButtonView {
public:
    std::string customEvent = "Event";

protected:
    void OnButtonClicked() override;
};

class LogEventOnEnable : public engine::Component {
public:
    std::string customEvent = "Event";

protected:
    void OnEnable() override;
};

class LogEventWithDataButton : public AbstractButtonView {
public:
    std::string customEvent = "Event";
    std::string key = "key";
    std::string value = "value";

protected:
    void OnButtonClicked() override;
};

class LogEventWithDataOnEnable : public engine::Component {
public:
    std::string customEvent = "Event";
    std::string key = "key";
    std::string value = "value";

protected:
    void OnEnable() override;
};

// Sends `eventName` with the one parameter `key` = `value`, and its editor trace line.
void SendWithData(const std::string& eventName, const std::string& key, const std::string& value);

// The editor's trace line of a send by these components and the screen sender.
void EditorAnalyticsLine(const std::string& text);

}  // namespace game
