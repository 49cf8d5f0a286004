#include "game/analytics/log_event_components.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/analytics/analitics_bridge.h"

namespace game {

namespace {
void SendPlain(const std::string& eventName) {
    AnaliticsBridge::LogEvent(eventName);
    EditorAnalyticsLine(eventName);
}
void SendWithData(const std::string& eventName, const std::string& key, const std::string& value) {
    AnaliticsBridge::LogEventWithData(eventName, {{key, value}});
    EditorAnalyticsLine(eventName + ": " + key + " - " + value);
}
}  // namespace

void EditorAnalyticsLine(const std::string& text) {
    if (engine::Application::isEditor()) engine::Log::Info("<color=#00AA00>[Analytics]:</color> " + text);
}

void LogEventButton::OnButtonClicked() { SendPlain(customEvent); }
void LogEventOnEnable::OnEnable() { SendPlain(customEvent); }
void LogEventWithDataButton::OnButtonClicked() { SendWithData(customEvent, key, value); }
void LogEventWithDataOnEnable::OnEnable() { SendWithData(customEvent, key, value); }

}  // namespace game
