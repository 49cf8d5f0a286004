/*
 * Turns bridge calls into readable log lines. Each method joins its name and arguments into a text
 * and hands it to Write, which adds the shared prefix and the platform tag, or drops the text when
 * debug mode is off. The calls store nothing, so they can come in any order, and only the debug
 * flag decides whether they have an effect.
 */
#include "game/analytics/amplitude_wrapper/logging_bridge.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game::AmplitudeWrapper {

void LoggingBridge::Write(const std::string& text) const {
    // The texts passed in start with ". " because they follow the tag directly: tag "iOS" and
    // event "Menu" end the line with "Call iOS. Void: LogEvent. Event Name: Menu".
    if (debugMode_) engine::Log::Info(std::string(kPrefix) + "Call " + tag_ + text);
}

void LoggingBridge::StartWithID(const std::string& ID) { Write(". Start Plugin With ID: " + ID); }
void LoggingBridge::LogEvent(const std::string& eventName) {
    Write(". Void: LogEvent. Event Name: " + eventName);
}
void LoggingBridge::LogEventWithData(const std::string& eventName, const EventData& data) {
    if (!debugMode_) return;  // the data is not even written out
    // The map is dumped as compact JSON, so one entry reads {"Screen_Name":"Menu"}.
    Write(". Void: LogEventWithData. Event Name: " + eventName + "; Data: " + nlohmann::json(data).dump());
}
void LoggingBridge::SetUserProperty(const std::string& property, const std::string& value) {
    Write(". Void: SetUserProperty. Property: " + property + "; Value: " + value);
}
void LoggingBridge::SetOnceUserProperty(const std::string& property, const std::string& value) {
    Write(". Void: SetOnceUserProperty. Property: " + property + "; Value: " + value);
}
void LoggingBridge::UnsetUserProperty(const std::string& property) {
    Write(". Void: UnsetUserProperty. Property: " + property);
}
void LoggingBridge::AddUserProperty(const std::string& property, int32_t amount) {
    Write(". Void: AddUserProperty. Property: " + property + "; Amount: " + std::to_string(amount));
}
void LoggingBridge::AppendUserProperty(const std::string& property, const std::string& value) {
    Write(". Void: AppendUserProperty. Property: " + property + "; Value: " + value);
}
void LoggingBridge::PrependUserProperty(const std::string& property, const std::string& value) {
    Write(". Void: PrependUserProperty. Property: " + property + "; Value: " + value);
}
void LoggingBridge::SetUserProperties(const std::string& properties) {
    Write(". Void: SetUserProperties. Properties: " + properties);
}
void LoggingBridge::ClearUserProperties() { Write(". Void: ClearUserProperties"); }

}  // namespace game::AmplitudeWrapper
