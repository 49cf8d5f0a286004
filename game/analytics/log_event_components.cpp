#include "game/analytics/log_event_components.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/analytics/analitics_bridge.h"

namespace game {

namespace {
EventData kept{{"", ""}};  // made before the first frame

void SendPlain(const std::string& eventName) {
    AnaliticsBridge::LogEvent(eventName);
    EditorAnalyticsLine(eventName);
}
}  // namespace

void SendWithData(const std::string& eventName, const std::string& key, const std::string& value) {
    // One kept entry, its node and texts reused, so a send in play takes nothing from the heap;
    // a send made while a logger is still reading it (from a handler) gets its own.
    static bool busy = false;
    if (busy) {
        AnaliticsBridge::LogEventWithData(eventName, {{key, value}});
    } else {
        busy = true;
        auto node = kept.extract(kept.begin());
        node.key() = key;
        node.mapped() = value;
        kept.insert(std::move(node));
        AnaliticsBridge::LogEventWithData(eventName, kept);
        busy = false;
    }
    if (engine::Application::isEditor()) EditorAnalyticsLine(eventName + ": " + key + " - " + value);
}

void EditorAnalyticsLine(const std::string& text) {
    if (engine::Application::isEditor()) engine::Log::Info("<color=#00AA00>[Analytics]:</color> " + text);
}

void LogEventButton::OnButtonClicked() { SendPlain(customEvent); }
void LogEventOnEnable::OnEnable() { SendPlain(customEvent); }
void LogEventWithDataButton::OnButtonClicked() { SendWithData(customEvent, key, value); }
void LogEventWithDataOnEnable::OnEnable() { SendWithData(customEvent, key, value); }

}  // namespace game
