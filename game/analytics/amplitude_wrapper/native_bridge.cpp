/*
 * Routes static analytics calls to one bridge object chosen by platform. The forwarding methods
 * fetch it through nativeBridge(), which creates it on first use and then returns the same object
 * until a reset. The debug mode lives inside that object, so after ResetStatics the next bridge
 * starts with it off until SetDebugMode is called again.
 */
#include "game/analytics/amplitude_wrapper/native_bridge.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/analytics/amplitude_wrapper/ios_bridge.h"
#include "game/analytics/amplitude_wrapper/mac_bridge.h"
#include "game/analytics/amplitude_wrapper/mock_bridge.h"

namespace game::AmplitudeWrapper {

INativeBridge& NativeBridge::nativeBridge() {
    // The platform is asked only while no bridge exists; a different answer later has no effect
    // until a reset.
    if (!bridge_) {
        using engine::RuntimePlatform;
        switch (engine::Application::platform()) {
            case RuntimePlatform::IPhonePlayer: bridge_ = std::make_unique<iOSBridge>(); break;
            // The macOS player and the macOS editor share one bridge.
            case RuntimePlatform::OSXPlayer:
            case RuntimePlatform::OSXEditor: bridge_ = std::make_unique<MacBridge>(); break;
            default: bridge_ = std::make_unique<MockBridge>(); break;
        }
    }
    // Each branch of the switch assigns bridge_, the default included, so the pointer is set here.
    return *bridge_;
}

// Destroys the bridge, so a reference obtained earlier from nativeBridge() must not be used
// afterwards.
void NativeBridge::ResetStatics() { bridge_.reset(); }

bool NativeBridge::GetDebugMode() { return nativeBridge().DebugMode(); }

void NativeBridge::SetDebugMode(bool debugMode) {
    nativeBridge().SetDebugMode(debugMode);
    const std::string prefix = LoggingBridge::kPrefix;
    // Goes straight to the log, because the bridge's own Write would drop the line that reports
    // the mode being switched off.
    engine::Log::Info(debugMode ? prefix + "Set Debug Mode = <color=green>True</color>"
                                : prefix + "Set Debug Mode: <color=red>False</color>");
}

void NativeBridge::StartWithID(const std::string& ID) { nativeBridge().StartWithID(ID); }
void NativeBridge::LogEvent(const std::string& eventName) { nativeBridge().LogEvent(eventName); }
void NativeBridge::LogEventWithData(const std::string& eventName, const EventData& data) {
    nativeBridge().LogEventWithData(eventName, data);
}
void NativeBridge::SetUserProperty(const std::string& property, const std::string& value) {
    nativeBridge().SetUserProperty(property, value);
}
void NativeBridge::SetOnceUserProperty(const std::string& property, const std::string& value) {
    nativeBridge().SetOnceUserProperty(property, value);
}
void NativeBridge::UnsetUserProperty(const std::string& property) {
    nativeBridge().UnsetUserProperty(property);
}
void NativeBridge::AddUserProperty(const std::string& property, int32_t amount) {
    nativeBridge().AddUserProperty(property, amount);
}
void NativeBridge::AppendUserProperty(const std::string& property, const std::string& value) {
    nativeBridge().AppendUserProperty(property, value);
}
void NativeBridge::PrependUserProperty(const std::string& property, const std::string& value) {
    nativeBridge().PrependUserProperty(property, value);
}
void NativeBridge::SetUserProperties(const std::string& properties) {
    nativeBridge().SetUserProperties(properties);
}
void NativeBridge::ClearUserProperties() { nativeBridge().ClearUserProperties(); }

}  // namespace game::AmplitudeWrapper
